#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

namespace kestrivane::cli {

// Maps each subcommand to the body that runs when it was chosen; the body returns the exit
// status.
class CommandDispatcher {
 public:
  void add(CLI::App* command, std::function<int()> run) {
    commands_.emplace_back(command, std::move(run));
  }

  // The body of the parsed subcommand, or null when none was chosen.
  const std::function<int()>* chosen() const {
    for (const auto& [command, run] : commands_) {
      if (command->parsed()) return &run;
    }
    return nullptr;
  }

 private:
  std::vector<std::pair<CLI::App*, std::function<int()>>> commands_;
};

}  // namespace kestrivane::cli
