/*
 * Maps a resolved configuration onto the per-rule settings a run uses and collects configured ids
 * that no rule knows. Precise mode then switches off the advisory rules and opt-in checks unless
 * the file's own rules enables them, and each unknown id can be turned into a warning line.
 */
#include "config/ConfiguredRuleSettings.h"

#include <algorithm>
#include <set>

#include "config/RulePreset.h"
#include "rules/AdvisoryRules.h"

namespace kestrivane {

ConfiguredRules configuredRuleSettings(const ResolvedConfig& config, bool explicitChoice,
                                       const std::vector<RuleType>& ruleTypes) {
  ConfiguredRules result;
  // Without an explicit choice, both the settings and the unknown ids stay empty.
  if (!explicitChoice) return result;

  std::set<std::string> known;
  for (const auto& type : ruleTypes) known.insert(type.info().id);
  const auto& presetIds = RulePresets::allPresetRuleIds();

  for (const auto& [id, entry] : config.ruleConfigs) {
    // allPresetRuleIds is ascending and unique, which binary_search needs. ruleConfigs iterates by
    // ascending id, so unknownIds comes out ascending.
    if (!known.contains(id)) {
      // Presets name a few ids no rule implements; those are expected and stay quiet.
      if (!std::binary_search(presetIds.begin(), presetIds.end(), id)) {
        result.unknownIds.push_back(id);
      }
      continue;
    }
    RuleSetting setting;
    setting.enabled = entry.enabled;
    setting.severity = entry.severity;
    if (entry.options) {
      auto options = nlohmann::json::object();
      for (const auto& [key, value] : *entry.options) options[key] = value.toJson();
      setting.options = std::move(options);
    }
    result.settings.emplace(id, std::move(setting));
  }
  return result;
}

void keepOptInRulesOff(RuleSettings& settings, const ResolvedConfig& config) {
  for (const auto* ids : {&advisoryRuleIds(), &optInCheckIds()}) {
    for (const auto& id : *ids) {
      if (!config.ownEnabledRuleIds.contains(id)) settings[id].enabled = false;
    }
  }
}

std::string unknownRuleIdWarning(const std::string& id) {
  return "Warning: Unknown rule id in configuration (ignored): " + id;
}

}  // namespace kestrivane
