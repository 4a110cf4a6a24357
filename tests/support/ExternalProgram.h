#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::testing {

// Runs another program (looked up on PATH unless `argv[0]` holds a "/") in `workingDirectory`,
// with standard input from /dev/null; status 127 when it could not be started. Tests use it
// for the real consumers of our outputs: validators, pre-commit, the packaging tools.
// `environment` entries ("NAME=value") replace or add to the test's own environment.
CommandResult runProgram(const std::vector<std::string>& argv,
                         const std::filesystem::path& workingDirectory,
                         const std::vector<std::string>& environment = {});

// Starts `argv` (looked up on PATH unless `argv[0]` holds a "/") in `workingDirectory` with
// standard input from /dev/null and its output streams written to the two files; `environment`
// as for runProgram. Returns the process id, or -1 when it could not be started.
int startProgram(const std::vector<std::string>& argv,
                 const std::filesystem::path& workingDirectory,
                 const std::filesystem::path& outPath, const std::filesystem::path& errPath,
                 const std::vector<std::string>& environment = {});

// The status a shell reports for a waitpid() status: the exit code, or 128 plus the signal.
int exitStatusOf(int waitStatus);

// The program's path on PATH, if any.
std::optional<std::filesystem::path> findOnPath(const std::string& name);

}  // namespace kestrivane::testing
