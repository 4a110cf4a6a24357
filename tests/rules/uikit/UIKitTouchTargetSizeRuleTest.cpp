#include "rules/uikit/UIKitTouchTargetSizeRule.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <tuple>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Line, column and evidence summary of every finding.
using Reported = std::vector<std::tuple<int64_t, int64_t, std::string>>;

// Keeps findings in report order, so each expected list also fixes the order of findings.
Reported summarize(const std::vector<Finding>& findings) {
  Reported reported;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.UIKIT.TOUCH_TARGET_SIZE");
    reported.emplace_back(finding.location().startLine, finding.location().startColumn,
                          finding.evidence().summary);
  }
  return reported;
}

const std::string kButton = "let button = UIButton(type: .system)\n";

std::string frame(const std::string& arguments) {
  return kButton + "button.frame = CGRect(" + arguments + ")\n";
}

TEST(UIKitTouchTargetSizeRuleTest, ReportsSmallLiteralButtonFrames) {
  struct Case {
    std::string source;
    Reported expected;
  };
  // When both sides are known the summary gives WxH, and a side given alone is named by itself, as
  // in width 20. Nothing is reported when every known side reaches 44, as with 44x44 or width 100
  // alone. Floats truncate toward zero, so 43.9 becomes 43 and 44.5 passes. The value must be a
  // call with its own width and height labels: CGSize(width:height:) counts, but a size nested in
  // CGRect(origin:size:) or an assignment to frame.size does not.
  const std::vector<Case> cases = {
      {frame("x: 0, y: 0, width: 30, height: 30"), {{2, 1, "UIButton 30x30 < 44pt minimum"}}},
      {frame("x: 0, y: 0, width: 44, height: 30"), {{2, 1, "UIButton 44x30 < 44pt minimum"}}},
      {frame("x: 0, y: 0, width: 44, height: 44"), {}},
      {frame("x: 0, y: 0, width: 100"), {}},
      {frame("x: 0, y: 0, width: 20"), {{2, 1, "UIButton width 20 < 44pt minimum"}}},
      {frame("height: 10"), {{2, 1, "UIButton height 10 < 44pt minimum"}}},
      // Floats are truncated toward zero.
      {frame("x: 0, y: 0, width: 43.9, height: 50"), {{2, 1, "UIButton 43x50 < 44pt minimum"}}},
      {frame("x: 0, y: 0, width: 44.5, height: 50"), {}},
      // Values that are not plain literals are unknown.
      {frame("x: 0, y: 0, width: size, height: 50"), {}},
      {frame("x: 0, y: 0, width: -10, height: 50"), {}},
      {frame("x: 0, y: 0, width: 1_000, height: 50"), {}},
      {frame("x: 0, y: 0, width: 1_000.5, height: 50"), {{2, 1, "UIButton 0x50 < 44pt minimum"}}},
      {frame("x: 0, y: 0, width: 1e400, height: 50"), {}},
      // A later argument with the same label replaces the earlier one.
      {frame("width: 10, width: 50"), {}},
      // The frame value must be a call; the callee itself is not checked.
      {kButton + "button.frame = .zero\n", {}},
      {kButton + "button.frame = rect\n", {}},
      {kButton + "button.frame = CGSize(width: 10, height: 10)\n",
       {{2, 1, "UIButton 10x10 < 44pt minimum"}}},
      {kButton + "button.frame.size = CGSize(width: 10, height: 10)\n", {}},
      {kButton + "button.frame = CGRect(origin: .zero, size: CGSize(width: 10, height: 10))\n", {}},
      // Only buttons declared earlier in the file are known.
      {"button.frame = CGRect(x: 0, y: 0, width: 10, height: 10)\n" + kButton, {}},
      {"let button = UIButton.init(type: .custom)\nbutton.frame = CGRect(x: 0, y: 0, width: 10, "
       "height: 10)\n",
       {}},
      {"let view = UIView()\nview.frame = CGRect(x: 0, y: 0, width: 10, height: 10)\n", {}},
      {"var buttons: [UIButton]\nbuttons.frame = CGRect(x: 0, y: 0, width: 10, height: 10)\n",
       {{2, 1, "UIButton 10x10 < 44pt minimum"}}},
      {"var close: UIButton?\nclose.frame = CGRect(x: 0, y: 0, width: 10, height: 10)\n",
       {{2, 1, "UIButton 10x10 < 44pt minimum"}}},
      // Only the later of two frame assignments is judged.
      {frame("x: 0, y: 0, width: 10, height: 10") + "button.frame = CGRect(x: 0, y: 0, width: "
                                                    "50, height: 50)\n",
       {}},
      {frame("x: 0, y: 0, width: 50, height: 50") + "button.frame = CGRect(x: 0, y: 0, width: "
                                                    "10, height: 10)\n",
       {{3, 1, "UIButton 10x10 < 44pt minimum"}}},
      {frame("x: 0, y: 0, width: 10, height: 10") + "button.frame = .zero\n",
       {{2, 1, "UIButton 10x10 < 44pt minimum"}}},
      // Outlets assigned through self, reported in source order.
      {"class VC: UIViewController {\n  @IBOutlet weak var b: UIButton!\n  @IBOutlet weak var a: "
       "UIButton!\n  override func viewDidLoad() {\n    self.b.frame = CGRect(x: 0, y: 0, width: "
       "20, height: 20)\n    a.frame = CGRect(x: 0, y: 0, width: 30, height: 30)\n  }\n}\n",
       {{5, 5, "UIButton 20x20 < 44pt minimum"}, {6, 5, "UIButton 30x30 < 44pt minimum"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<UIKitTouchTargetSizeRule>(c.source)), c.expected)
        << c.source;
  }
}

// Pins the rule's metadata and every field of one finding. The source is a function body, so the
// button is indented and the finding's column is 3.
TEST(UIKitTouchTargetSizeRuleTest, MetadataAndFindingText) {
  const RuleInfo& info = UIKitTouchTargetSizeRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.UIKIT.TOUCH_TARGET_SIZE");
  EXPECT_EQ(info.name, "UIKit Touch Target Too Small");
  EXPECT_EQ(info.description, "Touch targets should be at least 44x44 points for accessibility");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::uikit);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 2u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "2.5.5");
  EXPECT_EQ(info.wcagReferences[1]->criterion, "2.5.8");

  const auto findings = testing::runRule<UIKitTouchTargetSizeRule>(
      "func make() {\n  let button = UIButton(type: .system)\n  button.frame = CGRect(x: 0, y: 0, "
      "width: 30, height: 30)\n}\n",
      "B.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "UIButton touch target too small");
  EXPECT_EQ(f.description(),
            "'button' has frame size (30x30) below the recommended minimum of 44x44 points. This "
            "may be difficult for users with motor impairments to tap.");
  EXPECT_EQ(f.severity(), Severity::minor);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.8);
  EXPECT_EQ(f.category(), IssueCategory::semantics);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::uikit);
  EXPECT_EQ(f.location(), (Location{"B.swift", 3, 3, 3, 13}));
  EXPECT_EQ(f.evidence().summary, "UIButton 30x30 < 44pt minimum");
  EXPECT_EQ(f.evidence().snippets, (std::vector<Snippet>{{"button.frame size", 3, 3}}));
  EXPECT_EQ(f.fix().suggestion, "Increase button size to at least 44x44 points");
  // The patch puts the minimum in for both width and height, here 44, keeping x and y at 0.
  EXPECT_EQ(f.fix().patch, "button.frame = CGRect(x: 0, y: 0, width: 44, height: 44)");
  EXPECT_EQ(f.fix().references,
            (std::vector<Reference>{{"Apple HIG - Touch Targets",
                                     "https://developer.apple.com/design/human-interface-"
                                     "guidelines/accessibility#Touch-targets"}}));
  // Only the fingerprint's length, 64 characters, is checked, not its value.
  EXPECT_EQ(f.fingerprint().size(), 64u);
}

