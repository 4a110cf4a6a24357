/*
 * Checks, through Swift snippets, when GroupHidesControlsRule flags a view made into one
 * accessibility element with its children ignored while it still holds a button, toggle or tap
 * gesture. Each case pairs a source with the lines its findings should start on. linesOf turns the
 * rule's findings into those lines and checks each finding's id along the way. Both case tables
 * use the precise runner, and a last test requires the default runner to report nothing.
 */
#include "rules/swiftui/GroupHidesControlsRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Lines keep the order the rule reports them in. A finding with the wrong id fails the test, but
// its line is still collected, so the line comparison still runs.
std::vector<int64_t> linesOf(const std::vector<Finding>& findings) {
  std::vector<int64_t> lines;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.GROUP_HIDES_CONTROLS");
    lines.push_back(finding.location().startLine);
  }
  return lines;
}

// An empty expected list means the source must produce no finding at all.
struct Case {
  std::string source;
  std::vector<int64_t> expected;
};

TEST(GroupHidesControlsRuleTest, ReportsIgnoringGroupsThatHoldControls) {
  const std::vector<Case> cases = {
      {"HStack {\n  Text(title)\n  Button(\"Edit\") { edit() }\n}\n"
       ".accessibilityElement(children: .ignore)\n.accessibilityLabel(title)",
       {5}},
      // Without an argument the children are ignored too.
      {"VStack {\n  Text(title)\n  Toggle(\"On\", isOn: $on)\n}.accessibilityElement()", {4}},
      {"HStack {\n  checkbox.onTapGesture { toggle() }\n  Text(name)\n}\n"
       ".accessibilityElement(children: .ignore)\n.accessibilityAddTraits(.isButton)",
       {5}},
      {"Card().overlay { Button(\"Close\") { close() } }.accessibilityElement(children: .ignore)",
       {1}},
  };
  // Every case shares one assertion, so the source is streamed into the failure message to show
  // which case failed.
  for (const Case& c : cases) {
    EXPECT_EQ(linesOf(testing::runRulePrecise<GroupHidesControlsRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(GroupHidesControlsRuleTest, LeavesCombiningGroupsAndGroupsWithActionsAlone) {
  // Each source here holds a control yet expects nothing. In these cases the children stay
  // reachable through combine or contain, an accessibility action or adjustable action stands in
  // for them, or the group holds no control at all.
  const std::vector<Case> cases = {
      {"HStack {\n  Text(title)\n  Button(\"Edit\") { edit() }\n}"
       ".accessibilityElement(children: .combine)",
       {}},
      {"HStack {\n  Text(title)\n  Button(\"Edit\") { edit() }\n}"
       ".accessibilityElement(children: .contain)",
       {}},
      {"HStack {\n  Text(title)\n  Button(\"Edit\") { edit() }\n}\n"
       ".accessibilityElement(children: .ignore)\n"
       ".accessibilityAction(named: \"Edit\") { edit() }",
       {}},
      {"HStack {\n  Text(\"Volume\")\n  Slider(value: $v)\n}\n.accessibilityElement()\n"
       ".accessibilityAdjustableAction { direction in step(direction) }",
       {}},
      {"HStack {\n  Image(\"x\")\n  Text(title)\n}.accessibilityElement(children: .ignore)", {}},
      // The element is made from the control itself.
      {"Button(action: open) {\n  HStack { Text(title); Text(value) }\n}\n"
       ".padding()\n.accessibilityElement()\n.accessibilityLabel(title)",
       {}},
      // Menus and swipe actions reach VoiceOver as actions of their own.
      {"Row(item).swipeActions { Button(\"Delete\") { delete() } }"
       ".accessibilityElement(children: .ignore)",
       {}},
      {"Row(item).contextMenu { Button(\"Copy\") { copy() } }.accessibilityElement()", {}},
      // A tap on the group itself is the new element's own action.
      {"HStack {\n  Text(title)\n}\n.onTapGesture { open() }\n"
       ".accessibilityElement(children: .ignore)",
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(linesOf(testing::runRulePrecise<GroupHidesControlsRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(GroupHidesControlsRuleTest, ReportsNothingOutsidePreciseMode) {
  EXPECT_TRUE(testing::runRule<GroupHidesControlsRule>(
                  "HStack { Button(\"A\") { } }.accessibilityElement(children: .ignore)")
                  .empty());
}

}  // namespace
}  // namespace kestrivane::rules
