/*
 * Tests a SwiftUI rule that reports a literal accessibilityLabel which does not contain, ignoring
 * case, the visible literal text of the view it labels. reportedBy parses the label and the
 * visible text out of each finding's description, then checks that the summary and the patch
 * repeat the visible text. Table cases show which texts are collected along a modifier chain and
 * which calls are ignored. Other tests pin metadata and finding fields, the 150-character snippet
 * cut at and just past its boundary, and how precise mode drops texts that have nothing to speak
 * or that look like localization keys.
 */
#include "rules/swiftui/SwiftUILabelInNameRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Position and the two texts that vary per finding.
struct Reported {
  int64_t line;
  int64_t column;
  // Text taken from the labelled view's first literal argument.
  std::string visible;
  // The accessibilityLabel literal exactly as written, interpolation markers included.
  std::string label;
  bool operator==(const Reported&) const = default;
};

// Runs the rule on source as Test.swift in the given mode and maps each finding to a Reported. A
// description that doesn't match the template becomes a test failure and is left out of the
// result.
std::vector<Reported> reportedBy(const std::string& source, AnalysisMode mode = {}) {
  std::vector<Reported> reported;
  for (const Finding& finding :
       testing::runRule(RuleType::of<SwiftUILabelInNameRule>(), source, "Test.swift", mode)) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.LABEL_IN_NAME");
    // Recover the texts from the description so a wrong text shows up as a mismatch.
    const std::string& d = finding.description();
    const std::string labelPrefix = "The accessibilityLabel '";
    const std::string middle = "' doesn't contain the visible text '";
    const std::string suffix = "'. Voice Control users may not be able to activate this element.";
    // The first occurrence is used, so the label part must not contain the middle text, while the
    // visible text after it may.
    size_t middleAt = d.find(middle);
    if (!d.starts_with(labelPrefix) || middleAt == std::string::npos || !d.ends_with(suffix)) {
      ADD_FAILURE() << "unexpected description: " << d;
      continue;
    }
    // Example: "The accessibilityLabel 'Store document' doesn't contain the visible text 'Save'.
    // ..." gives label "Store document", the text between the prefix and middle, and visible
    // "Save", the text between middle and the suffix.
    std::string label = d.substr(labelPrefix.size(), middleAt - labelPrefix.size());
    size_t visibleAt = middleAt + middle.size();
    std::string visible = d.substr(visibleAt, d.size() - suffix.size() - visibleAt);
    EXPECT_EQ(finding.evidence().summary,
              "Visible text '" + visible + "' not in accessibility label");
    // The patch proposes the visible text itself as the new label, so the label would contain it
    // by construction.
    EXPECT_EQ(finding.fix().patch, ".accessibilityLabel(\"" + visible + "\")");
    reported.push_back(
        {finding.location().startLine, finding.location().startColumn, visible, label});
  }
  return reported;
}

// Cases cover case-insensitive containment and how the visible text is found. "Straße" against
// "STRASSE" is reported because lower-casing "STRASSE" gives "strasse", which does not contain
// "straße". A non-literal or empty visible text, a label given as a variable or as Text(...), and
// the qualified SwiftUI.Text produce no finding.
TEST(SwiftUILabelInNameRuleTest, ComparesLiteralLabelWithVisibleTextOfTheLabelledView) {
  struct Case {
    std::string source;
    std::vector<Reported> expected;
  };
  const std::vector<Case> cases = {
      {"Button(\"Save\") { save() }.accessibilityLabel(\"Store document\")",
       {{1, 1, "Save", "Store document"}}},
      // Containment ignores letter case, with full Unicode lower-casing.
      {"Button(\"Save\") { }.accessibilityLabel(\"Save document\")", {}},
      {"Button(\"Save\") { }.accessibilityLabel(\"SAVE now\")", {}},
      {"Text(\"ÉCOLE\").accessibilityLabel(\"école primaire\")", {}},
      {"Text(\"Straße\").accessibilityLabel(\"STRASSE\")", {{1, 1, "Straße", "STRASSE"}}},
      // The visible text is found through the modifier chain.
      {"Text(\"Hello\").font(.title).accessibilityLabel(\"Greeting\")",
       {{1, 1, "Hello", "Greeting"}}},
      {"Button(title: \"Go\") { }.accessibilityLabel(\"Start\")", {{1, 1, "Go", "Start"}}},
      // Text inside a closure or an argument is not collected.
      {"Button { Text(\"Save\") }.accessibilityLabel(\"Store\")", {}},
      {"Button(action: save, label: { Text(\"Save\") }).accessibilityLabel(\"Store\")", {}},
      {"Label(\"Save\", systemImage: \"s\").accessibilityLabel(\"Store\")", {}},
      {"SwiftUI.Text(\"Hello\").accessibilityLabel(\"Greeting\")", {}},
      // Only literal labels are compared.
      {"Text(\"Hello\").accessibilityLabel(labelText)", {}},
      {"Text(\"Hello\").accessibilityLabel(Text(\"Greeting\"))", {}},
      {"Text(title).accessibilityLabel(\"Greeting\")", {}},
      {"Text(\"\").accessibilityLabel(\"Greeting\")", {}},
      // An interpolation is compared as written.
      {"Text(\"Hi\").accessibilityLabel(\"Hi \\(name)\")", {}},
      {"Text(\"Hi\").accessibilityLabel(\"Bye \\(name)\")", {{1, 1, "Hi", "Bye \\(name)"}}},
      // A label on a view nested in an argument is judged on its own, at its own place.
      {"VStack {\n    Text(\"Hello\")\n        .accessibilityLabel(\"Greeting\")\n}",
       {{2, 5, "Hello", "Greeting"}}},
      // Two labels on one chain start at the same offset: the outer one is reported once.
      {"Text(\"Hello\").accessibilityLabel(\"Greeting\").accessibilityLabel(\"Salut\")",
       {{1, 1, "Hello", "Salut"}}},
  };
  // The source in the message identifies the failing case.
  for (const Case& c : cases) {
    EXPECT_EQ(reportedBy(c.source), c.expected) << c.source;
  }
}

