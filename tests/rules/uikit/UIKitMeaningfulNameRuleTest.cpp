/*
 * Tests the rule that reports a literal accessibilityLabel assignment whose text contains a
 * control-type word such as "button" or "image". reportedBy parses each finding's summary into the
 * label and the lower-case word. It then checks the description, suggestion, snippet and
 * ten-column span built from them, so the tables list only positions, labels and words. Default
 * mode matches words inside other words ("Tablet" gives "tab", "Unlinked" gives "link"). Precise
 * mode reads labels as words and drops several of those matches.
 */
#include "rules/uikit/UIKitMeaningfulNameRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// One finding reduced to its start position, the quoted label and the matched word, with defaulted
// equality for vector comparison.
struct Reported {
  int64_t line;
  int64_t column;
  std::string label;
  std::string word;
  bool operator==(const Reported&) const = default;
};

std::vector<Reported> reportedBy(const std::string& source, AnalysisMode mode = {}) {
  std::vector<Reported> reported;
  for (const Finding& finding :
       testing::runRule(RuleType::of<UIKitMeaningfulNameRule>(), source, "Test.swift", mode)) {
    EXPECT_EQ(finding.id(), "A11Y.UIKIT.MEANINGFUL_NAME");
    // "Label 'L' contains redundant trait 'W'"
    const std::string& s = finding.evidence().summary;
    const std::string middle = "' contains redundant trait '";
    // rfind takes the last occurrence, so the split still lands on the real marker when the label
    // itself contains that text.
    size_t middleAt = s.rfind(middle);
    if (!s.starts_with("Label '") || middleAt == std::string::npos || !s.ends_with("'")) {
      ADD_FAILURE() << "unexpected summary: " << s;
      continue;
    }
    // Offset 7 skips "Label '"; for "Label 'Play button' contains redundant trait 'button'" the
    // label is "Play button", and the word stops one short of the closing quote.
    Reported r{finding.location().startLine, finding.location().startColumn,
               s.substr(7, middleAt - 7),
               s.substr(middleAt + middle.size(), s.size() - 1 - middleAt - middle.size())};
    EXPECT_EQ(finding.description(),
              "The accessibilityLabel '" + r.label + "' contains '" + r.word +
                  "'. VoiceOver already announces the control type, so this creates redundancy.");
    EXPECT_EQ(finding.fix().suggestion, "Remove '" + r.word + "' from the accessibility label");
    // The snippet starts at accessibilityLabel and drops any base such as self.cell, so it looks
    // the same for every receiver.
    EXPECT_EQ(finding.evidence().snippets.at(0).code, "accessibilityLabel = \"" + r.label + "\"");
    EXPECT_EQ(finding.location().endLine, r.line);
    // Each finding spans exactly ten columns on its start line, as the metadata test shows with 3
    // to 13.
    EXPECT_EQ(finding.location().endColumn, r.column + 10);
    reported.push_back(std::move(r));
  }
  return reported;
}

