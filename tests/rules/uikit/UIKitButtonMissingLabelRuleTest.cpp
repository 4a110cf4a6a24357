#include "rules/uikit/UIKitButtonMissingLabelRule.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Line, column, button name (read from the patch) and snippet of each finding.
using Reported = std::vector<std::tuple<int64_t, int64_t, std::string, std::string>>;

Reported summarize(const std::vector<Finding>& findings) {
  Reported reported;
  for (const Finding& f : findings) {
    EXPECT_EQ(f.id(), "A11Y.UIKIT.BUTTON_MISSING_LABEL");
    EXPECT_EQ(f.location().endLine, f.location().startLine);
    EXPECT_EQ(f.location().endColumn, f.location().startColumn + 10);
    const std::string& patch = *f.fix().patch;
    reported.emplace_back(f.location().startLine, f.location().startColumn,
                          patch.substr(0, patch.find('.')), f.evidence().snippets.at(0).code);
  }
  return reported;
}

const std::string kDeclared = "let closeButton = UIButton(type: .system)\n";

TEST(UIKitButtonMissingLabelRuleTest, ReportsButtonsWithEmptyTitleAndNoLabel) {
  struct Case {
    std::string source;
    Reported expected;
  };
  const std::string setEmpty = "closeButton.setTitle(\"\", for: .normal)";
  const std::vector<Case> cases = {
      {kDeclared + setEmpty, {{2, 1, "closeButton", setEmpty}}},
      // A label anywhere in the file, before or after, silences the button.
      {kDeclared + setEmpty + "\ncloseButton.accessibilityLabel = \"Close\"", {}},
      {"closeButton.accessibilityLabel = \"Close\"\n" + kDeclared + setEmpty, {}},
      {kDeclared + "self.closeButton.accessibilityLabel = \"Close\"\n" + setEmpty, {}},
      // Empty or nil labels are no labels.
      {kDeclared + setEmpty + "\ncloseButton.accessibilityLabel = \"\"",
       {{2, 1, "closeButton", setEmpty}}},
      {kDeclared + setEmpty + "\ncloseButton.accessibilityLabel = nil",
       {{2, 1, "closeButton", setEmpty}}},
      {"class C {\n  var button: UIButton!\n  func f() {\n    button.setTitle(nil, for: .normal)\n "
       " "
       "}\n}",
       {{4, 5, "button", "button.setTitle(nil, for: .normal)"}}},
      {"let b: UIButton? = nil\nb.setTitle(\"\", for: .normal)",
       {{2, 1, "b", "b.setTitle(\"\", for: .normal)"}}},
      {"let b = UIButton.init(type: .custom)\nb.setTitle(#\"\"#, for: .normal)",
       {{2, 1, "b", "b.setTitle(#\"\"#, for: .normal)"}}},
      {"let b = UIButton.systemButton(with: img, target: nil, action: nil)\n"
       "self.b.setTitle(\"\", for: .normal)",
       {{2, 1, "b", "self.b.setTitle(\"\", for: .normal)"}}},
      {kDeclared + "view.closeButton.setTitle(\"\", for: .normal)", {}},
      {kDeclared + "closeButton?.setTitle(\"\", for: .normal)", {}},
      // Title assignments are located on the declaration.
      {kDeclared + "closeButton.titleLabel = nil", {{1, 1, "closeButton", "UIButton declaration"}}},
      {kDeclared + "closeButton.currentTitle = \"\"",
       {{1, 1, "closeButton", "UIButton declaration"}}},
      {kDeclared + "closeButton.titleLabel?.text = \"\"", {}},
      {kDeclared + "closeButton.titleLabel = label", {}},
      // Only what follows the declaration counts.
      {setEmpty + "\n" + kDeclared, {}},
      {"let b = makeButton()\nb.setTitle(\"\", for: .normal)", {}},
      {"let b: UIBarButtonItem = x\nb.setTitle(\"\", for: .normal)", {}},
      {kDeclared + "closeButton.setTitle(\"Close\", for: .normal)", {}},
      {kDeclared + "closeButton.setTitle(title, for: .normal)", {}},
      {kDeclared + "closeButton.setTitle(\" \", for: .normal)", {}},
      {kDeclared + "closeButton.setTitle(\"\\(x)\", for: .normal)", {}},
      {kDeclared + "closeButton.setTitle(for: .normal, \"\")", {}},
      // The later call is the one quoted.
      {kDeclared + setEmpty + "\n  closeButton.setTitle(nil, for: .selected)",
       {{3, 3, "closeButton", "closeButton.setTitle(nil, for: .selected)"}}},
      // A name declared twice is one button.
      {"class A {\n  let b = UIButton()\n}\nclass B {\n  @IBOutlet weak var b: UIButton!\n  "
       "func f() { b.setTitle(\"\", for: .normal) }\n}",
       {{6, 14, "b", "b.setTitle(\"\", for: .normal)"}}},
      // Several buttons come out in source order.
      {"let z = UIButton()\nlet a = UIButton()\nz.titleLabel = nil\na.setTitle(nil, for: .normal)",
       {{1, 1, "z", "UIButton declaration"}, {4, 1, "a", "a.setTitle(nil, for: .normal)"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<UIKitButtonMissingLabelRule>(c.source)), c.expected)
        << c.source;
  }
}

// Precise mode: a title the file clears and sets again names the button.
TEST(UIKitButtonMissingLabelRuleTest, PreciseModeLeavesTitlesClearedAndSetAgain) {
  const std::string reset =
      "class Empty {\n  @IBOutlet var action: UIButton! {\n"
      "    didSet { action.setTitle(nil, for: .normal); action.isHidden = true }\n  }\n";
  const std::vector<std::pair<std::string, size_t>> cases = {
      {reset + "  func configure(_ title: String) { action.setTitle(title, for: .normal) }\n}\n",
       0},
      {reset + "}\n", 1},
      // Another button's title is not this one's.
      {reset + "  let other = UIButton()\n  func f() { other.setTitle(\"Go\", for: .normal) }\n}\n",
       1},
  };
  for (const auto& [source, preciseCount] : cases) {
    SCOPED_TRACE(source);
    EXPECT_EQ(testing::runRule<UIKitButtonMissingLabelRule>(source).size(), 1u);
    EXPECT_EQ(testing::runRulePrecise<UIKitButtonMissingLabelRule>(source).size(), preciseCount);
  }
}

TEST(UIKitButtonMissingLabelRuleTest, OutletDeclarationIsLocatedAtItsAttribute) {
  const auto findings = testing::runRule<UIKitButtonMissingLabelRule>(
      "class VC: UIViewController {\n"
      "    @IBOutlet weak var closeButton: UIButton!\n"
      "    func viewDidLoad() { self.closeButton.titleLabel = nil }\n"
      "}\n");
  EXPECT_EQ(summarize(findings), (Reported{{2, 5, "closeButton", "UIButton declaration"}}));
}

TEST(UIKitButtonMissingLabelRuleTest, LongCallIsCutInTheSnippet) {
  const std::string call = "b.setTitle(\"\", for: .normal /*" + std::string(200, 'x') + "*/)";
  const auto findings =
      testing::runRule<UIKitButtonMissingLabelRule>("let b = UIButton()\n" + call);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].evidence().snippets[0].code, call.substr(0, 200) + "...");
}

