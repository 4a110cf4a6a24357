#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandDispatcher.h"
#include "rules/framework/Rule.h"

namespace kestrivane::cli {

struct RulesOptions {
  std::optional<std::string> framework;
  std::optional<std::string> wcagLevel;
  bool idsOnly = false;
  bool json = false;
  bool precise = false;  // also list the checks that run in precise mode only
};

// Lists the registered rules; always returns 0.
int runRules(const RulesOptions& options, std::ostream& out);

// The rules left after the framework and WCAG-level filters (unknown values filter nothing).
std::vector<RuleType> filterRules(std::vector<RuleType> rules, const RulesOptions& options);

// The readable table and the JSON array, each ending with a line break.
std::string rulesTable(std::vector<RuleType> rules);
std::string rulesJson(std::vector<RuleType> rules);

// Declares the "rules" subcommand on `app` and registers its body.
CLI::App* addRulesCommand(CLI::App& app, CommandDispatcher& dispatcher);

}  // namespace kestrivane::cli
