#include "rules/swiftui/SwiftUITapGestureTraitRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProjectSupport.h"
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
      // Closing something is a control's job; only tidying up a tooltip is not.
      {"Text(\"Close\").onTapGesture { dismiss() }", {1}},
      {"Image(systemName: \"info.circle\").onTapGesture { showTooltip = true }", {1}},
      // A button in the row that does something else leaves the row's own action unreachable.
      {"HStack {\n  Text(line.title)\n  Button { remove() } label: { Image(systemName: \"trash\") "
       "}\n"
       "}\n.onTapGesture { edit() }",
       {5}},
      {"HStack {\n  Button(\"Close\", action: dismissAction)\n}\n.onTapGesture { tapAction() }",
       {4}},
      // A view type of the file whose body adds a trait that is not a button's.
      {"struct Row: View {\n  var body: some View {\n    "
       "Text(name).accessibilityAddTraits(.isHeader)\n"
       "  }\n}\nstruct Screen: View {\n  var body: some View {\n"
       "    Row().onTapGesture { open() }\n  }\n}",
       {8}},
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
      {"Card().onTapGesture {\n  dismissTooltip()\n}", {}},
      {"Card().onTapGesture { showDiscountTooltip = false }", {}},
      {"NoticeView(notice).onTapGesture {\n  performClearNoticeTask()\n}", {}},
      // The row holds a button that runs exactly what the tap runs.
      {"HStack {\n  Text(line.title)\n  Button {\n    viewModel.editShippingLine()\n  } label: {\n"
       "    Image(systemName: \"pencil\")\n  }\n}\n.onTapGesture {\n  "
       "viewModel.editShippingLine()\n}",
       {}},
      {"HStack {\n  Text(name)\n  Button(action: edit) { Image(systemName: \"pencil\") }\n}\n"
       ".onTapGesture(perform: edit)",
       {}},
      {"HStack {\n  Text(name)\n  Button(\"Edit\") { edit(item) }\n}\n.onTapGesture { edit(item) }",
       {}},
      // A view in the tapped row is announced as a button: activating it taps the row.
      {"GridRow {\n  Text(title)\n  Image(systemName: \"chevron.down\")\n"
       "    .accessibilityAddTraits(.isButton)\n}\n.onTapGesture { expanded.toggle() }",
       {}},
      {"VStack {\n  HStack { Text(name) }\n    .accessibilityAddTraits([.isHeader, .isButton])\n}\n"
       ".onTapGesture { select() }",
       {}},
      // A view type of the file whose body announces itself as a button.
      {"struct PluginRow: View {\n  var body: some View {\n    HStack { Text(name) }\n"
       "      .accessibilityAddTraits([.isButton])\n  }\n}\nstruct Screen: View {\n"
       "  var body: some View {\n    PluginRow().onTapGesture { select() }\n  }\n}",
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(linesOf(testing::runRulePrecise<SwiftUITapGestureTraitRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(SwiftUITapGestureTraitRuleTest, ReadsWhetherAViewTypeOfAnotherFileAnnouncesItself) {
  const std::string screen =
      "struct ProductList: View {\n  var body: some View {\n"
      "    ProductRow(model: model).padding().onTapGesture { select() }\n  }\n}";
  const struct {
    std::string rowFile;
    std::vector<int64_t> expected;
  } cases[] = {
      {"struct ProductRow: View {\n  var body: some View {\n    HStack { Text(name) }\n"
       "      .accessibilityElement(children: .ignore)\n      .accessibilityAddTraits(.isButton)\n"
       "  }\n}",
       {}},
      {"struct ProductRow: View {\n  var body: some View {\n    HStack { Text(name) }\n"
       "      .accessibilityAddTraits(.isStaticText)\n  }\n}",
       {3}},
      // A button trait outside the type's body does not announce the type.
      {"struct ProductRow: View {\n  var body: some View { Text(name) }\n"
       "  var preview: some View { Text(name).accessibilityAddTraits(.isButton) }\n}",
       {3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(linesOf(testing::runRuleInProject<SwiftUITapGestureTraitRule>(screen, {c.rowFile})),
              c.expected)
        << c.rowFile;
  }
}

TEST(SwiftUITapGestureTraitRuleTest, ReportsNothingOutsidePreciseMode) {
  EXPECT_TRUE(
      testing::runRule<SwiftUITapGestureTraitRule>("Text(\"A\").onTapGesture { x() }").empty());
}

}  // namespace
}  // namespace kestrivane::rules
