/*
 * Builds the root command, lets each subcommand declare its options and register its body with a
 * CommandDispatcher, then parses the arguments and runs the one body the dispatcher chose.
 * Arguments that name no subcommand are routed to analyze. Parse problems end with CLI11's own
 * message and status 0 or 64. An exception from a body becomes a message on stderr and status 130
 * or 1.
 */
#include "cli/KestrivaneCommand.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/AnalyzeCommand.h"
#include "cli/CommandDispatcher.h"
#include "cli/CompareCommand.h"
#include "cli/InitCommand.h"
#include "cli/Interrupt.h"
#include "cli/RulesCommand.h"
#include "engine/KestrivaneAnalyzer.h"
#include "shared/KestrivaneShared.h"

namespace kestrivane::cli {

namespace {

// Also the status of an unknown preset in init and of a configuration error.
constexpr int kUsageError = 64;

// `analyze` is the default: arguments that do not start with a subcommand name (or a root
// flag) are analyze's.
std::vector<std::string> withDefaultCommand(const CLI::App& app, int argc, char** argv) {
  // argv[0] is the program name and is dropped. Example: `kestrivane Sources` becomes `analyze
  // Sources`, `kestrivane rules --json` stays as it is, and no arguments at all give just
  // `analyze`.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty()) {
    const std::string& first = arguments.front();
    if (first == "--help" || first == "-h" || first == "--version") return arguments;
    for (const CLI::App* command : app.get_subcommands({})) {
      if (command->get_name() == first) return arguments;
    }
  }
  arguments.insert(arguments.begin(), "analyze");
  return arguments;
}

}  // namespace

int runKestrivane(int argc, char** argv) {
  CLI::App app{"Accessibility linting for iOS apps", "kestrivane"};
  app.set_version_flag("--version", std::string(KestrivaneShared::version));
  app.require_subcommand(0, 1);

  CommandDispatcher dispatcher;
  addAnalyzeCommand(app, dispatcher);
  // Other subcommands register here, one line each, in this order: compare, init, rules.
  addCompareCommand(app, dispatcher);
  addInitCommand(app, dispatcher);
  addRulesCommand(app, dispatcher);

  std::vector<std::string> arguments = withDefaultCommand(app, argc, argv);
  // CLI11 takes the arguments last-first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    // CLI11 has already printed the help, version or error text. Help and version come back as 0,
    // and every other status is reported as a usage error.
    return status == 0 ? 0 : kUsageError;
  }

  const auto* run = dispatcher.chosen();
  if (run == nullptr) return 0;
  try {
    return (*run)();
  } catch (const AnalysisInterrupted&) {
    // Standard output is flushed first so that any partial report appears before the message on
    // stderr.
    std::cout << std::flush;
    std::cerr << "Interrupted\n";
    return kInterruptedStatus;
  } catch (const std::exception& error) {
    std::cout << std::flush;
    std::cerr << "Error: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace kestrivane::cli