TEST(UIKitTouchTargetSizeRuleTest, OptionsSetTheMinimum) {
  using Options = UIKitTouchTargetSizeRule::Options;
  EXPECT_EQ(UIKitTouchTargetSizeRule::defaultOptions().minSize, 44);
  EXPECT_EQ(UIKitTouchTargetSizeRule().options(), UIKitTouchTargetSizeRule::defaultOptions());
  EXPECT_EQ(Options::fromJson(nlohmann::json{{"minSize", 48}}).minSize, 48);
  // An object without minSize keeps the default of 44.
  EXPECT_EQ(Options::fromJson(nlohmann::json::object()).minSize, 44);
  EXPECT_EQ((Options{.minSize = 48}).toJson(), (nlohmann::json{{"minSize", 48}}));

  // RuleType::of supplies a factory and a defaultOptionsJson function. Replacing create with one
  // that builds a 48-point rule lets runRule(type, source) run the rule under a non-default
  // minimum.
  RuleType type = RuleType::of<UIKitTouchTargetSizeRule>();
  ASSERT_NE(type.defaultOptionsJson, nullptr);
  EXPECT_EQ(type.defaultOptionsJson(), (nlohmann::json{{"minSize", 44}}));
  type.create = [] {
    return std::unique_ptr<Rule>(new UIKitTouchTargetSizeRule(Options{.minSize = 48}));
  };
  // 46x46 passes the default of 44 but fails 48, so the plain run stays empty while the typed run
  // reports, with 48 in the description, summary, suggestion and patch.
  const std::string source = frame("x: 0, y: 0, width: 46, height: 46");
  EXPECT_TRUE(testing::runRule<UIKitTouchTargetSizeRule>(source).empty());
  const auto findings = testing::runRule(type, source);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].description(),
            "'button' has frame size (46x46) below the recommended minimum of 48x48 points. This "
            "may be difficult for users with motor impairments to tap.");
  EXPECT_EQ(findings[0].evidence().summary, "UIButton 46x46 < 48pt minimum");
  EXPECT_EQ(findings[0].fix().suggestion, "Increase button size to at least 48x48 points");
  EXPECT_EQ(findings[0].fix().patch, "button.frame = CGRect(x: 0, y: 0, width: 48, height: 48)");
}

}  // namespace
}  // namespace kestrivane::rules