// Pins the static rule info, then every field of one finding whose label sits on the line after
// its Button.
TEST(SwiftUILabelInNameRuleTest, MetadataAndFindingFields) {
  const RuleInfo& info = SwiftUILabelInNameRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.SWIFTUI.LABEL_IN_NAME");
  EXPECT_EQ(info.name, "Label Not in Accessible Name");
  EXPECT_EQ(info.description,
            "Accessible name should include the visible text for voice control users");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::swiftui);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "2.5.3");

  const std::string source =
      "var body: some View {\n"
      "  // save\n"
      "  Button(\"Save\") { save() }\n"
      "    .accessibilityLabel(\"Store document\")  \n"
      "}\n";
  auto findings = testing::runRule<SwiftUILabelInNameRule>(source, "App/View.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.id(), "A11Y.SWIFTUI.LABEL_IN_NAME");
  EXPECT_EQ(f.title(), "Accessible name doesn't include visible text");
  EXPECT_EQ(f.description(),
            "The accessibilityLabel 'Store document' doesn't contain the visible text 'Save'. "
            "Voice Control users may not be able to activate this element.");
  EXPECT_EQ(f.severity(), Severity::minor);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.7);
  EXPECT_EQ(f.category(), IssueCategory::semantics);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::swiftui);
  EXPECT_EQ(f.location(), (Location{"App/View.swift", 3, 3, 4, 42}));
  EXPECT_EQ(f.evidence().summary, "Visible text 'Save' not in accessibility label");
  ASSERT_EQ(f.evidence().snippets.size(), 1u);
  // Leading comments stay in the snippet; its lines are the location's.
  EXPECT_EQ(f.evidence().snippets[0], (Snippet{"// save\n  Button(\"Save\") { save() }\n"
                                               "    .accessibilityLabel(\"Store document\")",
                                               3, 4}));
  EXPECT_EQ(f.fix().suggestion, "Include the visible text 'Save' in the accessibility label");
  EXPECT_EQ(f.fix().patch, ".accessibilityLabel(\"Save\")");
  ASSERT_EQ(f.fix().references.size(), 1u);
  EXPECT_EQ(f.fix().references[0],
            (Reference{"WCAG 2.5.3 - Label in Name",
                       "https://www.w3.org/WAI/WCAG21/Understanding/label-in-name.html"}));
  // Only the fingerprint's length is pinned here, not its value.
  EXPECT_EQ(f.fingerprint().size(), 64u);
}

// Two sources bracket the limit. With 140 x's the source is 30 + 1 + 140 + 2 = 173 characters, so
// it is cut to 150 and "..." is added. With 117 x's it is exactly 150 and is kept whole with no
// ellipsis, so truncation applies only above 150.
TEST(SwiftUILabelInNameRuleTest, SnippetIsCutAt150Characters) {
  const std::string label(140, 'x');
  const std::string source = "Text(\"Hi\").accessibilityLabel(\"" + label + "\")";
  auto findings = testing::runRule<SwiftUILabelInNameRule>(source);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].evidence().snippets[0].code, source.substr(0, 150) + "...");

  const std::string exact = "Text(\"Hi\").accessibilityLabel(\"" + std::string(117, 'x') + "\")";
  ASSERT_EQ(exact.size(), 150u);
  findings = testing::runRule<SwiftUILabelInNameRule>(exact);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].evidence().snippets[0].code, exact);
}

// Each source is run in both modes. Precise mode keeps a pair only if the visible text has a
// letter or digit (so "5 ★" stays) and neither text looks like a dotted or underscored key.
TEST(SwiftUILabelInNameRuleTest, PreciseModeComparesOnlyTextPeopleSpeak) {
  struct Case {
    std::string source;
    std::vector<Reported> defaultFindings;
    std::vector<Reported> preciseFindings;
  };
  const std::vector<Case> cases = {
      {"Button(\"Save\") { }.accessibilityLabel(\"Store\")",
       {{1, 1, "Save", "Store"}},
       {{1, 1, "Save", "Store"}}},
      // No letter or digit: nothing to speak.
      {"Button(\"→\") { next() }.accessibilityLabel(\"Next page\")",
       {{1, 1, "→", "Next page"}},
       {}},
      {"Text(\"❤️\").accessibilityLabel(\"Favorite\")", {{1, 1, "❤️", "Favorite"}}, {}},
      {"Text(\"★ ★ ★\").accessibilityLabel(\"Three stars\")", {{1, 1, "★ ★ ★", "Three stars"}}, {}},
      {"Text(\"5 ★\").accessibilityLabel(\"Five stars\")",
       {{1, 1, "5 ★", "Five stars"}},
       {{1, 1, "5 ★", "Five stars"}}},
      // A literal is looked up as a localization key: a key is not the text on screen.
      {"Text(\"onboarding.title\").accessibilityLabel(\"Welcome\")",
       {{1, 1, "onboarding.title", "Welcome"}},
       {}},
      {"Text(\"Hello\").accessibilityLabel(\"greeting_label\")",
       {{1, 1, "Hello", "greeting_label"}},
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reportedBy(c.source), c.defaultFindings) << c.source;
    // Designated initialization turns on precise mode and leaves the other AnalysisMode fields at
    // their defaults.
    EXPECT_EQ(reportedBy(c.source, AnalysisMode{.precise = true}), c.preciseFindings) << c.source;
  }
}

}  // namespace
}  // namespace kestrivane::rules
