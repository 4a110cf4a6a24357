#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ResolvedConfig.h"

namespace kestrivane {

// The built-in rule sets, in declaration order.
enum class RulePreset { minimal, wcagA, wcagAA, wcagAAA, strict };

namespace RulePresets {

// "minimal", "wcag-a", "wcag-aa", "wcag-aaa", "strict".
std::string_view rawValue(RulePreset preset);
// Exact, case-sensitive match of a raw value.
std::optional<RulePreset> fromRawValue(std::string_view text);
std::string_view description(RulePreset preset);
const std::vector<RulePreset>& allCases();
// The preset's settings (no patterns); built once, shared afterwards.
const ResolvedConfig& configuration(RulePreset preset);
// Ids of the preset's enabled entries, ascending.
std::vector<std::string> enabledRuleIds(RulePreset preset);
// Every id any preset has an entry for, including the ids that belong to no rule.
const std::vector<std::string>& allPresetRuleIds();

}  // namespace RulePresets
}  // namespace kestrivane
