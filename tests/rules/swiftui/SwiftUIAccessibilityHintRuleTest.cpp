/*
 * Tests a SwiftUI rule that reports a Button whose literal title contains an action word such as
 * delete, send or pay, unless an accessibilityHint sits on that button or on a view around it.
 * reportedBy runs the rule on a snippet and reduces each finding to its start position, title and
 * matched word, which it parses back out of the description and checks against the evidence
 * summary. The table-driven tests compare these reduced findings. Other tests pin the rule
 * metadata and every field of one finding, check that snippets are cut at 150 characters, and
 * check how precise mode narrows matching to whole English words.
 */
#include "rules/swiftui/SwiftUIAccessibilityHintRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// A finding reduced to what varies between cases: start line and column, plus the title and action
// word recovered from the description. The defaulted equality lets whole vectors be compared with
// EXPECT_EQ, and a mismatch prints both sides.
struct Reported {
  int64_t line;
  int64_t column;
  std::string title;
  std::string word;
  bool operator==(const Reported&) const = default;
};

// Runs the rule on source as Test.swift in the given mode and maps each finding to a Reported. A
// description that doesn't fit the fixed template is recorded as a test failure and skipped, so
// the returned vector then lacks that finding and the caller's comparison fails as well.
std::vector<Reported> reportedBy(const std::string& source, AnalysisMode mode = {}) {
  std::vector<Reported> reported;
  for (const Finding& finding :
       testing::runRule(RuleType::of<SwiftUIAccessibilityHintRule>(), source, "Test.swift", mode)) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.ACCESSIBILITY_HINT");
    const std::string& d = finding.description();
    const std::string prefix = "Button '";
    const std::string middle = "' performs a '";
    const std::string suffix =
        "' action. Consider adding an accessibilityHint to explain what will happen.";
    // Searching from the end lets a title that itself contains the middle text still split
    // correctly, as long as the word after it does not.
    size_t middleAt = d.rfind(middle);
    if (!d.starts_with(prefix) || middleAt == std::string::npos || !d.ends_with(suffix)) {
      ADD_FAILURE() << "unexpected description: " << d;
      continue;
    }
    // Example: "Button 'Delete Account' performs a 'delete' action. ..." gives title = d from
    // offset 8 (the prefix length) up to middleAt, which is "Delete Account", and word = the text
    // between the end of middle and the start of suffix, which is "delete".
    std::string title = d.substr(prefix.size(), middleAt - prefix.size());
    size_t wordAt = middleAt + middle.size();
    std::string word = d.substr(wordAt, d.size() - suffix.size() - wordAt);
    // The summary must repeat the same title, so the description and summary cannot disagree.
    EXPECT_EQ(finding.evidence().summary, "Button '" + title + "' without accessibility hint");
    reported.push_back({finding.location().startLine, finding.location().startColumn, title, word});
  }
  return reported;
}

// In default mode the title is matched as lower-cased substrings against a fixed word list. A
// title passed as a variable, text placed only in the button's closure, and the module-qualified
// SwiftUI.Button all produce no finding. Positions are those of the Button call, e.g. 2:3 when it
// is indented by two spaces inside a stack.
TEST(SwiftUIAccessibilityHintRuleTest, ReportsLiteralTitlesNamingAConsequentialAction) {
  struct Case {
    std::string source;
    std::vector<Reported> expected;
  };
  const std::vector<Case> cases = {
      {"Button(\"Delete Account\") { delete() }", {{1, 1, "Delete Account", "delete"}}},
      // List order decides; substrings count.
      {"Button(\"Save and Send\") { }", {{1, 1, "Save and Send", "send"}}},
      {"Button(\"Unsaved changes\") { }", {{1, 1, "Unsaved changes", "save"}}},
      {"Button(\"Payment\") { }", {{1, 1, "Payment", "pay"}}},
      {"Button(\"SUBSCRIBE\") { }", {{1, 1, "SUBSCRIBE", "subscribe"}}},
      {"Button(\"Play\") { }", {}},
      // The first argument is read whatever its label.
      {"Button(title: \"Buy now\", action: buy)", {{1, 1, "Buy now", "buy"}}},
      {"Button(action: del) { Text(\"Delete\") }", {}},
      {"Button(title) { }", {}},
      {"Button(\"Clear \\(name)\") { }", {{1, 1, "Clear \\(name)", "clear"}}},
      {"SwiftUI.Button(\"Delete\") { }", {}},
      // A hint on the button or on any enclosing view silences it.
      {"Button(\"Delete Account\") { delete() }\n  .accessibilityHint(\"Removes your account\")",
       {}},
      {"VStack {\n  Button(\"Delete\") { }\n}.accessibilityHint(\"Removes it\")", {}},
      {"VStack {\n  Button(\"Delete\") { }.accessibilityLabel(\"Remove\")\n}",
       {{2, 3, "Delete", "delete"}}},
      // A hint inside the button's own content does not count.
      {"Button(\"Delete\") { Text(\"x\").accessibilityHint(\"y\") }", {{1, 1, "Delete", "delete"}}},
      {"HStack {\n  Button(\"Reset\") { }\n  Button(\"Upload\") { }\n}",
       {{2, 3, "Reset", "reset"}, {3, 3, "Upload", "upload"}}},
  };
  // Streaming the source into the failure message identifies which case broke.
  for (const Case& c : cases) {
    EXPECT_EQ(reportedBy(c.source), c.expected) << c.source;
  }
}

