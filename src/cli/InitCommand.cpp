#include "cli/InitCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include <CLI/CLI.hpp>

#include "cli/AnalyzeCommand.h"
#include "config/ConfigLoader.h"
#include "config/RulePreset.h"
#include "shared/FileIO.h"

namespace kestrivane::cli {

namespace {

// Puts the file at `target` beside itself under the first free name of "NAME.bak",
// "NAME.bak.1", "NAME.bak.2", ...; an existing backup is never replaced. A hard link keeps it
// without copying (the new file then replaces the name only); where links are not possible,
// `content` is copied. Returns the backup's path; throws FileError when none can be made.
std::string keepBeside(const std::string& target, const std::optional<std::string>& content) {
  for (int number = 0; number < 1000; ++number) {
    std::string backup = target + ".bak";
    if (number > 0) backup += "." + std::to_string(number);
    if (::link(target.c_str(), backup.c_str()) == 0) return backup;
    if (errno == EEXIST) continue;
    const int linkError = errno;
    if (!content) {
      throw FileError("Could not keep a backup of " + target + " as " + backup + ": " +
                      std::strerror(linkError));
    }
    const int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    int error = fd < 0 ? errno : 0;
    for (std::string_view rest = *content; error == 0 && !rest.empty();) {
      const ssize_t written = ::write(fd, rest.data(), rest.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) error = errno;
      if (written > 0) rest.remove_prefix(static_cast<size_t>(written));
    }
    if (fd >= 0 && ::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return backup;
    if (fd >= 0) ::unlink(backup.c_str());
    throw FileError("Could not keep a backup of " + target + " as " + backup + ": " +
                    std::strerror(error));
  }
  throw FileError("Could not keep a backup of " + target + ": too many backups beside it");
}

// A file already at `target` that is not exactly `text` (a hand-written configuration, or
// another preset's) is kept beside it before it is replaced: returns the backup's path.
std::optional<std::string> keepEarlierFile(const std::string& target, const std::string& text) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(target, error);
  if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
    return std::nullopt;  // nothing to keep; a directory makes the write fail by itself
  }
  std::optional<std::string> content;
  try {
    content = readWholeFile(target);
  } catch (const FileError&) {
    // Unreadable: kept all the same (by a link), since it cannot be compared.
  }
  if (content && *content == text) return std::nullopt;
  return keepBeside(target, content);
}

}  // namespace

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
  const auto backup = keepEarlierFile(target, text);
  try {
    writeFileAtomically(target, text);
  } catch (const FileError&) {
    if (backup) ::unlink(backup->c_str());  // the earlier file is still in its place
    throw;
  }

  auto enabled = RulePresets::enabledRuleIds(*preset);
  out << "Generated configuration file: " << target << "\n";
  if (backup) out << "Kept the earlier file as: " << *backup << "\n";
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
