#include "rules/uikit/HiddenButAccessibleRule.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Line, column, view name and whether the "isAccessibilityElement" wording was chosen.
using Reported = std::vector<std::tuple<int64_t, int64_t, std::string, bool>>;

Reported summarize(const std::vector<Finding>& findings) {
  Reported reported;
  for (const Finding& f : findings) {
    EXPECT_EQ(f.id(), "A11Y.UIKIT.HIDDEN_BUT_ACCESSIBLE");
    EXPECT_EQ(f.location().endLine, f.location().startLine);
    EXPECT_EQ(f.location().endColumn, f.location().startColumn + 10);
    const std::string& patch = *f.fix().patch;
    reported.emplace_back(
        f.location().startLine, f.location().startColumn, patch.substr(0, patch.find('.')),
        f.description().find("isAccessibilityElement is set to true") != std::string::npos);
  }
  return reported;
}

constexpr bool kElementWording = true;
constexpr bool kHiddenWording = false;

TEST(HiddenButAccessibleRuleTest, ReportsHiddenViewsStillExposed) {
  struct Case {
    std::string source;
    Reported expected;
  };
  const std::string hide = "badge.isHidden = true\n";
  const std::vector<Case> cases = {
      {hide, {}},
      {hide + "badge.isAccessibilityElement = true", {{1, 1, "badge", kElementWording}}},
      {"badge.isAccessibilityElement = true\n" + hide, {{2, 1, "badge", kElementWording}}},
      {hide + "badge.isAccessibilityElement = false", {}},
      {hide + "badge.accessibilityElementsHidden = false", {{1, 1, "badge", kHiddenWording}}},
      {hide + "badge.accessibilityElementsHidden = true", {}},
      {hide + "badge.accessibilityElementsHidden = true\nbadge.isAccessibilityElement = true",
       {{1, 1, "badge", kElementWording}}},
      // A value that is not the literal true counts as false.
      {hide + "badge.accessibilityElementsHidden = shouldHide", {{1, 1, "badge", kHiddenWording}}},
      {hide + "badge.isAccessibilityElement = isOn", {}},
      // The last assignment of each property wins.
      {hide + "badge.isAccessibilityElement = true\nbadge.isAccessibilityElement = false", {}},
      {hide + "badge.accessibilityElementsHidden = false\nbadge.accessibilityElementsHidden = true",
       {}},
      {"self.badge.isHidden = true\nbadge.isAccessibilityElement = true",
       {{1, 1, "badge", kElementWording}}},
      {"cell.badge.isHidden = true\nbadge.isAccessibilityElement = true", {}},
      {"badge?.isHidden = true\nbadge.isAccessibilityElement = true", {}},
      {"badge.isHidden = !visible\nbadge.isAccessibilityElement = true", {}},
      {"badge.isHidden = visible\nbadge.isAccessibilityElement = true", {}},
      // Showing the view again does not undo the recorded hiding.
      {hide + "badge.isHidden = false\nbadge.isAccessibilityElement = true",
       {{1, 1, "badge", kElementWording}}},
      // Hidden twice: one finding, on the later assignment.
      {hide + "  badge.isHidden = true\nbadge.isAccessibilityElement = true",
       {{2, 3, "badge", kElementWording}}},
      {"badge.isHidden = true && x\nbadge.isAccessibilityElement = true", {}},
      {"func f() {\n  zeta.isHidden = true\n  alpha.isHidden = true\n  "
       "alpha.isAccessibilityElement "
       "= true\n  zeta.accessibilityElementsHidden = false\n}",
       {{2, 3, "zeta", kHiddenWording}, {3, 3, "alpha", kElementWording}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<HiddenButAccessibleRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(HiddenButAccessibleRuleTest, PreciseModeJudgesFadedViewsInsteadOfHiddenOnes) {
  struct Case {
    std::string source;
    Reported defaultReported;
    Reported preciseReported;
  };
  const std::string element = "badge.isAccessibilityElement = true";
  const std::vector<Case> cases = {
      // `isHidden = true` already takes the view out of VoiceOver's reach.
      {"badge.isHidden = true\n" + element, {{1, 1, "badge", kElementWording}}, {}},
      {"badge.isHidden = true\nbadge.accessibilityElementsHidden = false",
       {{1, 1, "badge", kHiddenWording}},
       {}},
      // A view faded out to alpha 0 is still reachable.
      {"badge.alpha = 0\n" + element, {}, {{1, 1, "badge", kElementWording}}},
      {"badge.alpha = 0.0\n" + element, {}, {{1, 1, "badge", kElementWording}}},
      {"  self.badge.alpha = .zero\n" + element, {}, {{1, 3, "badge", kElementWording}}},
      {"badge.alpha = 0\nbadge.accessibilityElementsHidden = false",
       {},
       {{1, 1, "badge", kHiddenWording}}},
      {"UIView.animate(withDuration: 0.3) {\n  self.toast.alpha = 0\n}\n"
       "toast.isAccessibilityElement = true",
       {},
       {{2, 3, "toast", kElementWording}}},
      // Not faded out, or not exposed.
      {"badge.alpha = 0", {}, {}},
      {"badge.alpha = 0.5\n" + element, {}, {}},
      {"badge.alpha = fade\n" + element, {}, {}},
      {"badge.alpha = 0\nbadge.isAccessibilityElement = false", {}, {}},
      // Code that also hides the view, or takes it out of VoiceOver elsewhere, manages it.
      {"badge.alpha = 0\n" + element + "\nbadge.isHidden = true",
       {{3, 1, "badge", kElementWording}},
       {}},
      {"func hide() {\n  badge.alpha = 0\n  badge.isAccessibilityElement = false\n}\n"
       "func show() {\n  badge.alpha = 1\n  badge.isAccessibilityElement = true\n}",
       {},
       {}},
      {"func hide() {\n  badge.alpha = 0\n  badge.accessibilityElementsHidden = true\n}\n" +
           element,
       {},
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<HiddenButAccessibleRule>(c.source)), c.defaultReported)
        << c.source;
    EXPECT_EQ(summarize(testing::runRulePrecise<HiddenButAccessibleRule>(c.source)),
              c.preciseReported)
        << c.source;
  }

  const auto faded =
      testing::runRulePrecise<HiddenButAccessibleRule>("badge.alpha = 0\n" + element);
  ASSERT_EQ(faded.size(), 1u);
  EXPECT_EQ(faded[0].title(), "Hidden view still accessible");
  EXPECT_EQ(faded[0].evidence().summary, "alpha = 0 but accessibility not properly configured");
  EXPECT_EQ(faded[0].evidence().snippets, (std::vector<Snippet>{{"badge.alpha = 0", 1, 1}}));
  EXPECT_EQ(faded[0].fix().suggestion,
            "Set badge.isAccessibilityElement = false when hiding the view");
}

TEST(HiddenButAccessibleRuleTest, MetadataAndBothWordings) {
  const RuleInfo& info = HiddenButAccessibleRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.UIKIT.HIDDEN_BUT_ACCESSIBLE");
  EXPECT_EQ(info.name, "Hidden View Still Accessible");
  EXPECT_EQ(info.description, "View is hidden but still exposed to accessibility");
  EXPECT_EQ(info.severity, Severity::major);
  EXPECT_EQ(info.category, IssueCategory::focus);
  EXPECT_EQ(info.framework, Framework::uikit);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 2u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "4.1.2");
  EXPECT_EQ(info.wcagReferences[1]->criterion, "1.3.1");

  const std::vector<Reference> references{
      {"Apple Developer - accessibilityElementsHidden",
       "https://developer.apple.com/documentation/objectivec/nsobject/"
       "1615080-accessibilityelementshidden"}};

  const auto element = testing::runRule<HiddenButAccessibleRule>(
      "func hide() {\n    self.badge.isHidden = true\n    badge.isAccessibilityElement = true\n}",
      "V.swift");
  ASSERT_EQ(element.size(), 1u);
  const Finding& e = element[0];
  EXPECT_EQ(e.title(), "Hidden view still accessible");
  EXPECT_EQ(e.description(),
            "View 'badge' is hidden but isAccessibilityElement is set to true. This creates "
            "confusing VoiceOver behavior.");
  EXPECT_EQ(e.severity(), Severity::major);
  EXPECT_DOUBLE_EQ(e.confidence(), 0.8);
  EXPECT_EQ(e.category(), IssueCategory::focus);
  EXPECT_EQ(e.platform(), Platform::ios);
  EXPECT_EQ(e.framework(), Framework::uikit);
  EXPECT_EQ(e.location(), (Location{"V.swift", 2, 5, 2, 15}));
  EXPECT_EQ(e.evidence().summary, "isHidden = true but accessibility not properly configured");
  EXPECT_EQ(e.evidence().snippets, (std::vector<Snippet>{{"self.badge.isHidden = true", 2, 2}}));
  EXPECT_EQ(e.fix().suggestion, "Set badge.isAccessibilityElement = false when hiding the view");
  EXPECT_EQ(e.fix().patch, "badge.accessibilityElementsHidden = true");
  EXPECT_EQ(e.fix().references, references);
  EXPECT_EQ(e.fingerprint().size(), 64u);

  const auto hidden = testing::runRule<HiddenButAccessibleRule>(
      "badge.isHidden = true\nbadge.accessibilityElementsHidden = false\n");
  ASSERT_EQ(hidden.size(), 1u);
  const Finding& h = hidden[0];
  EXPECT_EQ(h.description(),
            "View 'badge' is hidden but accessibilityElementsHidden is false. Hidden views "
            "should also hide their accessibility elements.");
  EXPECT_EQ(h.fix().suggestion,
            "Set badge.accessibilityElementsHidden = true when hiding the view");
  EXPECT_EQ(h.fix().patch, "badge.accessibilityElementsHidden = true");
  EXPECT_EQ(h.fix().references, references);
}

}  // namespace
}  // namespace kestrivane::rules
