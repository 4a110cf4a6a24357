#pragma once

#include <iosfwd>
#include <string>

#include "cli/CommandDispatcher.h"

namespace kestrivane::cli {

struct InitOptions {
  std::string preset = "wcag-aa";
  std::string output = ".kestrivanerc.json";
};

// Writes a starter configuration file for the preset and lists what it enables. A different
// file already at the target (a hand-written one) is first kept beside it as "NAME.bak" (or
// "NAME.bak.1", ...: an earlier backup is never replaced), and the command says so after the
// "Generated configuration file: " line. Returns the exit status; a failed write throws
// FileError and leaves the earlier file in its place.
int runInit(const InitOptions& options, std::ostream& out);

// Declares the "init" subcommand on `app` and registers its body.
CLI::App* addInitCommand(CLI::App& app, CommandDispatcher& dispatcher);

}  // namespace kestrivane::cli
