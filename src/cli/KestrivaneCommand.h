#pragma once

namespace kestrivane::cli {

// Parses the command line, runs the chosen subcommand and returns the exit status.
int runKestrivane(int argc, char** argv);

}  // namespace kestrivane::cli
