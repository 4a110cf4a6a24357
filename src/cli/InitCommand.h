#pragma once

#include <iosfwd>
#include <string>

#include "cli/CommandDispatcher.h"

namespace kestrivane::cli {

struct InitOptions {
  std::string preset = "wcag-aa";
  std::string output = ".kestrivanerc.json";
};

// Writes a starter configuration file for the preset and lists what it enables. Returns the
// exit status; a failed write throws FileError.
int runInit(const InitOptions& options, std::ostream& out);

// Declares the "init" subcommand on `app` and registers its body.
CLI::App* addInitCommand(CLI::App& app, CommandDispatcher& dispatcher);

}  // namespace kestrivane::cli
