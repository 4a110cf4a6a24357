#include "rules/swiftui/SwiftUIReduceMotionRule.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Line and column of every finding.
using Reported = std::vector<std::pair<int64_t, int64_t>>;

Reported summarize(const std::vector<Finding>& findings) {
  Reported reported;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.REDUCE_MOTION");
    reported.emplace_back(finding.location().startLine, finding.location().startColumn);
  }
  return reported;
}

const std::string kAnimations =
    "Text(\"x\").animation(.easeIn, value: v)\nwithAnimation { v.toggle() }\n";

TEST(SwiftUIReduceMotionRuleTest, ReportsAnimationCalls) {
  struct Case {
    std::string source;
    Reported expected;
  };
  const std::vector<Case> cases = {
      {kAnimations, {{1, 1}, {2, 1}}},
      {"withAnimation(.spring()) { v.toggle() }", {{1, 1}}},
      {"SwiftUI.withAnimation { v.toggle() }", {{1, 1}}},
      {"VStack {\n  Text(\"x\")\n    .animation(.default)\n}", {{2, 3}}},
      // Nested animations are judged one by one.
      {"withAnimation { view.animation(.default) }", {{1, 1}, {1, 17}}},
      // Two animation modifiers in one chain share a start offset: one finding.
      {"Text(\"x\").animation(.easeIn).animation(.default)", {{1, 1}}},
      // A bare `animation(...)` is some other function.
      {"animation(.default)", {}},
      {"let a = Animation.easeIn", {}},
      {"Text(\"x\").transition(.slide)", {}},
      {"Text(\"x\").matchedGeometryEffect(id: 1, in: ns)", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<SwiftUIReduceMotionRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(SwiftUIReduceMotionRuleTest, AnyMarkerInTheFileSilencesTheRule) {
  const std::vector<std::string> silencing = {
      "struct V: View {\n  @Environment(\\.accessibilityReduceMotion) var reduceMotion\n}\n",
      "// Check AccessibilityInfo one day\n",
      "let s = \"isReduceMotionEnabled\"\n",
      "if UIAccessibility.isReduceMotionEnabled { }\n",
  };
  for (const std::string& marker : silencing) {
    EXPECT_TRUE(testing::runRule<SwiftUIReduceMotionRule>(kAnimations + marker).empty()) << marker;
    EXPECT_TRUE(testing::runRule<SwiftUIReduceMotionRule>(marker + kAnimations).empty()) << marker;
  }
  // The search is case-sensitive.
  EXPECT_EQ(
      testing::runRule<SwiftUIReduceMotionRule>(kAnimations + "// AccessibilityReduceMotion\n")
          .size(),
      2u);
}

TEST(SwiftUIReduceMotionRuleTest, MetadataAndFindingText) {
  const RuleInfo& info = SwiftUIReduceMotionRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.SWIFTUI.REDUCE_MOTION");
  EXPECT_EQ(info.name, "Animation Without Reduce Motion Check");
  EXPECT_EQ(info.description,
            "Animations should respect the user's Reduce Motion accessibility preference");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::motion);
  EXPECT_EQ(info.framework, Framework::swiftui);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "2.3.3");

  const auto findings = testing::runRule<SwiftUIReduceMotionRule>(
      "  Circle()\n    .animation(.easeIn, value: on)\n", "M.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "Animation without reduce motion check");
  EXPECT_EQ(f.description(),
            "This animation may cause discomfort for users with motion sensitivity. Consider "
            "checking AccessibilityInfo.isReduceMotionEnabled.");
  EXPECT_EQ(f.severity(), Severity::minor);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.6);
  EXPECT_EQ(f.category(), IssueCategory::motion);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::swiftui);
  EXPECT_EQ(f.location(), (Location{"M.swift", 1, 3, 2, 35}));
  EXPECT_EQ(f.evidence().summary,
            "Animation without AccessibilityInfo.isReduceMotionEnabled check");
  EXPECT_EQ(f.evidence().snippets,
            (std::vector<Snippet>{{"Circle()\n    .animation(.easeIn, value: on)", 1, 2}}));
  EXPECT_EQ(f.fix().suggestion,
            "Use @Environment(\\.accessibilityReduceMotion) and conditionally apply animations");
  EXPECT_EQ(f.fix().patch, "if !accessibilityReduceMotion { /* animation */ }");
  EXPECT_EQ(f.fix().references,
            (std::vector<Reference>{
                {"Apple Developer - accessibilityReduceMotion",
                 "https://developer.apple.com/documentation/swiftui/environmentvalues/"
                 "accessibilityreducemotion"}}));
  EXPECT_EQ(f.fingerprint().size(), 64u);

  const std::string body(200, 'b');
  const auto longCall =
      testing::runRule<SwiftUIReduceMotionRule>("withAnimation { " + body + "() }");
  ASSERT_EQ(longCall.size(), 1u);
  EXPECT_EQ(longCall[0].evidence().snippets.at(0).code,
            ("withAnimation { " + body).substr(0, 150) + "...");
}

}  // namespace
}  // namespace kestrivane::rules
