#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/framework/Rule.h"
#include "shared/Finding.h"

namespace kestrivane {

// How one rule runs in an analysis; a rule without an entry runs with its own severity and
// default options.
struct RuleSetting {
  bool enabled = true;
  std::optional<Severity> severity;       // re-grades the rule's findings
  std::optional<nlohmann::json> options;  // configurable rules only; missing keys keep defaults

  bool operator==(const RuleSetting&) const = default;
};

// Keyed by rule id.
using RuleSettings = std::map<std::string, RuleSetting>;

// The options `type` runs with under `settings` when they differ from its defaults, as
// compact JSON; empty otherwise.
std::string nonDefaultOptions(const RuleType& type, const RuleSettings& settings);

// One text naming every rule whose options differ from the defaults, for cache validity;
// empty when all rules run with their default options.
std::string optionsDigest(const std::vector<RuleType>& ruleTypes, const RuleSettings& settings);

// A fresh instance of `type`, built with its configured options when it has any.
std::unique_ptr<Rule> createRule(const RuleType& type, const RuleSettings& settings);

// Drops findings of disabled rules and re-grades the rest, keeping their order.
std::vector<Finding> applyRuleSettings(std::vector<Finding> findings, const RuleSettings& settings);

}  // namespace kestrivane
