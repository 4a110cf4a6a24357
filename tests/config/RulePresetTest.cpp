/*
 * Checks the RulePresets tables: exact-match names that convert both ways, the entry count,
 * enabled count and WCAG level of each of the five presets, sampled entries and severities, and
 * the sorted list of enabled ids. A preset table can list an id as disabled, so its entry count
 * and enabled count differ.
 */
#include <gtest/gtest.h>

#include "config/RulePreset.h"

namespace kestrivane {
namespace {

using namespace RulePresets;

TEST(RulePresetTest, RawValuesMatchExactly) {
  EXPECT_EQ(fromRawValue("wcag-aa"), RulePreset::wcagAA);
  EXPECT_EQ(fromRawValue("WCAG-AA"), std::nullopt);
  EXPECT_EQ(fromRawValue("aa"), std::nullopt);
  // Every preset converts to its name and back to itself.
  for (auto preset : allCases()) EXPECT_EQ(fromRawValue(rawValue(preset)), preset);
  EXPECT_EQ(allCases().size(), 5u);
  EXPECT_EQ(allCases().front(), RulePreset::minimal);
}

TEST(RulePresetTest, TablesHaveTheirSizesAndLevels) {
  struct Case {
    RulePreset preset;
    size_t entries;
    size_t enabled;
    std::optional<WCAGLevel> level;
  };
  // wcagA has 13 entries but 11 enabled ids, so two of its entries are disabled ones.
  const Case cases[] = {
      {RulePreset::minimal, 6, 6, std::nullopt},    {RulePreset::wcagA, 13, 11, WCAGLevel::a},
      {RulePreset::wcagAA, 17, 17, WCAGLevel::aa},  {RulePreset::wcagAAA, 25, 25, WCAGLevel::aaa},
      {RulePreset::strict, 25, 25, WCAGLevel::aaa},
  };
  for (const auto& c : cases) {
    const auto& config = configuration(c.preset);
    EXPECT_EQ(config.ruleConfigs.size(), c.entries) << rawValue(c.preset);
    EXPECT_EQ(enabledRuleIds(c.preset).size(), c.enabled) << rawValue(c.preset);
    EXPECT_EQ(config.wcagLevel, c.level) << rawValue(c.preset);
    // No preset brings exclude patterns of its own.
    EXPECT_TRUE(config.excludePatterns.empty());
  }
}

TEST(RulePresetTest, SampledEntries) {
  EXPECT_EQ(configuration(RulePreset::minimal).ruleConfigs.at("A11Y.SWIFTUI.FIXED_FONT").severity,
            Severity::info);
  // config gives the default setting for minimal's TOUCH_TARGET_SIZE.
  EXPECT_EQ(configuration(RulePreset::minimal).config("A11Y.SWIFTUI.TOUCH_TARGET_SIZE"),
            RuleConfiguration::defaultSetting());
  EXPECT_EQ(configuration(RulePreset::wcagA).config("A11Y.UIKIT.FIXED_FONT_DYNAMIC_TYPE"),
            RuleConfiguration::disabled());
  // strict raises this id to blocker whatever fallback is passed.
  EXPECT_EQ(configuration(RulePreset::strict)
                .effectiveSeverity("A11Y.UIKIT.FIXED_FONT_DYNAMIC_TYPE", Severity::info),
            Severity::blocker);
  EXPECT_EQ(configuration(RulePreset::wcagAAA)
                .effectiveSeverity("A11Y.UIKIT.MEANINGFUL_NAME", Severity::major),
            Severity::info);
  EXPECT_EQ(configuration(RulePreset::wcagAA).config("A11Y.SWIFTUI.REDUCE_MOTION"),
            RuleConfiguration::defaultSetting());
}

// The enabled ids come back sorted, with disabled entries such as FIXED_FONT left out.
TEST(RulePresetTest, EnabledIdsAreSortedAndSkipDisabledEntries) {
  auto ids = enabledRuleIds(RulePreset::wcagA);
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_EQ(ids.front(), "A11Y.SWIFTUI.CONFLICTING_TRAITS");
  EXPECT_EQ(ids.back(), "A11Y.UIKIT.SCREEN_TITLE");
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "A11Y.SWIFTUI.FIXED_FONT"), 0);
  // All presets together name 25 distinct ids.
  EXPECT_EQ(allPresetRuleIds().size(), 25u);
}

}  // namespace
}  // namespace kestrivane
