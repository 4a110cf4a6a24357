#include "rules/swiftui/SwiftUIOrientationLockRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/Fingerprint.h"
#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

using testing::runRule;

std::string descriptionFor(const std::string& word) {
  return "Setting " + word +
         " orientation may prevent users from accessing content in their preferred "
         "orientation. Some users need landscape mode for mounted devices.";
}

struct Expected {
  int64_t line;
  std::string word;
};

struct Case {
  std::string name;
  std::string source;
  std::vector<Expected> expected;
};

const std::string kMaskAndLandscape =
    "import UIKit\n"
    "\n"
    "final class AppDelegate: NSObject, UIApplicationDelegate {\n"
    "  func application(_ application: UIApplication,\n"
    "                   supportedInterfaceOrientationsFor window: UIWindow?)\n"
    "      -> UIInterfaceOrientationMask {\n"
    "    lockedMask\n"
    "  }\n"
    "  var lockedMask: UIInterfaceOrientationMask {\n"
    "    UIDevice.current.userInterfaceIdiom == .pad ? supportedInterfaceOrientations : mask\n"
    "  }\n"
    "  let mask: UIInterfaceOrientationMask = .landscapeLeft\n"
    "}\n";

TEST(SwiftUIOrientationLockRuleTest, OneFindingPerPatternAtItsFirstLine) {
  const std::vector<Case> cases = {
      {"preview orientation",
       "#Preview {\n  ContentView()\n    .previewInterfaceOrientation(.portrait)\n}\n",
       {{3, "orientation"}}},
      // "supportedInterfaceOrientationsFor" on line 5 is the first line holding entry 1.
      {"mask and landscape in table order",
       kMaskAndLandscape,
       {{5, "UIInterfaceOrientationMask"}, {12, "orientation"}}},
      {"only the first matching line",
       "let a = 1\nlet b = 2\nlet c = 3\nlet d = 4\nlet x = .portrait\nlet y = 5\nlet z = "
       "6\nlet w = 7\nlet v = .portrait\n",
       {{5, "orientation"}}},
      {"presentation",
       "override var preferredInterfaceOrientationForPresentation: UIInterfaceOrientation {\n"
       "  .landscapeRight\n}\n",
       {{2, "orientation"}, {1, "presentation"}}},
      {"exempted by .all in a modifier",
       "let x = .portrait\nColor.red.edgesIgnoringSafeArea(.all)\n",
       {}},
      {"exempted by .allCases", "let x = .portrait\nlet n = Color.allCases.count\n", {}},
      {"exempted by .all in a comment", "// supports .allButUpsideDown\nlet x = .portrait\n", {}},
      {"no pattern", "struct A: View { var body: some View { Text(\"a\") } }\n", {}},
      {"case-sensitive", "let x = .Portrait\nlet y = supportedinterfaceorientations\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Finding> findings = runRule<SwiftUIOrientationLockRule>(c.source);
    ASSERT_EQ(findings.size(), c.expected.size());
    for (size_t i = 0; i < findings.size(); ++i) {
      EXPECT_EQ(findings[i].id(), "A11Y.SWIFTUI.ORIENTATION_LOCK");
      EXPECT_EQ(findings[i].location().startLine, c.expected[i].line);
      EXPECT_EQ(findings[i].location().startColumn, 1);
      EXPECT_EQ(findings[i].description(), descriptionFor(c.expected[i].word));
    }
  }
}

TEST(SwiftUIOrientationLockRuleTest, FindingCarriesEveryField) {
  const std::string source =
      "struct Lock {\n"
      "  func mask() -> UIInterfaceOrientationMask {\n"
      "  \t     return .portrait  \n"
      "  }\n"
      "}\n";
  std::vector<Finding> findings = runRule<SwiftUIOrientationLockRule>(source, "A/B.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "Orientation restriction detected");
  EXPECT_EQ(f.severity(), Severity::minor);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.6);
  EXPECT_EQ(f.category(), IssueCategory::semantics);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::swiftui);
  // The end column is the untrimmed line's length; the snippet drops spaces and tabs.
  EXPECT_EQ(f.location(), (Location{"A/B.swift", 3, 1, 3, 26}));
  EXPECT_EQ(f.evidence().summary, "Orientation restriction pattern found");
  EXPECT_EQ(f.evidence().snippets, (std::vector<Snippet>{{"return .portrait", 3, 3}}));
  EXPECT_EQ(f.fix().suggestion, "Support both portrait and landscape orientations when possible");
  EXPECT_EQ(f.fix().patch, std::nullopt);
  EXPECT_EQ(
      f.fix().references,
      (std::vector<Reference>{{"WCAG 1.3.4 - Orientation",
                               "https://www.w3.org/WAI/WCAG21/Understanding/orientation.html"}}));
  EXPECT_EQ(f.fingerprint(), Fingerprint::generate("A11Y.SWIFTUI.ORIENTATION_LOCK", "A/B.swift", 3,
                                                   1, "Orientation restriction detected"));
}

TEST(SwiftUIOrientationLockRuleTest, LinesFollowTheContextSplitAndAreQuotedWhole) {
  // A CR LF pair counts as two separators, so `.portrait` sits on line 3.
  std::string longTail(300, 'y');
  std::vector<Finding> findings =
      runRule<SwiftUIOrientationLockRule>("let a = 1\r\nlet é = .portrait // " + longTail);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].location().startLine, 3);
  std::string line = "let é = .portrait // " + longTail;
  // End column counts characters, not bytes ("é" is two bytes).
  EXPECT_EQ(findings[0].location().endColumn, static_cast<int64_t>(line.size()) - 1);
  EXPECT_EQ(findings[0].evidence().snippets[0].code, line);
}

TEST(SwiftUIOrientationLockRuleTest, Metadata) {
  const RuleInfo& info = SwiftUIOrientationLockRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.SWIFTUI.ORIENTATION_LOCK");
  EXPECT_EQ(info.name, "Orientation Lock Detected");
  EXPECT_EQ(info.description,
            "Content should be accessible in both portrait and landscape orientations");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::swiftui);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "1.3.4");
}

}  // namespace
}  // namespace kestrivane::rules
