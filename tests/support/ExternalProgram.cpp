/*
 * Starts other programs for tests through posix_spawnp, with standard input from /dev/null and
 * standard output and error redirected to files. startProgram builds the argument and environment
 * arrays, merging caller overrides into the current environment, and returns a process id.
 * runProgram starts one run, waits for it and reads both files back from a TempDir. exitStatusOf
 * turns a wait status into a shell-style code, and findOnPath searches PATH by hand.
 */
#include "support/ExternalProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace kestrivane::testing {

namespace {

// Overrides come first. Each current variable is kept only when no override has the same name,
// meaning the text before the first '='. With overrides {"LANG=C"} and an environment of LANG=en
// and HOME=/h, the result is {"LANG=C", "HOME=/h"}.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged(overrides);
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const bool overridden = std::any_of(overrides.begin(), overrides.end(),
                                        [&](const auto& o) { return nameOf(o) == nameOf(text); });
    if (!overridden) merged.push_back(text);
  }
  return merged;
}

}  // namespace

int startProgram(const std::vector<std::string>& argv,
                 const std::filesystem::path& workingDirectory,
                 const std::filesystem::path& outPath, const std::filesystem::path& errPath,
                 const std::vector<std::string>& environment) {
  if (argv.empty()) return -1;
  // The arguments are copied because the spawn call takes non-const char* arrays. Both arrays end
  // in a null pointer and must stay alive until posix_spawnp returns.
  std::vector<std::string> arguments = argv;
  std::vector<char*> raw;
  for (auto& argument : arguments) raw.push_back(argument.data());
  raw.push_back(nullptr);
  std::vector<std::string> variables = mergedEnvironment(environment);
  std::vector<char*> rawVariables;
  for (auto& variable : variables) rawVariables.push_back(variable.data());
  rawVariables.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string directory = workingDirectory.string();
  // File actions run in the child in order, so the output files are opened relative to the
  // caller's directory before the change of directory.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), rawVariables.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

int exitStatusOf(int waitStatus) {
  // For example, a run ended by SIGKILL (9) gives 137.
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

CommandResult runProgram(const std::vector<std::string>& argv,
                         const std::filesystem::path& workingDirectory,
                         const std::vector<std::string>& environment) {
  CommandResult result;
  // This status stays when the program never started or waitpid does not report it.
  result.status = 127;
  TempDir streams;
  const std::filesystem::path outPath = streams.path() / "stdout";
  const std::filesystem::path errPath = streams.path() / "stderr";
  const pid_t pid = startProgram(argv, workingDirectory, outPath, errPath, environment);
  if (pid < 0) return result;
  int status = 0;
  if (::waitpid(pid, &status, 0) == pid) result.status = exitStatusOf(status);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

std::optional<std::filesystem::path> findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::istringstream directories(path);
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    if (directory.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(directory) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

}  // namespace kestrivane::testing
