/*
 * Tests a SwiftUI rule that reports a literal accessibilityLabel containing a control-type word
 * such as button, image, icon or link, which VoiceOver would announce again. reportedBy takes the
 * matched word from the fix suggestion and checks that the summary and description repeat both the
 * label and that word. The caller passes the label because those texts embed it. Tests cover
 * word-list order and plain substring matching in default mode, which calls are read, metadata and
 * finding fields, snippet truncation, and precise mode's narrower whole-word reading.
 */
#include "rules/swiftui/SwiftUIMeaningfulNameRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// A finding reduced to its start position and matched trait word. The label is left out because
// the caller supplies it and the text checks use it directly.
struct Reported {
  int64_t line;
  int64_t column;
  std::string word;
  bool operator==(const Reported&) const = default;
};

// Runs the rule on source as Test.swift in the given mode. label must equal the literal exactly as
// written in source, or every text check below fails.
std::vector<Reported> reportedBy(const std::string& source, const std::string& label,
                                 AnalysisMode mode = {}) {
  std::vector<Reported> reported;
  for (const Finding& finding :
       testing::runRule(RuleType::of<SwiftUIMeaningfulNameRule>(), source, "Test.swift", mode)) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.MEANINGFUL_NAME");
    // The matched word is the one named in the suggestion; the texts must agree with it.
    const std::string& s = finding.fix().suggestion;
    // Example: "Remove 'button' from the accessibility label" minus the 8 characters of "Remove '"
    // is "button' from ...", and cutting at the first quote leaves "button".
    std::string word = s.substr(std::string("Remove '").size());
    word = word.substr(0, word.find('\''));
    // Rebuilding the whole suggestion from the word also catches any change in its surrounding
    // text.
    EXPECT_EQ(s, "Remove '" + word + "' from the accessibility label");
    EXPECT_EQ(finding.evidence().summary,
              "Label '" + label + "' contains redundant trait '" + word + "'");
    EXPECT_EQ(finding.description(),
              "The accessibilityLabel '" + label + "' contains '" + word +
                  "'. VoiceOver already announces the control type, so this creates "
                  "redundancy like 'Submit button, button'.");
    reported.push_back({finding.location().startLine, finding.location().startColumn, word});
  }
  return reported;
}

// Each label is placed in a Text(...).accessibilityLabel call, so any finding starts at 1:1.
// Matching ignores case, and the word is reported in the list's lower-case form: "Play Buttons"
// yields "button" and "Dark mode SWITCH" yields "switch". At most one word is reported per label,
// and an empty label or one with no listed word gives nothing.
TEST(SwiftUIMeaningfulNameRuleTest, ReportsTheFirstTraitWordInALiteralLabel) {
  struct Case {
    std::string label;  // written inside the literal
    std::vector<std::string> words;
  };
  const std::vector<Case> cases = {
      {"Play button", {"button"}},
      {"Play Buttons", {"button"}},
      // List order decides, not the position in the label.
      {"Profile Image Link", {"link"}},
      {"Image button", {"button"}},
      // Plain substrings, no word boundaries.
      {"Stable", {"tab"}},
      {"Iconic", {"icon"}},
      {"Search Field", {"search field"}},
      {"Username textfield", {"textfield"}},
      {"Text field for name", {"text field"}},
      {"Dark mode SWITCH", {"switch"}},
      {"Agree CHECKBOX", {"checkbox"}},
      {"Radio station", {"radio"}},
      {"Play", {}},
      {"", {}},
      // Interpolations stay as written.
      {"Open \\(link)", {"link"}},
  };
  for (const Case& c : cases) {
    // The label goes into the literal unescaped, so interpolation markers in a case reach the rule
    // as written.
    const std::string source = "Text(\"x\").accessibilityLabel(\"" + c.label + "\")";
    std::vector<Reported> expected;
    // Each expected word becomes a finding at 1:1, where the Text call begins.
    for (const std::string& word : c.words) expected.push_back({1, 1, word});
    EXPECT_EQ(reportedBy(source, c.label), expected) << source;
  }
}

