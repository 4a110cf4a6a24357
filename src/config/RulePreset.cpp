/*
 * Builds the five built-in presets and maps each one to its raw text and description. The minimal
 * preset is a fixed list, and the other four are each read from one column of the shared WCAG
 * table. Both kPresets and the cached configurations are indexed by the enum's integer value, so
 * their order must follow the RulePreset declaration. allPresetRuleIds gathers every id across the
 * presets into one sorted list.
 */
#include "config/RulePreset.h"

#include <algorithm>
#include <array>
#include <set>

namespace kestrivane::RulePresets {
namespace {

struct PresetText {
  RulePreset preset;
  std::string_view rawValue;
  std::string_view description;
};

// textOf indexes this through the enum value, so entry i must hold the i-th RulePreset.
constexpr std::array<PresetText, 5> kPresets{{
    {RulePreset::minimal, "minimal", "Minimal - Only critical rules (6 rules)"},
    {RulePreset::wcagA, "wcag-a", "WCAG Level A - Basic accessibility compliance"},
    {RulePreset::wcagAA, "wcag-aa", "WCAG Level AA - Recommended compliance level (default)"},
    {RulePreset::wcagAAA, "wcag-aaa", "WCAG Level AAA - Full accessibility compliance"},
    {RulePreset::strict, "strict", "Strict - All rules with highest severities"},
}};

// One cell of the shared WCAG table: "-" means no entry, "off" a disabled entry, otherwise
// an enabled entry with that severity.
struct Row {
  const char* id;
  std::array<const char*, 4> cells;  // wcagA, wcagAA, wcagAAA, strict
};

// Reading column 0 (wcag-a): the first eleven rows give enabled entries, the two font rows give
// disabled ones and the last twelve give no entry. So wcag-a has 13 entries, 11 of them enabled.
constexpr std::array<Row, 25> kWcagRows{{
    {"A11Y.SWIFTUI.MISSING_LABEL", {"major", "major", "major", "blocker"}},
    {"A11Y.SWIFTUI.IMAGE_DECORATIVE", {"major", "major", "major", "blocker"}},
    {"A11Y.UIKIT.BUTTON_MISSING_LABEL", {"major", "major", "major", "blocker"}},
    {"A11Y.UIKIT.IMAGE_DECORATIVE", {"major", "major", "major", "blocker"}},
    {"A11Y.UIKIT.HIDDEN_BUT_ACCESSIBLE", {"major", "major", "major", "blocker"}},
    {"A11Y.SWIFTUI.MISSING_TRAIT", {"major", "major", "major", "blocker"}},
    {"A11Y.UIKIT.MISSING_TRAIT", {"major", "major", "major", "blocker"}},
    {"A11Y.SWIFTUI.CONFLICTING_TRAITS", {"major", "major", "major", "blocker"}},
    {"A11Y.UIKIT.CONFLICTING_TRAITS", {"major", "major", "major", "blocker"}},
    {"A11Y.SWIFTUI.SCREEN_TITLE", {"minor", "minor", "minor", "major"}},
    {"A11Y.UIKIT.SCREEN_TITLE", {"minor", "minor", "minor", "major"}},
    {"A11Y.SWIFTUI.FIXED_FONT", {"off", "minor", "minor", "major"}},
    {"A11Y.UIKIT.FIXED_FONT_DYNAMIC_TYPE", {"off", "major", "major", "blocker"}},
    {"A11Y.SWIFTUI.LABEL_IN_NAME", {"-", "minor", "minor", "major"}},
    {"A11Y.UIKIT.LABEL_IN_NAME", {"-", "minor", "minor", "major"}},
    {"A11Y.SWIFTUI.ORIENTATION_LOCK", {"-", "minor", "minor", "major"}},
    {"A11Y.UIKIT.ORIENTATION_LOCK", {"-", "minor", "minor", "major"}},
    {"A11Y.SWIFTUI.TOUCH_TARGET_SIZE", {"-", "-", "minor", "major"}},
    {"A11Y.UIKIT.TOUCH_TARGET_SIZE", {"-", "-", "minor", "major"}},
    {"A11Y.SWIFTUI.REDUCE_MOTION", {"-", "-", "minor", "major"}},
    {"A11Y.UIKIT.REDUCE_MOTION", {"-", "-", "minor", "major"}},
    {"A11Y.SWIFTUI.ACCESSIBILITY_HINT", {"-", "-", "info", "minor"}},
    {"A11Y.UIKIT.ACCESSIBILITY_HINT", {"-", "-", "info", "minor"}},
    {"A11Y.SWIFTUI.MEANINGFUL_NAME", {"-", "-", "info", "minor"}},
    {"A11Y.UIKIT.MEANINGFUL_NAME", {"-", "-", "info", "minor"}},
}};

RuleConfiguration enabledWith(std::optional<Severity> severity) {
  return {true, severity, std::nullopt};
}

// Six entries, none disabled: five keep their rule's own severity and FIXED_FONT is set to info.
// No WCAG level is set.
ResolvedConfig buildMinimal() {
  ResolvedConfig config;
  for (const char* id : {"A11Y.SWIFTUI.MISSING_LABEL", "A11Y.SWIFTUI.IMAGE_DECORATIVE",
                         "A11Y.UIKIT.BUTTON_MISSING_LABEL", "A11Y.UIKIT.HIDDEN_BUT_ACCESSIBLE",
                         "A11Y.UIKIT.FIXED_FONT_DYNAMIC_TYPE"}) {
    config.ruleConfigs[id] = enabledWith(std::nullopt);
  }
  config.ruleConfigs["A11Y.SWIFTUI.FIXED_FONT"] = enabledWith(Severity::info);
  return config;
}

ResolvedConfig buildFromColumn(size_t column, WCAGLevel level) {
  ResolvedConfig config;
  config.wcagLevel = level;
  for (const auto& row : kWcagRows) {
    std::string_view cell = row.cells[column];
    // "-" leaves the id without an entry, which ResolvedConfig then treats as enabled by default,
    // whereas "off" writes an explicit disabled entry.
    if (cell == "-") continue;
    if (cell == "off") {
      config.ruleConfigs[row.id] = RuleConfiguration::disabled();
    } else {
      config.ruleConfigs[row.id] = enabledWith(severityFromText(cell));
    }
  }
  return config;
}

// Looks up by the enum's integer value; for example wcagAA is 2 and picks the wcag-aa entry.
const PresetText& textOf(RulePreset preset) {
  return kPresets[static_cast<size_t>(preset)];
}

}  // namespace

std::string_view rawValue(RulePreset preset) {
  return textOf(preset).rawValue;
}

// Scans linearly; anything other than an exact raw value, for example WCAG-AA, gives nullopt.
std::optional<RulePreset> fromRawValue(std::string_view text) {
  for (const auto& entry : kPresets) {
    if (entry.rawValue == text) return entry.preset;
  }
  return std::nullopt;
}

std::string_view description(RulePreset preset) {
  return textOf(preset).description;
}

const std::vector<RulePreset>& allCases() {
  static const std::vector<RulePreset> cases{RulePreset::minimal, RulePreset::wcagA,
                                             RulePreset::wcagAA, RulePreset::wcagAAA,
                                             RulePreset::strict};
  return cases;
}

const ResolvedConfig& configuration(RulePreset preset) {
  // Built on the first call and kept for the program's lifetime. strict reads column 3 but shares
  // the AAA level with wcag-aaa.
  static const std::array<ResolvedConfig, 5> configurations{
      buildMinimal(),
      buildFromColumn(0, WCAGLevel::a),
      buildFromColumn(1, WCAGLevel::aa),
      buildFromColumn(2, WCAGLevel::aaa),
      buildFromColumn(3, WCAGLevel::aaa),
  };
  return configurations[static_cast<size_t>(preset)];
}

// Disabled entries are skipped, so wcag-a leaves out both font rules, while wcag-aa lists all 17
// of its entries.
std::vector<std::string> enabledRuleIds(RulePreset preset) {
  std::vector<std::string> ids;
  for (const auto& [id, setting] : configuration(preset).ruleConfigs) {
    if (setting.enabled) ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

const std::vector<std::string>& allPresetRuleIds() {
  // Collected in a std::set, so the list is ascending and free of duplicates, which the
  // binary_search in configuredRuleSettings depends on. Disabled entries are counted too.
  static const std::vector<std::string> ids = [] {
    std::set<std::string> unique;
    for (auto preset : allCases()) {
      for (const auto& [id, setting] : configuration(preset).ruleConfigs) unique.insert(id);
    }
    return std::vector<std::string>(unique.begin(), unique.end());
  }();
  return ids;
}

}  // namespace kestrivane::RulePresets
