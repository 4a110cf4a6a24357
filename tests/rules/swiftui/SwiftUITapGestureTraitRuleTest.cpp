#include "rules/swiftui/SwiftUITapGestureTraitRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

std::vector<int64_t> linesOf(const std::vector<Finding>& findings) {
  std::vector<int64_t> lines;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.TAP_GESTURE_TRAIT");
    lines.push_back(finding.location().startLine);
  }
  return lines;
}

struct Case {
  std::string source;
  std::vector<int64_t> expected;
};

TEST(SwiftUITapGestureTraitRuleTest, ReportsTappableViewsNothingAnnounces) {
  const std::vector<Case> cases = {
      // Reported on the line of `.onTapGesture`, not where the view starts.
      {"Text(\"Retry\")\n  .font(.body)\n  .onTapGesture { retry() }", {3}},
      {"HStack {\n  Image(systemName: \"star\")\n  Text(name)\n}\n.contentShape(Rectangle())\n"
       ".onTapGesture { select() }",
       {6}},
      {"content.onTapGesture(perform: action)", {1}},
      {"Image(\"logo\").onTapGesture(count: 1) { open() }", {1}},
      // A trait that is not a button's does not announce the tap.
      {"Text(\"A\").accessibilityAddTraits(.isHeader).onTapGesture { open() }", {1}},
      // A label alone names the view but does not say it can be activated.
      {"Image(\"x\").accessibilityLabel(\"Close\").onTapGesture { close() }", {1}},
      // An overlay is another view: a trait on the view it overlays does not reach it.
      {"Card().accessibilityAddTraits(.isButton)\n"
       "  .overlay { Text(\"More\").onTapGesture { more() } }",
       {2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(linesOf(testing::runRulePrecise<SwiftUITapGestureTraitRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(SwiftUITapGestureTraitRuleTest, LeavesAnnouncedHiddenAndConvenienceTapsAlone) {
  const std::vector<Case> cases = {
      // The trait on the view, before or after the tap, alone or in a set.
      {"Text(\"A\").accessibilityAddTraits(.isButton).onTapGesture { open() }", {}},
      {"Text(\"A\").onTapGesture { open() }.accessibilityAddTraits([.isButton, .isSelected])", {}},
      {"Text(\"A\").onTapGesture { open() }.accessibility(addTraits: .isLink)", {}},
      // On the enclosing element that takes its children.
      {"HStack {\n  Text(\"A\").onTapGesture { open() }\n}\n"
       ".accessibilityElement(children: .combine)\n.accessibilityAddTraits(.isButton)",
       {}},
      {"Text(\"A\").onTapGesture { open() }.accessibilityAction { open() }", {}},
      // A trait on a view and its overlay reaches the overlay's elements too.
      {"Card().overlay { Text(\"More\").onTapGesture { more() } }"
       ".accessibilityAddTraits(.isButton)",
       {}},
      {"Image(\"x\").onTapGesture { open() }.accessibilityHidden(true)", {}},
      // Controls announce themselves.
      {"Button(configuration).onTapGesture { dispatch() }", {}},
      {"Toggle(\"A\", isOn: $on).onTapGesture { log() }", {}},
      {"Button { } label: { Text(\"A\").onTapGesture { x() } }", {}},
      {"struct CheckboxStyle: ToggleStyle {\n  func makeBody(configuration: Configuration) -> "
       "some View {\n    Image(systemName: \"checkmark\")\n"
       "      .onTapGesture { configuration.isOn.toggle() }\n  }\n}",
       {}},
      // Double taps are shortcuts beside the ordinary way.
      {"Image(\"photo\").onTapGesture(count: 2) { zoom() }", {}},
      // A backdrop that dismisses an overlay, and taps that only move the focus.
      {"Color.black.opacity(0.5).edgesIgnoringSafeArea(.all).onTapGesture { dismiss() }", {}},
      {"Rectangle().fill(.clear).onTapGesture { isPresented = false }", {}},
      {"Form { }.onTapGesture {\n  // Dismiss the keyboard\n  isFocused = false\n}", {}},
      {"VStack { }.onTapGesture { hideKeyboard() }", {}},
      {"TextEditorBox().onTapGesture { focusAmountInput = true }", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(linesOf(testing::runRulePrecise<SwiftUITapGestureTraitRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(SwiftUITapGestureTraitRuleTest, ReportsNothingOutsidePreciseMode) {
  EXPECT_TRUE(
      testing::runRule<SwiftUITapGestureTraitRule>("Text(\"A\").onTapGesture { x() }").empty());
}

}  // namespace
}  // namespace kestrivane::rules