// Only a literal first argument of an accessibilityLabel modifier is read. A variable, a Text(...)
// argument, a hint modifier, or a bare accessibilityLabel call with no leading dot gives nothing.
// "let m = " is 8 characters, so a finding on a free-standing modifier starts at its dot in column
// 9.
TEST(SwiftUIMeaningfulNameRuleTest, OnlyLiteralLabelsOfAccessibilityLabelCallsAreRead) {
  struct Case {
    std::string source;
    std::vector<Reported> expected;
  };
  const std::vector<Case> cases = {
      {"Button { Image(systemName: \"x\") }.accessibilityLabel(\"Play button\")",
       {{1, 1, "button"}}},
      // A modifier without a written base is still examined.
      {"let m = .accessibilityLabel(\"Play button\")", {{1, 9, "button"}}},
      {"Image(\"x\").accessibilityLabel(title)", {}},
      {"Image(\"x\").accessibilityLabel(Text(\"Play button\"))", {}},
      {"Image(\"x\").accessibilityHint(\"Play button\")", {}},
      {"accessibilityLabel(\"Play button\")", {}},
      {"VStack {\n  Image(\"a\").accessibilityLabel(\"Icon\")\n  "
       "Image(\"b\").accessibilityLabel(\"Tab\")\n}",
       {{2, 3, "icon"}, {3, 3, "tab"}}},
      // Two labels on one chain share a start offset: reported once, for the outer label.
      {"Image(\"x\").accessibilityLabel(\"Play button\").accessibilityLabel(\"Link\")",
       {{1, 1, "link"}}},
  };
  for (const Case& c : cases) {
    std::vector<Reported> reported;
    // Labels differ within a case, so the word is parsed here without reportedBy's text checks.
    for (const Finding& f : testing::runRule<SwiftUIMeaningfulNameRule>(c.source)) {
      std::string word = f.fix().suggestion.substr(std::string("Remove '").size());
      reported.push_back(
          {f.location().startLine, f.location().startColumn, word.substr(0, word.find('\''))});
    }
    EXPECT_EQ(reported, c.expected) << c.source;
  }
}

// Pins the static rule info, then every field of one finding for a Button labelled on the line
// after it.
TEST(SwiftUIMeaningfulNameRuleTest, MetadataAndFindingFields) {
  const RuleInfo& info = SwiftUIMeaningfulNameRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.SWIFTUI.MEANINGFUL_NAME");
  EXPECT_EQ(info.name, "Redundant Trait in Accessible Name");
  EXPECT_EQ(info.description,
            "Accessibility names should not include control type (VoiceOver announces it "
            "separately)");
  EXPECT_EQ(info.severity, Severity::info);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::swiftui);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "4.1.2");

  const std::string source =
      "HStack {\n"
      "    Button { play() } label: { Image(systemName: \"play\") }\n"
      "        .accessibilityLabel(\"Play button\")\n"
      "}\n";
  auto findings = testing::runRule<SwiftUIMeaningfulNameRule>(source, "Player.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.id(), "A11Y.SWIFTUI.MEANINGFUL_NAME");
  EXPECT_EQ(f.title(), "Accessibility name contains trait word");
  EXPECT_EQ(f.description(),
            "The accessibilityLabel 'Play button' contains 'button'. VoiceOver already announces "
            "the control type, so this creates redundancy like 'Submit button, button'.");
  EXPECT_EQ(f.severity(), Severity::info);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.8);
  EXPECT_EQ(f.category(), IssueCategory::semantics);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::swiftui);
  // The finding starts at the B after four spaces, 2:5, and ends at 3:43. Eight spaces,
  // ".accessibilityLabel(" and the 13-character quoted label fill columns 1 to 41, and the ")" is
  // column 42, so the end is one past it.
  EXPECT_EQ(f.location(), (Location{"Player.swift", 2, 5, 3, 43}));
  EXPECT_EQ(f.evidence().summary, "Label 'Play button' contains redundant trait 'button'");
  ASSERT_EQ(f.evidence().snippets.size(), 1u);
  EXPECT_EQ(f.evidence().snippets[0],
            (Snippet{"Button { play() } label: { Image(systemName: \"play\") }\n"
                     "        .accessibilityLabel(\"Play button\")",
                     2, 3}));
  EXPECT_EQ(f.fix().suggestion, "Remove 'button' from the accessibility label");
  // This rule gives only a suggestion, with no patch text.
  EXPECT_EQ(f.fix().patch, std::nullopt);
  ASSERT_EQ(f.fix().references.size(), 1u);
  EXPECT_EQ(f.fix().references[0],
            (Reference{"Apple - Writing Great Accessibility Labels",
                       "https://developer.apple.com/documentation/accessibility/"
                       "accessibility_for_ios_and_ipados/supporting_voiceover_in_your_app"}));
}

