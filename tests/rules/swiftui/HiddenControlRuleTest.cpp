/*
 * Checks when HiddenControlRule flags a control, or a container holding one, that
 * accessibilityHidden(true) or the older accessibility(hidden: true) form removes from
 * accessibility. Cases pair Swift source with the start lines expected. linesOf collects those
 * lines and checks each finding's id. The precise runner drives both case tables, and the default
 * runner must report nothing.
 */
#include "rules/swiftui/HiddenControlRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Lines keep the rule's report order. A finding with the wrong id fails the test, but its line
// still counts.
std::vector<int64_t> linesOf(const std::vector<Finding>& findings) {
  std::vector<int64_t> lines;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.HIDDEN_CONTROL");
    lines.push_back(finding.location().startLine);
  }
  return lines;
}

struct Case {
  std::string source;
  std::vector<int64_t> expected;
};

TEST(HiddenControlRuleTest, ReportsHiddenControlsAndContainersHoldingThem) {
  const std::vector<Case> cases = {
      {"Button(\"Delete\") { delete() }\n  .accessibilityHidden(true)", {2}},
      {"Button { share() } label: {\n  Image(systemName: \"square.and.arrow.up\")\n}\n"
       ".accessibility(hidden: true)",
       {4}},
      {"HStack {\n  Text(title)\n  Toggle(\"On\", isOn: $on)\n}.accessibilityHidden(true)", {4}},
      {"Image(\"x\").onTapGesture { open() }.accessibilityHidden(true)", {1}},
      // An overlay is part of the hidden view.
      {"Card().overlay { Button(\"Close\") { close() } }.accessibilityHidden(true)", {1}},
      // A label elsewhere does not give the action back.
      {"VStack {\n  Link(\"Help\", destination: url).accessibilityHidden(true)\n}"
       ".accessibilityLabel(\"Help\")",
       {2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(linesOf(testing::runRulePrecise<HiddenControlRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(HiddenControlRuleTest, LeavesDecorationAndActionsOfferedElsewhereAlone) {
  // Only a literal true counts as hiding: false and an expression such as isDecorative expect
  // nothing. Also silent are views made invisible through opacity(0) or hidden(), controls whose
  // action a neighbour or ancestor offers, and buttons inside an alert attached to the hidden
  // view.
  const std::vector<Case> cases = {
      {"Image(systemName: \"info.circle\").accessibilityHidden(true)", {}},
      {"VStack {\n  Image(\"hero\")\n  Text(title)\n}.accessibilityHidden(true)", {}},
      {"Button(\"A\") { }.accessibilityHidden(false)", {}},
      {"Button(\"A\") { }.accessibilityHidden(isDecorative)", {}},
      // A stepper's buttons hidden beside a field that offers the adjustable action.
      {"HStack {\n  Button { less() } label: { Image(systemName: \"minus\") }\n"
       "    .accessibilityHidden(true)\n"
       "  TextField(\"Quantity\", value: $n, format: .number)\n"
       "    .accessibilityAdjustableAction { direction in adjust(direction) }\n}",
       {}},
      {"Row {\n  Button(\"More\") { more() }.accessibilityHidden(true)\n}"
       ".accessibilityAction(named: \"More\") { more() }",
       {}},
      // Invisible as well: nobody meets it.
      {"Button(\"A\") { }.opacity(0).accessibilityHidden(true)", {}},
      {"Button(\"A\") { }.hidden().accessibilityHidden(true)", {}},
      // A sheet's or an alert's buttons are shown apart from the hidden view.
      {"Image(\"x\").alert(\"Oops\", isPresented: $shown) { Button(\"OK\") { } }"
       ".accessibilityHidden(true)",
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(linesOf(testing::runRulePrecise<HiddenControlRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(HiddenControlRuleTest, ReportsNothingOutsidePreciseMode) {
  // The default runner must stay silent even on the plainest hidden button, which the precise
  // runner reports.
  EXPECT_TRUE(
      testing::runRule<HiddenControlRule>("Button(\"A\") { }.accessibilityHidden(true)").empty());
}

}  // namespace
}  // namespace kestrivane::rules
