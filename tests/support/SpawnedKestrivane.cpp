/*
 * Runs the kestrivane binary in the background through startProgram, capturing its output in files
 * inside its own TempDir. status_ is set once the process has been reaped, by running() or wait(),
 * and every later call checks it so the pid is never waited on or signalled again.
 */
#include "support/SpawnedKestrivane.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ExternalProgram.h"

namespace kestrivane::testing {

SpawnedKestrivane::SpawnedKestrivane(const std::vector<std::string>& arguments,
                                     const std::filesystem::path& workingDirectory) {
  std::vector<std::string> argv{KESTRIVANE_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const int pid =
      startProgram(argv, workingDirectory, streams_.path() / "stdout", streams_.path() / "stderr");
  // A failed start leaves pid_ at -1, which every member treats as not started.
  if (pid > 0) pid_ = pid;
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
    status_ = exitStatusOf(status);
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
    if (::waitpid(pid_, &status, 0) == pid_) status_ = exitStatusOf(status);
  }
  // The status is -1 when the binary never started or waitpid failed.
  result.status = status_.value_or(-1);
  result.out = readFile(streams_.path() / "stdout");
  result.err = readFile(streams_.path() / "stderr");
  return result;
}

}  // namespace kestrivane::testing