// The source is 10 + 20 + 1 + 12 + 150 + 2 = 195 characters, so the snippet keeps the first 150
// and appends "...".
TEST(SwiftUIMeaningfulNameRuleTest, SnippetIsCutAt150Characters) {
  const std::string source =
      "Image(\"x\").accessibilityLabel(\"Play button " + std::string(150, 'z') + "\")";
  auto findings = testing::runRule<SwiftUIMeaningfulNameRule>(source);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].evidence().snippets[0].code, source.substr(0, 150) + "...");
}

// In precise mode a trait word counts only as a whole word. Keys, long alt-text style
// descriptions, and a verb opening the label are skipped. "Toggle flash checkbox" shows the verb
// case: default mode reports "toggle", while precise mode skips the leading verb and reports the
// later "checkbox".
TEST(SwiftUIMeaningfulNameRuleTest, PreciseModeReadsLabelsAsWords) {
  struct Case {
    std::string label;
    std::string defaultWord;  // "" when not reported
    std::string preciseWord;
  };
  const std::vector<Case> cases = {
      {"Play button", "button", "button"},
      {"Profile image", "image", "image"},
      {"Close icon", "icon", "icon"},
      {"Search Field", "search field", "search field"},
      {"Username textfield", "textfield", "textfield"},
      {"Wi-Fi switch", "switch", "switch"},
      {"Link", "link", "link"},
      // Whole words only.
      {"Tablet settings", "tab", ""},
      {"Iconic moments", "icon", ""},
      {"Unlinked accounts", "link", ""},
      // Localization keys are not English text.
      {"profile.image_label", "image", ""},
      {"PLAY_BUTTON", "button", ""},
      // A long description of a picture is alt text, not a role...
      {"Image of a sunset over the bay", "image", ""},
      {"Large app icon for dark mode", "icon", ""},
      // ...unless it names the control type too.
      {"Image of a sunset, play button", "button", "button"},
      // A verb opening the label is not the control's type.
      {"Switch camera", "switch", ""},
      {"Link bank account", "link", ""},
      {"Toggle flash", "toggle", ""},
      {"Toggle flash checkbox", "toggle", "checkbox"},
  };
  for (const Case& c : cases) {
    const std::string source = "Text(\"x\").accessibilityLabel(\"" + c.label + "\")";
    // An empty word means no finding; otherwise exactly one finding at 1:1.
    auto expected = [](const std::string& word) {
      return word.empty() ? std::vector<Reported>{} : std::vector<Reported>{{1, 1, word}};
    };
    EXPECT_EQ(reportedBy(source, c.label), expected(c.defaultWord)) << c.label;
    // The source is run again with precise mode on, and the label string is the same, so the text
    // checks in reportedBy still apply.
    EXPECT_EQ(reportedBy(source, c.label, AnalysisMode{.precise = true}), expected(c.preciseWord))
        << c.label;
  }
}

}  // namespace
}  // namespace kestrivane::rules
