#include "support/SpawnedKestrivane.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kestrivane::testing {

namespace {

int decodeStatus(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

SpawnedKestrivane::SpawnedKestrivane(const std::vector<std::string>& arguments,
                                     const std::filesystem::path& workingDirectory) {
  const std::string outPath = (streams_.path() / "stdout").string();
  const std::string errPath = (streams_.path() / "stderr").string();
  std::vector<std::string> argv{KESTRIVANE_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> raw;
  for (auto& argument : argv) raw.push_back(argument.data());
  raw.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string directory = workingDirectory.string();
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = 0;
  if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

SpawnedKestrivane::~SpawnedKestrivane() {
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

bool SpawnedKestrivane::running() {
  if (pid_ <= 0 || status_) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    status_ = decodeStatus(status);
    return false;
  }
  return true;
}

void SpawnedKestrivane::signal(int signalNumber) const {
  if (pid_ > 0 && !status_) ::kill(pid_, signalNumber);
}

std::string SpawnedKestrivane::outputSoFar() const {
  return readFile(streams_.path() / "stdout");
}

CommandResult SpawnedKestrivane::wait() {
  CommandResult result;
  if (pid_ > 0 && !status_) {
    int status = 0;
    if (::waitpid(pid_, &status, 0) == pid_) status_ = decodeStatus(status);
  }
  result.status = status_.value_or(-1);
  result.out = readFile(streams_.path() / "stdout");
  result.err = readFile(streams_.path() / "stderr");
  return result;
}

}  // namespace kestrivane::testing
