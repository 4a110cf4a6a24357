/*
 * Answers per-rule questions from ruleConfigs. A missing id means the rule runs with the default
 * setting: enabled, with its own severity.
 */
#include "config/ResolvedConfig.h"

namespace kestrivane {

RuleConfiguration ResolvedConfig::config(const std::string& ruleId) const {
  auto entry = ruleConfigs.find(ruleId);
  return entry == ruleConfigs.end() ? RuleConfiguration::defaultSetting() : entry->second;
}

bool ResolvedConfig::isEnabled(const std::string& ruleId) const {
  auto entry = ruleConfigs.find(ruleId);
  return entry == ruleConfigs.end() || entry->second.enabled;
}

Severity ResolvedConfig::effectiveSeverity(const std::string& ruleId,
                                           Severity defaultSeverity) const {
  auto entry = ruleConfigs.find(ruleId);
  // An entry with no severity, such as one with enabled false, also falls back to defaultSeverity.
  if (entry != ruleConfigs.end() && entry->second.severity) return *entry->second.severity;
  return defaultSeverity;
}

}  // namespace kestrivane
