#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::testing {

// A run of the kestrivane binary started in the background, for tests that run several at
// once or signal one. A run still going when the object goes away is killed and reaped.
class SpawnedKestrivane {
 public:
  SpawnedKestrivane(const std::vector<std::string>& arguments,
                    const std::filesystem::path& workingDirectory);
  ~SpawnedKestrivane();
  SpawnedKestrivane(const SpawnedKestrivane&) = delete;
  SpawnedKestrivane& operator=(const SpawnedKestrivane&) = delete;

  // False when the binary could not be started.
  bool started() const { return pid_ > 0; }
  // True while the process has not ended (does not block).
  bool running();
  void signal(int signalNumber) const;
  // Standard output written so far.
  std::string outputSoFar() const;
  // Waits for the end; the status is 128 + the signal number when a signal ended it.
  CommandResult wait();

 private:
  TempDir streams_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace kestrivane::testing