TEST(UIKitButtonMissingLabelRuleTest, MetadataAndFindingFields) {
  const RuleInfo& info = UIKitButtonMissingLabelRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.UIKIT.BUTTON_MISSING_LABEL");
  EXPECT_EQ(info.name, "UIButton Missing Accessibility Label");
  EXPECT_EQ(info.description, "UIButton with empty or no title requires an accessibility label");
  EXPECT_EQ(info.severity, Severity::major);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::uikit);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 2u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "4.1.2");
  EXPECT_EQ(info.wcagReferences[1]->criterion, "1.1.1");

  const auto findings = testing::runRule<UIKitButtonMissingLabelRule>(
      kDeclared + "    closeButton.setTitle(\"\", for: .normal)\n", "Sources/VC.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "UIButton missing accessibility label");
  EXPECT_EQ(f.description(),
            "UIButton 'closeButton' has an empty or nil title but no accessibilityLabel is set. "
            "VoiceOver users won't know what this button does.");
  EXPECT_EQ(f.severity(), Severity::major);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.85);
  EXPECT_EQ(f.category(), IssueCategory::semantics);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::uikit);
  EXPECT_EQ(f.location(), (Location{"Sources/VC.swift", 2, 5, 2, 15}));
  EXPECT_EQ(f.evidence().summary, "UIButton with empty title and no accessibilityLabel");
  EXPECT_EQ(f.evidence().snippets,
            (std::vector<Snippet>{{"closeButton.setTitle(\"\", for: .normal)", 2, 2}}));
  EXPECT_EQ(f.fix().suggestion,
            "Set accessibilityLabel on the button: closeButton.accessibilityLabel = "
            "\"Description\"");
  EXPECT_EQ(f.fix().patch, "closeButton.accessibilityLabel = \"TODO: Add description\"");
  EXPECT_EQ(f.fix().references,
            (std::vector<Reference>{{"Apple Developer - accessibilityLabel",
                                     "https://developer.apple.com/documentation/uikit/"
                                     "uiaccessibilityelement/1619577-accessibilitylabel"}}));
  EXPECT_EQ(f.fingerprint().size(), 64u);
}

}  // namespace
}  // namespace kestrivane::rules