// The reported word comes out lower case even when the label has "Image" or "Field". When several
// words match, the one listed earlier wins ("Image button" gives "button"). Only a plain = with a
// string literal counts, not +=, ==, a variable or accessibilityHint.
TEST(UIKitMeaningfulNameRuleTest, ReportsTraitWordsInLiteralLabelAssignments) {
  struct Case {
    std::string source;
    std::vector<Reported> expected;
  };
  // The last case shows one finding per matching assignment in document order; "Play" matches
  // nothing and leaves no gap.
  const std::vector<Case> cases = {
      {"playButton.accessibilityLabel = \"Play button\"", {{1, 1, "Play button", "button"}}},
      {"avatar.accessibilityLabel = \"Profile Image\"", {{1, 1, "Profile Image", "image"}}},
      {"tabBarItem.accessibilityLabel = \"Tablet settings\"", {{1, 1, "Tablet settings", "tab"}}},
      {"field.accessibilityLabel = \"Search Field\"", {{1, 1, "Search Field", "search field"}}},
      {"field.accessibilityLabel = \"Text field for name\"",
       {{1, 1, "Text field for name", "text field"}}},
      {"field.accessibilityLabel = \"Name textfield\"", {{1, 1, "Name textfield", "textfield"}}},
      {"x.accessibilityLabel = \"Unlinked\"", {{1, 1, "Unlinked", "link"}}},
      // The earlier word in the list wins.
      {"x.accessibilityLabel = \"Image button\"", {{1, 1, "Image button", "button"}}},
      // Any base, or none.
      {"self.cell.imageView.accessibilityLabel = \"Icon\"", {{1, 1, "Icon", "icon"}}},
      {"x = .accessibilityLabel", {}},
      {"    cell.accessibilityLabel = \"Radio\"", {{1, 5, "Radio", "radio"}}},
      {"playButton.accessibilityLabel = \"Play\"", {}},
      {"playButton.accessibilityLabel = buttonLabel", {}},
      {"button.accessibilityLabel += \" button\"", {}},
      {"button.accessibilityHint = \"Opens the button\"", {}},
      {"button.accessibilityLabel == \"Play button\"", {}},
      // One finding per assignment, in document order.
      {"a.accessibilityLabel = \"Slider\"\nb.accessibilityLabel = \"Play\"\n"
       "c.accessibilityLabel = \"Toggle\"\nd.accessibilityLabel = \"Switch\"",
       {{1, 1, "Slider", "slider"}, {3, 1, "Toggle", "toggle"}, {4, 1, "Switch", "switch"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reportedBy(c.source), c.expected) << c.source;
  }
}

// Checks the static metadata, then every field of a single finding, including the absence of a
// patch.
TEST(UIKitMeaningfulNameRuleTest, MetadataAndFindingFields) {
  const RuleInfo& info = UIKitMeaningfulNameRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.UIKIT.MEANINGFUL_NAME");
  EXPECT_EQ(info.name, "UIKit Redundant Trait in Accessible Name");
  EXPECT_EQ(info.description,
            "Accessibility names should not include control type (VoiceOver announces it "
            "separately)");
  EXPECT_EQ(info.severity, Severity::info);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::uikit);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "4.1.2");

  const std::string source =
      "func setUp() {\n"
      "  // the play control\n"
      "  self.playButton.accessibilityLabel = \"Play button\"\n"
      "}\n";
  auto findings = testing::runRule<UIKitMeaningfulNameRule>(source, "Player.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.id(), "A11Y.UIKIT.MEANINGFUL_NAME");
  EXPECT_EQ(f.title(), "Accessibility name contains trait word");
  EXPECT_EQ(f.description(),
            "The accessibilityLabel 'Play button' contains 'button'. VoiceOver already announces "
            "the control type, so this creates redundancy.");
  EXPECT_EQ(f.severity(), Severity::info);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.8);
  EXPECT_EQ(f.category(), IssueCategory::semantics);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::uikit);
  EXPECT_EQ(f.location(), (Location{"Player.swift", 3, 3, 3, 13}));
  EXPECT_EQ(f.evidence().summary, "Label 'Play button' contains redundant trait 'button'");
  ASSERT_EQ(f.evidence().snippets.size(), 1u);
  EXPECT_EQ(f.evidence().snippets[0], (Snippet{"accessibilityLabel = \"Play button\"", 3, 3}));
  EXPECT_EQ(f.fix().suggestion, "Remove 'button' from the accessibility label");
  // No patch is offered, only the suggestion to remove the word.
  EXPECT_EQ(f.fix().patch, std::nullopt);
  ASSERT_EQ(f.fix().references.size(), 1u);
  EXPECT_EQ(f.fix().references[0],
            (Reference{"Apple - Writing Great Accessibility Labels",
                       "https://developer.apple.com/documentation/accessibility/"
                       "accessibility_for_ios_and_ipados/supporting_voiceover_in_your_app"}));
}

// Precise mode keeps "Play button" but drops the substring match in "Tablet", the dotted
// identifier-like label, and the labels that open with the word and go on with other text.
TEST(UIKitMeaningfulNameRuleTest, PreciseModeReadsLabelsAsWords) {
  struct Case {
    std::string source;
    std::vector<Reported> defaultFindings;
    std::vector<Reported> preciseFindings;
  };
  const std::vector<Case> cases = {
      {"playButton.accessibilityLabel = \"Play button\"",
       {{1, 1, "Play button", "button"}},
       {{1, 1, "Play button", "button"}}},
      {"tabBarItem.accessibilityLabel = \"Tablet settings\"",
       {{1, 1, "Tablet settings", "tab"}},
       {}},
      {"b.accessibilityLabel = \"player.play_button\"",
       {{1, 1, "player.play_button", "button"}},
       {}},
      {"b.accessibilityLabel = \"Switch camera\"", {{1, 1, "Switch camera", "switch"}}, {}},
      {"photo.accessibilityLabel = \"Image of the team at the summit\"",
       {{1, 1, "Image of the team at the summit", "image"}},
       {}},
  };
  // Each source runs in both modes; the source is attached to any failure.
  for (const Case& c : cases) {
    EXPECT_EQ(reportedBy(c.source), c.defaultFindings) << c.source;
    EXPECT_EQ(reportedBy(c.source, AnalysisMode{.precise = true}), c.preciseFindings) << c.source;
  }
}

}  // namespace
}  // namespace kestrivane::rules
