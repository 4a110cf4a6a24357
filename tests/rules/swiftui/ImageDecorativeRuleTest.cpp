#include "rules/swiftui/ImageDecorativeRule.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Line, column and severity (major for the in-button variant, minor for the plain one).
using Reported = std::vector<std::tuple<int64_t, int64_t, Severity>>;

Reported summarize(const std::vector<Finding>& findings) {
  Reported reported;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.IMAGE_DECORATIVE");
    reported.emplace_back(finding.location().startLine, finding.location().startColumn,
                          finding.severity());
  }
  return reported;
}

constexpr Severity kPlain = Severity::minor;
constexpr Severity kInButton = Severity::major;

TEST(ImageDecorativeRuleTest, ReportsImagesWithoutLabelOrDecorativeMark) {
  struct Case {
    std::string source;
    Reported expected;
  };
  const std::vector<Case> cases = {
      {"Image(\"x\")", {{1, 1, kPlain}}},
      {"Image(\"x\").accessibilityLabel(\"y\")", {}},
      {"Image(\"x\").accessibilityHidden(true)", {}},
      // Any accessibilityHidden counts as a mark, whatever its argument.
      {"Image(\"x\").accessibilityHidden(false)", {}},
      {"Image(decorative: \"x\")", {}},
      {"VStack { Image(\"x\") }.accessibilityLabel(\"y\")", {}},
      {"VStack { Image(\"x\") }.accessibilityHidden(true)", {}},
      {"TabView { Home().tabItem { Image(systemName: \"house\") } }", {}},
      {"Image(\"x\").resizable().frame(width: 20)", {{1, 1, kPlain}}},
      {"SwiftUI.Image(\"x\")", {}},
      {"Image.init(\"x\")", {}},
      {"VStack {\n  Image(\"a\")\n  Image(\"b\")\n}", {{2, 3, kPlain}, {3, 3, kPlain}}},
      // Inside a button without text the image is the button's only content.
      {"Button { Image(systemName: \"x\") }", {{1, 10, kInButton}}},
      {"Button(action: go, label: { Image(\"x\") })", {{1, 29, kInButton}}},
      {"Button { Image(systemName: \"x\"); Text(\"y\") }", {}},
      {"Button(\"y\") { Image(\"x\") }", {}},
      {"Button(title: \"y\") { Image(\"x\") }", {}},
      {"Button { Label { Text(\"y\") } icon: { Image(\"x\") } }", {}},
      // Judged against the nearest enclosing button only.
      {"Button { Button { Image(\"x\") }; Text(\"y\") }", {{1, 19, kInButton}}},
      {"Button { Text(\"y\"); Button(\"z\") { Image(\"x\") } }", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<ImageDecorativeRule>(c.source)), c.expected) << c.source;
  }
}

TEST(ImageDecorativeRuleTest, PreciseModeLeavesIconsToTheElementTheyDecorate) {
  struct Case {
    std::string source;
    Reported defaultReported;
    Reported preciseReported;
  };
  const std::vector<Case> cases = {
      // A Label's title names it; its icon is decoration.
      {"Label { Text(\"Favorites\") } icon: { Image(systemName: \"star\") }",
       {{1, 37, kPlain}},
       {}},
      {"Label(title: { Text(\"Favorites\") }, icon: { Image(\"star\") })", {{1, 45, kPlain}}, {}},
      {"Label(\"Favorites\", image: \"star\")", {}, {}},
      {"Label { Image(\"a\") } icon: { Image(\"b\") }",
       {{1, 9, kPlain}, {1, 30, kPlain}},
       {{1, 9, kPlain}}},
      // A button or link showing only images is reported once, as the control.
      {"Button(action: close) { Image(systemName: \"xmark\") }", {{1, 25, kInButton}}, {}},
      {"Button { close() } label: { Image(\"x\") }", {{1, 29, kInButton}}, {}},
      {"NavigationLink(destination: S()) { Image(systemName: \"gear\") }", {{1, 36, kPlain}}, {}},
      {"Link(destination: url) { HStack { Image(\"a\"); Image(\"b\") } }",
       {{1, 35, kPlain}, {1, 47, kPlain}},
       {}},
      // Beside a text in a link, as in a button, the image is the row's icon.
      {"NavigationLink(destination: S()) { HStack { Image(\"gear\"); Text(\"Settings\") } }",
       {{1, 45, kPlain}},
       {}},
      // The older `.accessibility(...)` form labels or hides an image as well.
      {"Image(\"x\").accessibility(label: Text(\"Chart\"))", {{1, 1, kPlain}}, {}},
      {"Image(\"x\").accessibility(hidden: true)", {{1, 1, kPlain}}, {}},
      {"Image(\"x\").accessibility(hint: Text(\"Opens\"))", {{1, 1, kPlain}}, {{1, 1, kPlain}}},
      // Still judged: images that are no control's label.
      {"Image(\"x\")", {{1, 1, kPlain}}, {{1, 1, kPlain}}},
      {"NavigationLink { Image(\"large\") } label: { Text(\"Photo\") }",
       {{1, 18, kPlain}},
       {{1, 18, kPlain}}},
      {"Menu { share() } label: { Image(systemName: \"ellipsis\") }",
       {{1, 27, kPlain}},
       {{1, 27, kPlain}}},
      {"Button(\"y\") { Image(\"x\") }", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<ImageDecorativeRule>(c.source)), c.defaultReported)
        << c.source;
    EXPECT_EQ(summarize(testing::runRulePrecise<ImageDecorativeRule>(c.source)), c.preciseReported)
        << c.source;
  }
}