// Pins the static rule info, then every field of the single finding for a Button nested in a Form.
TEST(SwiftUIAccessibilityHintRuleTest, MetadataAndFindingFields) {
  const RuleInfo& info = SwiftUIAccessibilityHintRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.SWIFTUI.ACCESSIBILITY_HINT");
  EXPECT_EQ(info.name, "Consider Adding Accessibility Hint");
  EXPECT_EQ(info.description,
            "Complex actions may benefit from an accessibility hint explaining the result");
  EXPECT_EQ(info.severity, Severity::info);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::swiftui);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "4.1.2");

  const std::string source = "Form {\n  Button(\"Delete Account\") {\n    delete()\n  }\n}\n";
  auto findings = testing::runRule<SwiftUIAccessibilityHintRule>(source, "Settings.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.id(), "A11Y.SWIFTUI.ACCESSIBILITY_HINT");
  EXPECT_EQ(f.title(), "Complex action may need hint");
  EXPECT_EQ(f.description(),
            "Button 'Delete Account' performs a 'delete' action. Consider adding an "
            "accessibilityHint to explain what will happen.");
  EXPECT_EQ(f.severity(), Severity::info);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.5);
  EXPECT_EQ(f.category(), IssueCategory::semantics);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::swiftui);
  EXPECT_EQ(f.location(), (Location{"Settings.swift", 2, 3, 4, 4}));
  EXPECT_EQ(f.evidence().summary, "Button 'Delete Account' without accessibility hint");
  ASSERT_EQ(f.evidence().snippets.size(), 1u);
  EXPECT_EQ(f.evidence().snippets[0],
            (Snippet{"Button(\"Delete Account\") {\n    delete()\n  }", 2, 4}));
  EXPECT_EQ(f.fix().suggestion, "Add .accessibilityHint() to describe what happens when activated");
  EXPECT_EQ(f.fix().patch, ".accessibilityHint(\"Describe the result of this action\")");
  ASSERT_EQ(f.fix().references.size(), 1u);
  EXPECT_EQ(f.fix().references[0],
            (Reference{"Apple - accessibilityHint",
                       "https://developer.apple.com/documentation/swiftui/view/"
                       "accessibilityhint(_:)-1i24t"}));
}

// The source is 19 characters of `Button("Delete") { ` plus 150 x's plus " }", 171 in all. It is
// longer than 150, so only its first 150 characters are kept and "..." is appended.
TEST(SwiftUIAccessibilityHintRuleTest, SnippetIsCutAt150Characters) {
  const std::string source = "Button(\"Delete\") { " + std::string(150, 'x') + " }";
  auto findings = testing::runRule<SwiftUIAccessibilityHintRule>(source);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].evidence().snippets[0].code, source.substr(0, 150) + "...");
}

// Each title is checked in both modes. Default mode matches substrings anywhere, so "Repayment
// options" yields "pay". Precise mode needs a whole word, skips localization-style keys, and skips
// titles of three or more words that name the action and something after it.
TEST(SwiftUIAccessibilityHintRuleTest, PreciseModeReadsTitlesAsWords) {
  struct Case {
    std::string title;
    std::string defaultWord;  // "" when not reported
    std::string preciseWord;
  };
  const std::vector<Case> cases = {
      {"Delete", "delete", "delete"},
      {"Pay now", "pay", "pay"},
      {"Send 🚀", "send", "send"},
      {"Save…", "save", "save"},
      {"Save...", "save", "save"},
      // Whole words only.
      {"Repayment options", "pay", ""},
      {"Unsaved changes", "save", ""},
      {"Resend code", "send", ""},
      {"Sending", "send", ""},
      // Localization keys are not English text.
      {"settings.delete_account", "delete", ""},
      {"DELETE_ACCOUNT", "delete", ""},
      // Three or more words naming the action and its object explain themselves.
      {"Delete All Messages", "delete", ""},
      {"Remove from cart", "remove", ""},
      // ...but not when nothing follows the action, or with fewer words.
      {"Tap to delete", "delete", "delete"},
      {"Save and Send", "send", "send"},
      {"Confirm Delete", "delete", "delete"},
      {"Delete it", "delete", "delete"},
  };
  for (const Case& c : cases) {
    const std::string source = "Button(\"" + c.title + "\") { }";
    // An empty word means no finding; otherwise exactly one finding at 1:1, where the Button call
    // starts.
    auto expected = [&](const std::string& word) {
      return word.empty() ? std::vector<Reported>{} : std::vector<Reported>{{1, 1, c.title, word}};
    };
    EXPECT_EQ(reportedBy(source), expected(c.defaultWord)) << c.title;
    // Designated initialization sets only precise and leaves the other AnalysisMode fields at
    // their defaults.
    EXPECT_EQ(reportedBy(source, AnalysisMode{.precise = true}), expected(c.preciseWord))
        << c.title;
  }
  // A finding both modes report is the same finding.
  const std::string source = "Form {\n  Button(\"Delete\") { }\n}";
  // runRule and runRulePrecise differ only in the analysis mode, so any difference in the findings
  // comes from the mode.
  const auto plain = testing::runRule<SwiftUIAccessibilityHintRule>(source);
  const auto precise = testing::runRulePrecise<SwiftUIAccessibilityHintRule>(source);
  ASSERT_EQ(precise.size(), 1u);
  ASSERT_EQ(plain.size(), 1u);
  // Equal fingerprints, locations and descriptions mean a finding that survives precise mode is
  // identified exactly as it is in default mode.
  EXPECT_EQ(precise[0].fingerprint(), plain[0].fingerprint());
  EXPECT_EQ(precise[0].location(), plain[0].location());
  EXPECT_EQ(precise[0].description(), plain[0].description());
}

}  // namespace
}  // namespace kestrivane::rules
