#include "rules/uikit/UIKitTapGestureTraitRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Keeps the findings' start lines in report order, so comparing with an expected vector checks the
// order as well. A finding with another id fails the test, but its line is still added.
std::vector<int64_t> linesOf(const std::vector<Finding>& findings) {
  std::vector<int64_t> lines;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.UIKIT.TAP_GESTURE_TRAIT");
    lines.push_back(finding.location().startLine);
  }
  return lines;
}

// One Swift source and the start lines it should yield; an empty list means the rule must report
// nothing for it.
struct Case {
  std::string source;
  std::vector<int64_t> expected;
};

// `body` inside a view controller's setup method, with the outlets the cases use.
std::string inController(const std::string& body) {
  return "class ProfileViewController: UIViewController {\n"
         "  let avatarView = UIImageView()\n"
         "  @IBOutlet weak var headerStackView: UIStackView!\n"
         "  @IBOutlet weak var saveButton: UIButton!\n"
         "  func setUp() {\n" +
         body + "\n  }\n}\n";
}

TEST(UIKitTapGestureTraitRuleTest, ReportsTapsOnViewsNeverAnnounced) {
  const std::vector<Case> cases = {
      {inController("    let tap = UITapGestureRecognizer(target: self, action: #selector(pick))\n"
                    "    avatarView.addGestureRecognizer(tap)"),
       {7}},
      {inController("    headerStackView.addGestureRecognizer(\n"
                    "      UITapGestureRecognizer(target: self, action: #selector(expand)))"),
       {6}},
      {inController("    self.avatarView.addGestureRecognizer(tapRecognizer)\n  }\n"
                    "  private let tapRecognizer = UITapGestureRecognizer()\n  func other() {"),
       {6}},
      // A view that handles its own tap.
      {"final class ChoiceView: UIView {\n  func setUp() {\n"
       "    let tap = UITapGestureRecognizer(target: self, action: #selector(tapped))\n"
       "    addGestureRecognizer(tap)\n  }\n}",
       {4}},
      // A trait bound on another view, or set on the subview, announces only that view.
      {"final class DayCell: UIView {\n  let stack = UIStackView()\n  func setUp() {\n"
       "    stack.addGestureRecognizer(UITapGestureRecognizer(target: self, action: #selector(t)))"
       "\n    model.$traits.assign(to: \\.accessibilityTraits, on: label)\n  }\n}",
       {4}},
      // A trait that is not a button's does not announce the tap.
      {inController("    avatarView.accessibilityTraits = .image\n"
                    "    avatarView.addGestureRecognizer(UITapGestureRecognizer(target: self, "
                    "action: #selector(pick)))"),
       {7}},
  };
  // Streaming the source into the failure message shows which of the shared cases broke.
  for (const Case& c : cases) {
    EXPECT_EQ(linesOf(testing::runRulePrecise<UIKitTapGestureTraitRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(UIKitTapGestureTraitRuleTest, LeavesAnnouncedControlsBackgroundsAndShortcutsAlone) {
  // A tap on avatarView reused by the first cases, placed before or after the trait or action line
  // so both orders are checked.
  const std::string tapLine =
      "    avatarView.addGestureRecognizer(UITapGestureRecognizer(target: self, action: "
      "#selector(pick)))";
  // Every case here must yield no findings. In each one the view announces itself through button
  // or link traits or custom actions, an enclosing view is a button, the method is named for a
  // dismiss recognizer, the target is a control or a screen, list or cell surface, or the
  // recognizer is not a plain single tap.
  const std::vector<Case> cases = {
      // Traits or actions set in the file, before or after the recognizer.
      {inController(tapLine + "\n    avatarView.accessibilityTraits = [.button, .image]"), {}},
      {inController("    avatarView.accessibilityTraits.insert(.button)\n" + tapLine), {}},
      {inController(tapLine + "\n    self.avatarView.accessibilityTraits = .link"), {}},
      {inController(tapLine + "\n    avatarView.accessibilityCustomActions = [pickAction]"), {}},
      {"final class ChoiceView: UIView {\n  func setUp() {\n"
       "    accessibilityTraits = .button\n"
       "    addGestureRecognizer(UITapGestureRecognizer(target: self, action: #selector(t)))\n"
       "  }\n}",
       {}},
      {"final class ChoiceView: UIView {\n"
       "  override var accessibilityTraits: UIAccessibilityTraits { get { .button } set {} }\n"
       "  func setUp() {\n"
       "    addGestureRecognizer(UITapGestureRecognizer(target: self, action: #selector(t)))\n"
       "  }\n}",
       {}},
      // Traits a model binds, and a view inside an element that is itself a button.
      {"final class DayView: UIView {\n  func setUp() {\n"
       "    subscriptions = [model.$traits.assign(to: \\.accessibilityTraits, on: self)]\n"
       "    addGestureRecognizer(UITapGestureRecognizer(target: self, action: #selector(t)))\n"
       "  }\n}",
       {}},
      {"final class DayCell: UIView {\n  let stack = UIStackView()\n  func setUp() {\n"
       "    stack.addGestureRecognizer(UITapGestureRecognizer(target: self, action: #selector(t)))"
       "\n    accessibilityTraits = [.button]\n  }\n}",
       {}},
      // A tap that dismisses a toast, set up for that purpose.
      {"final class ToastView: UIView {\n  func configureDismissRecognizer() {\n"
       "    addGestureRecognizer(UITapGestureRecognizer(target: self, action: #selector(t)))\n"
       "  }\n}",
       {}},
      // Controls, and the surfaces of screens, lists and cells.
      {inController("    saveButton.addGestureRecognizer(UITapGestureRecognizer(target: self, "
                    "action: #selector(save)))"),
       {}},
      {inController("    let button = makeButton()\n"
                    "    button.addGestureRecognizer(UITapGestureRecognizer(target: self, "
                    "action: #selector(go)))"),
       {}},
      {inController("    view.addGestureRecognizer(UITapGestureRecognizer(target: self, "
                    "action: #selector(close)))"),
       {}},
      {inController("    tableView.addGestureRecognizer(UITapGestureRecognizer(target: self, "
                    "action: #selector(close)))"),
       {}},
      {"final class PersonCell: UITableViewCell {\n  func setUp() {\n"
       "    addGestureRecognizer(UITapGestureRecognizer(target: self, action: #selector(t)))\n"
       "  }\n}",
       {}},
      {"final class PersonCell: UITableViewCell {}\nprivate extension PersonCell {\n"
       "  func setUp() {\n"
       "    addGestureRecognizer(UITapGestureRecognizer(target: self, action: #selector(t)))\n"
       "  }\n}",
       {}},
      // Taps that let touches through, need several taps, or dismiss the keyboard.
      {inController("    let tap = UITapGestureRecognizer(target: self, action: #selector(pick))\n"
                    "    tap.cancelsTouchesInView = false\n"
                    "    avatarView.addGestureRecognizer(tap)"),
       {}},
      {inController("    let tap = UITapGestureRecognizer(target: self, action: #selector(pick))\n"
                    "    tap.numberOfTapsRequired = 2\n"
                    "    avatarView.addGestureRecognizer(tap)"),
       {}},
      {inController("    headerStackView.addGestureRecognizer(UITapGestureRecognizer(target: "
                    "self, action: #selector(dismissKeyboard)))"),
       {}},
      // Other recognizers are not taps.
      {inController("    let pan = UIPanGestureRecognizer(target: self, action: #selector(drag))\n"
                    "    avatarView.addGestureRecognizer(pan)"),
       {}},
      {inController("    avatarView.addGestureRecognizer(scrollView.panGestureRecognizer)"), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(linesOf(testing::runRulePrecise<UIKitTapGestureTraitRule>(c.source)), c.expected)
        << c.source;
  }
}

// Without precise mode the rule reports nothing, even for a tap added to an image view, the kind
// of target the precise runs above report.
TEST(UIKitTapGestureTraitRuleTest, ReportsNothingOutsidePreciseMode) {
  EXPECT_TRUE(testing::runRule<UIKitTapGestureTraitRule>(
                  "let v = UIImageView()\nv.addGestureRecognizer(UITapGestureRecognizer())")
                  .empty());
}

}  // namespace
}  // namespace kestrivane::rules
