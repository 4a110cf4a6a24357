#include "cli/Interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace kestrivane::cli {

namespace {

// Touched from the signal handler: must be lock-free to be async-signal-safe.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onInterrupt(int signalNumber) {
  if (requested.exchange(true)) ::_exit(128 + signalNumber);
}

}  // namespace

void installInterruptHandler() {
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

bool interruptRequested() {
  return requested.load();
}

}  // namespace kestrivane::cli
