#include "rules/swiftui/SwiftUIScreenTitleRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/Fingerprint.h"
#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

using testing::runRule;

struct Expected {
  int64_t line;
  int64_t column;
  std::string container;
};

struct Case {
  std::string name;
  std::string source;
  std::vector<Expected> expected;
};

TEST(SwiftUIScreenTitleRuleTest, ReportsContainersWithoutTitleInTheirContent) {
  const std::vector<Case> cases = {
      {"untitled stack", "NavigationStack { List { } }", {{1, 1, "NavigationStack"}}},
      {"title on content", "NavigationStack { List { }.navigationTitle(\"Inbox\") }", {}},
      {"title deep inside",
       "NavigationView {\n  VStack {\n    Text(\"x\").navigationTitle(\"y\")\n  }\n}",
       {}},
      {"title outside the container is an ancestor, not content",
       "var body: some View {\n  NavigationStack { List { } }.navigationTitle(\"Inbox\")\n}",
       {{2, 3, "NavigationStack"}}},
      {"navigationBarTitle does not count",
       "NavigationView {\n  Text(\"x\").navigationBarTitle(\"x\")\n}",
       {{1, 1, "NavigationView"}}},
      {"split view titled in sidebar only",
       "NavigationSplitView {\n  List { }.navigationTitle(\"Mail\")\n} detail: {\n  Text(\"d\")\n}",
       {}},
      {"split view without title",
       "NavigationSplitView {\n  List { }\n} detail: {\n  Text(\"d\")\n}",
       {{1, 1, "NavigationSplitView"}}},
      {"untitled outer around titled inner",
       "NavigationView {\n  NavigationStack { Text(\"a\").navigationTitle(\"A\") }\n}",
       {}},
      {"untitled inner inside titled outer",
       "NavigationView {\n  VStack {\n    Text(\"a\").navigationTitle(\"A\")\n    "
       "NavigationStack { Text(\"b\") }\n  }\n}",
       {{4, 5, "NavigationStack"}}},
      {"qualified name is not examined", "SwiftUI.NavigationStack { List { } }", {}},
      {"title as argument of a container call",
       "NavigationStack(path: $path) { Text(\"a\") }\n"
       "NavigationStack(root: { Text(\"b\").navigationTitle(\"B\") })",
       {{1, 1, "NavigationStack"}}},
      {"other call names", "NavigationLink { Text(\"a\") }\nNavigation { Text(\"b\") }", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Finding> findings = runRule<SwiftUIScreenTitleRule>(c.source);
    ASSERT_EQ(findings.size(), c.expected.size());
    for (size_t i = 0; i < findings.size(); ++i) {
      const Finding& finding = findings[i];
      const Expected& expected = c.expected[i];
      EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.SCREEN_TITLE");
      EXPECT_EQ(finding.location().startLine, expected.line);
      EXPECT_EQ(finding.location().startColumn, expected.column);
      EXPECT_EQ(finding.description(),
                expected.container +
                    " should have a .navigationTitle() modifier so VoiceOver users can "
                    "identify the current screen.");
      EXPECT_EQ(finding.evidence().summary, expected.container + " without .navigationTitle()");
    }
  }
}

TEST(SwiftUIScreenTitleRuleTest, FindingCarriesEveryField) {
  const std::string source =
      "struct Home: View {\n"
      "  var body: some View {\n"
      "    NavigationStack {\n"
      "      List { }\n"
      "    }\n"
      "  }\n"
      "}\n";
  std::vector<Finding> findings = runRule<SwiftUIScreenTitleRule>(source, "App/Home.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "Navigation container missing title");
  EXPECT_EQ(f.severity(), Severity::minor);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.7);
  EXPECT_EQ(f.category(), IssueCategory::navigation);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::swiftui);
  EXPECT_EQ(f.location(), (Location{"App/Home.swift", 3, 5, 5, 6}));
  ASSERT_EQ(f.evidence().snippets.size(), 1u);
  EXPECT_EQ(f.evidence().snippets[0], (Snippet{"NavigationStack {\n      List { }\n    }", 3, 5}));
  EXPECT_EQ(f.fix().suggestion,
            "Add .navigationTitle(\"Screen Name\") to the content inside the navigation container");
  EXPECT_EQ(f.fix().patch, ".navigationTitle(\"TODO: Add title\")");
  EXPECT_EQ(
      f.fix().references,
      (std::vector<Reference>{
          {"Apple Developer - navigationTitle",
           "https://developer.apple.com/documentation/swiftui/view/navigationtitle(_:)-avgj"}}));
  EXPECT_EQ(f.fingerprint(), Fingerprint::generate("A11Y.SWIFTUI.SCREEN_TITLE", "App/Home.swift", 3,
                                                   5, "Navigation container missing title"));
}

TEST(SwiftUIScreenTitleRuleTest, SnippetIsCutAt150Characters) {
  std::string filler(200, 'x');
  std::vector<Finding> findings =
      runRule<SwiftUIScreenTitleRule>("NavigationStack { Text(\"" + filler + "\") }");
  ASSERT_EQ(findings.size(), 1u);
  std::string code = findings[0].evidence().snippets[0].code;
  EXPECT_EQ(code, ("NavigationStack { Text(\"" + filler).substr(0, 150) + "...");
}

TEST(SwiftUIScreenTitleRuleTest, Metadata) {
  const RuleInfo& info = SwiftUIScreenTitleRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.SWIFTUI.SCREEN_TITLE");
  EXPECT_EQ(info.name, "Screen Missing Navigation Title");
  EXPECT_EQ(info.description,
            "Navigation views should have a title for VoiceOver users to identify the screen");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::navigation);
  EXPECT_EQ(info.framework, Framework::swiftui);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "2.4.2");
}

}  // namespace
}  // namespace kestrivane::rules
