#pragma once

#include <string>
#include <vector>

#include "config/ResolvedConfig.h"
#include "rules/framework/Rule.h"
#include "rules/framework/RuleSettings.h"

namespace kestrivane {

// The per-rule settings a run uses, and the configured ids that name no known rule.
struct ConfiguredRules {
  RuleSettings settings;
  std::vector<std::string> unknownIds;  // ascending; ids that only presets carry are left out
};

// Turns a resolved configuration into rule settings for `ruleTypes`. Without an explicit
// choice (no configuration file and no preset) every rule keeps its own severity and default
// options, so the result is empty.
ConfiguredRules configuredRuleSettings(const ResolvedConfig& config, bool explicitChoice,
                                       const std::vector<RuleType>& ruleTypes);

// Precise mode: the advisory rules (hints) and the opt-in checks report only when the
// configuration file's own `rules` enables them by id; a preset alone, or no configuration,
// turns them off.
void keepOptInRulesOff(RuleSettings& settings, const ResolvedConfig& config);

// "Warning: ..." line for an unknown id.
std::string unknownRuleIdWarning(const std::string& id);

}  // namespace kestrivane
