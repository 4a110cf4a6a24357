#include "cli/InitCommand.h"

#include <cstring>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/AnalyzeCommand.h"
#include "config/ConfigLoader.h"
#include "config/RulePreset.h"
#include "shared/FileIO.h"

namespace kestrivane::cli {

int runInit(const InitOptions& options, std::ostream& out) {
  auto preset = RulePresets::fromRawValue(options.preset);
  if (!preset) {
    out << "Error: Unknown preset '" << options.preset << "'\n"
        << "Available presets: minimal, wcag-a, wcag-aa, wcag-aaa, strict\n";
    return 64;
  }

  std::string text = ConfigLoader().generateConfig(*preset);
  std::string target = resolvePath(options.output);

  // Unlike the report writers, init does not create directories: a missing one is a typo more
  // often than a wish.
  auto parent = std::filesystem::path(target).parent_path();
  std::error_code error;
  if (!parent.empty() && !std::filesystem::is_directory(parent, error)) {
    throw FileError("Could not write " + target + ": " + std::strerror(ENOENT));
  }
  writeFileAtomically(target, text);

  auto enabled = RulePresets::enabledRuleIds(*preset);
  out << "Generated configuration file: " << target << "\n";
  out << "Preset: " << RulePresets::description(*preset) << "\n";
  out << "\n";
  out << "Enabled rules: " << enabled.size() << "\n";
  for (size_t i = 0; i < enabled.size() && i < 10; ++i) out << "  - " << enabled[i] << "\n";
  if (enabled.size() > 10) out << "  ... and " << enabled.size() - 10 << " more\n";
  return 0;
}

CLI::App* addInitCommand(CLI::App& app, CommandDispatcher& dispatcher) {
  auto options = std::make_shared<InitOptions>();
  auto* command = app.add_subcommand("init", "Generate a configuration file");
  command
      ->add_option("--preset", options->preset,
                   "Preset to use (minimal, wcag-a, wcag-aa, wcag-aaa, strict)")
      ->capture_default_str();
  command->add_option("--output", options->output, "Output file path")->capture_default_str();
  dispatcher.add(command, [options] { return runInit(*options, std::cout); });
  return command;
}

}  // namespace kestrivane::cli
