#pragma once

#include <iosfwd>
#include <string>

#include "cli/CommandDispatcher.h"

namespace kestrivane::cli {

struct CompareOptions {
  std::string baseline;
  std::string current;
  std::string output = "./kestrivane-reports";
  std::string failOn = "blocker";
};

// Compares two findings files, writes "summary.json" and "compare.md" and prints the results.
// Returns the exit status; unreadable or undecodable files and failed writes throw.
int runCompare(const CompareOptions& options, std::ostream& out);

// Declares the "compare" subcommand on `app` and registers its body.
CLI::App* addCompareCommand(CLI::App& app, CommandDispatcher& dispatcher);

}  // namespace kestrivane::cli
