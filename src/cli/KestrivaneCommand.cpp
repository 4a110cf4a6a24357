#include "cli/KestrivaneCommand.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "shared/KestrivaneShared.h"

namespace kestrivane::cli {

int runKestrivane(int argc, char** argv) {
  CLI::App app{"Accessibility linter for the Swift source of iOS apps", "kestrivane"};
  app.set_version_flag("--version", std::string(KestrivaneShared::version));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    int status = app.exit(error);
    return status == 0 ? 0 : 64;
  }
  return 0;
}

}  // namespace kestrivane::cli
