#pragma once

namespace kestrivane::cli {

// Exit status of a run stopped by Ctrl-C (128 + SIGINT, as shells report it).
inline constexpr int kInterruptedStatus = 130;

// Makes SIGINT and SIGTERM only raise a flag, so that a run stops between files and every
// file it writes stays whole. A second signal ends the process at once.
void installInterruptHandler();

// True once SIGINT or SIGTERM has arrived.
bool interruptRequested();

}  // namespace kestrivane::cli
