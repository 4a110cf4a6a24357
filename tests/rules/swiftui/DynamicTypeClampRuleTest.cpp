/*
 * Tests DynamicTypeClampRule, which in precise mode reports a `.dynamicTypeSize` modifier whose
 * upper limit is a literal size below the accessibility sizes. Each finding is reduced to the line
 * where the modifier is written plus a summary naming the limit. Limits that reach an
 * accessibility size, open-ended ranges, computed limits, images and sources importing WidgetKit
 * are left alone. In the default mode the rule reports nothing at all.
 */
#include "rules/swiftui/DynamicTypeClampRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Checks the rule id of each finding and keeps the start line and evidence summary as one string,
// so order and count are compared exactly.
std::vector<std::string> summariesOf(const std::vector<Finding>& findings) {
  std::vector<std::string> summaries;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.DYNAMIC_TYPE_CLAMP");
    // The start line is the modifier's own line; a `.dynamicTypeSize` on the second line of a
    // chain reports 2.
    summaries.push_back(std::to_string(finding.location().startLine) + " " +
                        finding.evidence().summary);
  }
  return summaries;
}

struct Case {
  std::string source;
  std::vector<std::string> expected;
};

// The upper bound is read from every form: `...x`, a closed range `a...b`, a single size (both
// bounds), and a half-open `..<.accessibility1`, which reports the size just below it,
// `.xxxLarge`. Qualified names and extra parentheses are accepted.
TEST(DynamicTypeClampRuleTest, ReportsLimitsBelowTheAccessibilitySizes) {
  const std::vector<Case> cases = {
      {"Text(title)\n  .dynamicTypeSize(...DynamicTypeSize.xxxLarge)",
       {"2 dynamicTypeSize limited to .xxxLarge"}},
      {"Text(title).dynamicTypeSize(.xSmall ... .large)", {"1 dynamicTypeSize limited to .large"}},
      {"Text(title).dynamicTypeSize(DynamicTypeSize.small...DynamicTypeSize.xLarge)",
       {"1 dynamicTypeSize limited to .xLarge"}},
      {"Text(title).dynamicTypeSize(.large)", {"1 dynamicTypeSize limited to .large"}},
      {"Text(title).dynamicTypeSize(.medium..<.accessibility1)",
       {"1 dynamicTypeSize limited to .xxxLarge"}},
      {"VStack {\n  Label(\"Inbox\", systemImage: \"tray\")\n}.dynamicTypeSize(...(.xxLarge))",
       {"3 dynamicTypeSize limited to .xxLarge"}},
      // A whole screen of the app's own: its text is elsewhere, clamped all the same.
      {"SettingsScreen().dynamicTypeSize(...DynamicTypeSize.xLarge)",
       {"1 dynamicTypeSize limited to .xLarge"}},
  };
  // Only precise mode is exercised here; the last test shows the default mode is silent.
  for (const Case& c : cases) {
    EXPECT_EQ(summariesOf(testing::runRulePrecise<DynamicTypeClampRule>(c.source)), c.expected)
        << c.source;
  }
}

// `.large...` has no upper bound, and identifiers, member paths and conditionals are not literal
// sizes, so none of these is judged.
TEST(DynamicTypeClampRuleTest, LeavesAccessibilitySizesComputedLimitsAndImagesAlone) {
  const std::vector<Case> cases = {
      {"Text(title).dynamicTypeSize(...DynamicTypeSize.accessibility1)", {}},
      {"Text(title).dynamicTypeSize(.xSmall ... .accessibility3)", {}},
      {"Text(title).dynamicTypeSize(.medium..<.accessibility2)", {}},
      {"Text(title).dynamicTypeSize(.large...)", {}},
      {"Text(title).dynamicTypeSize(.accessibility2)", {}},
      {"Text(title).dynamicTypeSize(limit)", {}},
      {"Text(title).dynamicTypeSize(settings.largest)", {}},
      {"Text(title).dynamicTypeSize(size.isAccessibilitySize ? .xxxLarge : size)", {}},
      {"Image(systemName: \"star\").dynamicTypeSize(...DynamicTypeSize.large)", {}},
      // Widgets: the system fixes their space; the app shows the same content at full size.
      {"import WidgetKit\nimport SwiftUI\n\nText(title).dynamicTypeSize(...DynamicTypeSize.large)",
       {}},
  };
  // Each case must produce no finding at all.
  for (const Case& c : cases) {
    EXPECT_EQ(summariesOf(testing::runRulePrecise<DynamicTypeClampRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(DynamicTypeClampRuleTest, ReportsNothingOutsidePreciseMode) {
  // Even a plain single-size clamp reports nothing without precise mode.
  EXPECT_TRUE(testing::runRule<DynamicTypeClampRule>("Text(t).dynamicTypeSize(.large)").empty());
}

}  // namespace
}  // namespace kestrivane::rules
