#include "rules/swiftui/ControlMissingLabelRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

std::vector<std::string> titlesOf(const std::vector<Finding>& findings) {
  std::vector<std::string> titles;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.CONTROL_MISSING_LABEL");
    titles.push_back(std::to_string(finding.location().startLine) + " " + finding.title());
  }
  return titles;
}

struct Case {
  std::string source;
  std::vector<std::string> expected;
};

TEST(ControlMissingLabelRuleTest, ReportsControlsWithEmptyOrAbsentLabels) {
  const std::vector<Case> cases = {
      {"Toggle(\"\", isOn: $on)", {"1 Toggle without a label"}},
      {"TextField(\"\", text: $name)", {"1 TextField without a label"}},
      {"SecureField(\"\", text: $password)", {"1 SecureField without a label"}},
      {"TextField(\"\", value: $amount, format: .number)", {"1 TextField without a label"}},
      {"Slider(value: $volume)", {"1 Slider without a label"}},
      {"Slider(value: $volume, in: 0...1)", {"1 Slider without a label"}},
      // A closure with parameters is the editing callback, not a label.
      {"Slider(value: $v, in: 0...1) { editing in log(editing) }", {"1 Slider without a label"}},
      {"Stepper(\"\", value: $count)", {"1 Stepper without a label"}},
      {"Picker(\"\", selection: $sort) { Text(\"A\") }", {"1 Picker without a label"}},
      {"DatePicker(\"\", selection: $date)", {"1 DatePicker without a label"}},
      {"Toggle(isOn: $on) { EmptyView() }", {"1 Toggle without a label"}},
      {"Toggle(isOn: $on) { }", {"1 Toggle without a label"}},
      {"Picker(selection: $s) { Text(\"A\") } label: { Text(\"\") }", {"1 Picker without a label"}},
      // Hiding the empty label changes nothing; the text beside it is a separate element.
      {"HStack {\n  Text(\"Wi-Fi\")\n  Toggle(\"\", isOn: $on).labelsHidden()\n}",
       {"3 Toggle without a label"}},
      {"SwiftUI.Toggle(\"\", isOn: $on)", {"1 Toggle without a label"}},
      // Styles whose choices do not name themselves keep the report.
      {"Picker(\"\", selection: $s) { Text(\"A\") }.pickerStyle(.wheel)",
       {"1 Picker without a label"}},
      {"DatePicker(\"\", selection: $d).datePickerStyle(.compact)",
       {"1 DatePicker without a label"}},
      // A picker in a menu's label is not drawn as the menu's items.
      {"Menu {\n  Button(\"A\") { }\n} label: {\n  Picker(\"\", selection: $s) { Text(\"A\") }\n}",
       {"4 Picker without a label"}},
      // Only pickers are drawn inline in a menu.
      {"Menu(\"Size\") {\n  Slider(value: $v)\n}", {"2 Slider without a label"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(titlesOf(testing::runRulePrecise<ControlMissingLabelRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(ControlMissingLabelRuleTest, LeavesNamedControlsAlone) {
  const std::vector<Case> cases = {
      {"Toggle(\"Wi-Fi\", isOn: $on)", {}},
      {"Toggle(title, isOn: $on)", {}},
      {"Toggle(\"Wi-Fi\", isOn: $on).labelsHidden()", {}},
      {"Toggle(isOn: $on) { Text(\"Wi-Fi\") }", {}},
      {"Slider(value: $v) { Text(\"Volume\") }", {}},
      {"Slider(value: $v, in: 0...1, label: { Text(\"Volume\") })", {}},
      {"Picker(selection: $s, label: Text(\"Sort\")) { Text(\"A\") }", {}},
      {"Picker(selection: $s) { Text(\"A\") } label: { Text(\"Sort\") }", {}},
      {"Stepper(value: $n) { Text(\"Guests\") }", {}},
      {"DatePicker(selection: $d) { Text(\"Start\") }", {}},
      {"Slider(value: $v).accessibilityLabel(\"Volume\")", {}},
      {"TextField(\"\", text: $t).accessibility(label: Text(\"Name\"))", {}},
      {"Form {\n  Toggle(\"\", isOn: $on)\n}.accessibilityLabel(\"Notifications\")", {}},
      // A prompt is read when the field is empty; a LabeledContent names its content.
      {"TextField(\"\", text: $t, prompt: Text(\"Email\"))", {}},
      {"LabeledContent(\"Amount\") {\n  TextField(\"\", value: $v, format: .number)\n}", {}},
      // A group that combines the text beside it into the control's element.
      {"HStack {\n  Text(\"Wi-Fi\")\n  Toggle(\"\", isOn: $on)\n}"
       ".accessibilityElement(children: .combine)",
       {}},
      // Segments of a segmented picker read their own text.
      {"Picker(\"\", selection: $tab) { Text(\"Day\") }.pickerStyle(.segmented)", {}},
      {"Picker(\"\", selection: $tab) { Text(\"Day\") }.pickerStyle(SegmentedPickerStyle())", {}},
      // A style chosen conditionally still draws segments on wide screens.
      {"Picker(selection: $f, label: EmptyView()) { Text(\"All\") }\n"
       "  .if(wide) { $0.pickerStyle(.segmented) }",
       {}},
      // Each day cell of a calendar is read with its full date.
      {"DatePicker(\"\", selection: $end).datePickerStyle(.graphical)", {}},
      {"DatePicker(\"\", selection: $end).datePickerStyle(GraphicalDatePickerStyle())", {}},
      // A picker in a menu's content is drawn as menu items that read their own text.
      {"Menu {\n  Picker(\"\", selection: $type) { Text(\"Line\") }\n} label: {\n"
       "  Text(\"Chart\")\n}",
       {}},
      {"Menu(\"Sort\") {\n  Picker(\"\", selection: $sort) { Text(\"Name\") }\n}", {}},
      {"Slider(value: $v).accessibilityHidden(true)", {}},
      {"Button(\"\") { }", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(titlesOf(testing::runRulePrecise<ControlMissingLabelRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(ControlMissingLabelRuleTest, ReportsNothingOutsidePreciseMode) {
  EXPECT_TRUE(testing::runRule<ControlMissingLabelRule>("Toggle(\"\", isOn: $on)").empty());
}

}  // namespace
}  // namespace kestrivane::rules
