#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/RuleConfiguration.h"
#include "rules/framework/WCAGReference.h"

namespace kestrivane {

// A configuration file combined with its preset: what a run actually uses.
struct ResolvedConfig {
  std::map<std::string, RuleConfiguration> ruleConfigs;
  std::vector<std::string> excludePatterns;
  std::vector<std::string> includePatterns;
  std::optional<WCAGLevel> wcagLevel;
  bool precise = false;
  // Ids the configuration file's own `rules` enables ("enabled": true), whatever the preset
  // says; precise mode runs advisory rules only when named here.
  std::set<std::string> ownEnabledRuleIds;
  // A team's own component names read as the built-in each stands for; empty: none.
  std::map<std::string, std::string, std::less<>> components;

  static ResolvedConfig defaultConfig() { return {}; }

  // The entry for `ruleId`, or the default setting when there is none.
  RuleConfiguration config(const std::string& ruleId) const;
  bool isEnabled(const std::string& ruleId) const;
  Severity effectiveSeverity(const std::string& ruleId, Severity defaultSeverity) const;

  bool operator==(const ResolvedConfig&) const = default;
};

}  // namespace kestrivane