TEST(ImageDecorativeRuleTest, MetadataAndBothFindingVariants) {
  const RuleInfo& info = ImageDecorativeRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.SWIFTUI.IMAGE_DECORATIVE");
  EXPECT_EQ(info.name, "Image Missing Accessibility Configuration");
  EXPECT_EQ(info.description,
            "Image should have an accessibility label or be marked as decorative");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::swiftui);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "1.1.1");

  const Reference reference{
      "Apple Developer - Accessibility Hidden",
      "https://developer.apple.com/documentation/swiftui/view/accessibilityhidden(_:)"};

  const auto plain = testing::runRule<ImageDecorativeRule>(
      "VStack {\n  Image(\"logo\")\n    .resizable()\n}\n", "V.swift");
  ASSERT_EQ(plain.size(), 1u);
  const Finding& p = plain[0];
  EXPECT_EQ(p.title(), "Image missing accessibility configuration");
  EXPECT_EQ(p.description(),
            "This Image should either have an accessibility label describing its content, or be "
            "marked as decorative using .accessibilityHidden(true).");
  EXPECT_EQ(p.severity(), Severity::minor);
  EXPECT_DOUBLE_EQ(p.confidence(), 0.8);
  EXPECT_EQ(p.category(), IssueCategory::semantics);
  EXPECT_EQ(p.platform(), Platform::ios);
  EXPECT_EQ(p.framework(), Framework::swiftui);
  EXPECT_EQ(p.location(), (Location{"V.swift", 2, 3, 2, 16}));
  EXPECT_EQ(p.evidence().summary, "Image without accessibility label or decorative marker");
  EXPECT_EQ(p.evidence().snippets, (std::vector<Snippet>{{"Image(\"logo\")", 2, 2}}));
  EXPECT_EQ(p.fix().suggestion,
            "Add .accessibilityLabel(\"Description\") or .accessibilityHidden(true) for "
            "decorative images");
  EXPECT_EQ(p.fix().patch, ".accessibilityHidden(true)");
  EXPECT_EQ(p.fix().references, std::vector<Reference>{reference});
  EXPECT_EQ(p.fingerprint().size(), 64u);

  const auto inButton =
      testing::runRule<ImageDecorativeRule>("Button {\n  Image(systemName: \"x\")\n}\n");
  ASSERT_EQ(inButton.size(), 1u);
  const Finding& b = inButton[0];
  EXPECT_EQ(b.title(), "Image in Button missing accessibility label");
  EXPECT_EQ(b.description(),
            "This Image is inside a Button and needs an accessibility label to describe the "
            "button's action.");
  EXPECT_EQ(b.severity(), Severity::major);
  EXPECT_DOUBLE_EQ(b.confidence(), 0.95);
  EXPECT_EQ(b.category(), IssueCategory::semantics);
  EXPECT_EQ(b.location(), (Location{"Test.swift", 2, 3, 2, 25}));
  EXPECT_EQ(b.evidence().summary, "Image inside Button without accessibility label");
  EXPECT_EQ(b.evidence().snippets, (std::vector<Snippet>{{"Image(systemName: \"x\")", 2, 2}}));
  EXPECT_EQ(b.fix().suggestion,
            "Add .accessibilityLabel(\"Description\") to describe the button action");
  EXPECT_EQ(b.fix().patch, ".accessibilityLabel(\"TODO: Add description\")");
  EXPECT_EQ(b.fix().references, std::vector<Reference>{reference});
}

}  // namespace
}  // namespace kestrivane::rules
