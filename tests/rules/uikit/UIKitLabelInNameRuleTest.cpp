/*
 * Tests the rule that reports a UIKit element whose literal accessibilityLabel does not contain
 * its literal visible text. reportedBy runs the rule over a Swift source string and parses each
 * finding's description back into the element name, visible text and label. It checks the summary,
 * patch, snippet and end position against those parts, so each table only lists the tuples it
 * expects. The tables cover pairing by name across the file, default against precise mode, the
 * full metadata and finding fields, and an uncut snippet.
 */
#include "rules/uikit/UIKitLabelInNameRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// One finding reduced to its start position and the three strings recovered from its description;
// the defaulted equality lets whole vectors of findings be compared in one EXPECT_EQ.
struct Reported {
  int64_t line;
  int64_t column;
  std::string name;
  std::string visible;
  std::string label;
  bool operator==(const Reported&) const = default;
};

// Returns the findings in the rule's output order, so the expected vectors must follow that order
// too; mode is default-constructed unless a precise test passes one.
std::vector<Reported> reportedBy(const std::string& source, AnalysisMode mode = {}) {
  std::vector<Reported> reported;
  for (const Finding& finding :
       testing::runRule(RuleType::of<UIKitLabelInNameRule>(), source, "Test.swift", mode)) {
    EXPECT_EQ(finding.id(), "A11Y.UIKIT.LABEL_IN_NAME");
    // "'N' has visible text 'T' but accessibilityLabel 'L' doesn't contain it. ..."
    const std::string& d = finding.description();
    // The three fixed pieces of the description; the name, visible text and label are the variable
    // parts between them.
    const std::string a = "' has visible text '";
    const std::string b = "' but accessibilityLabel '";
    const std::string suffix =
        "' doesn't contain it. Voice Control users may not be able to activate this element.";
    // Each marker is located at its first occurrence, so the test inputs keep the marker texts out
    // of names, texts and labels, which would shift the split.
    size_t aAt = d.find(a);
    size_t bAt = d.find(b);
    // A description of any other shape fails the test and is skipped, so the substr calls below
    // never get npos offsets.
    if (!d.starts_with("'") || aAt == std::string::npos || bAt == std::string::npos ||
        !d.ends_with(suffix)) {
      ADD_FAILURE() << "unexpected description: " << d;
      continue;
    }
    // For "'sendButton' has visible text 'Send' but accessibilityLabel 'Submit message' doesn't
    // contain it. ...", aAt is 11, so substr(1, 10) gives "sendButton"; the visible text ends
    // where marker b starts, and the label ends where the suffix starts.
    Reported r{finding.location().startLine, finding.location().startColumn, d.substr(1, aAt - 1),
               d.substr(aAt + a.size(), bAt - aAt - a.size()),
               d.substr(bAt + b.size(), d.size() - suffix.size() - bAt - b.size())};
    // The summary and the patch quote the visible text, while the snippet quotes the assignment
    // with the label, so a swap of the two strings would fail here.
    EXPECT_EQ(finding.evidence().summary,
              "Visible text '" + r.visible + "' not in accessibility label");
    EXPECT_EQ(finding.fix().patch, r.name + ".accessibilityLabel = \"" + r.visible + "\"");
    EXPECT_EQ(finding.evidence().snippets.at(0).code,
              r.name + ".accessibilityLabel = \"" + r.label + "\"");
    // Every finding must span one line and exactly ten columns from its start, whatever the name's
    // length: "b" at column 1 ends at 11, just like "sendButton".
    EXPECT_EQ(finding.location().endLine, r.line);
    EXPECT_EQ(finding.location().endColumn, r.column + 10);
    reported.push_back(std::move(r));
  }
  return reported;
}

// Findings sit at the label assignment, even when the label comes before the text. Containment
// ignores case, so "SEND it" passes. Only setTitle, text and title assignments of a non-empty
// literal count as visible text.
TEST(UIKitLabelInNameRuleTest, PairsVisibleTextAndLabelByNameAcrossTheFile) {
  struct Case {
    std::string source;
    std::vector<Reported> expected;
  };
  const std::vector<Case> cases = {
      {"sendButton.setTitle(\"Send\", for: .normal)\n"
       "sendButton.accessibilityLabel = \"Submit message\"",
       {{2, 1, "sendButton", "Send", "Submit message"}}},
      {"sendButton.setTitle(\"Send\", for: .normal)\n"
       "sendButton.accessibilityLabel = \"Send message now\"",
       {}},
      {"sendButton.setTitle(\"Send\", for: .normal)\nsendButton.accessibilityLabel = \"SEND it\"",
       {}},
      {"titleLabel.text = \"Total\"\ntitleLabel.accessibilityLabel = \"Sum\"",
       {{2, 1, "titleLabel", "Total", "Sum"}}},
      {"saveItem.title = \"Save\"\nsaveItem.accessibilityLabel = \"Store\"",
       {{2, 1, "saveItem", "Save", "Store"}}},
      // The visible text may come after the label; the pairing is made at the end of the file.
      {"  b.accessibilityLabel = \"Store\"\n  b.setTitle(\"Save\", for: .normal)",
       {{1, 3, "b", "Save", "Store"}}},
      // `self.` names pair with bare names; other bases are not named.
      {"sendButton.setTitle(\"Send\", for: .normal)\nself.sendButton.accessibilityLabel = "
       "\"Submit\"",
       {{2, 1, "sendButton", "Send", "Submit"}}},
      {"cell.b.setTitle(\"Send\", for: .normal)\ncell.b.accessibilityLabel = \"Submit\"", {}},
      // Either half alone yields nothing.
      {"b.accessibilityLabel = \"Submit\"", {}},
      {"b.setTitle(\"Send\", for: .normal)", {}},
      // Only literals are recorded; an empty visible text is ignored.
      {"b.setTitle(title, for: .normal)\nb.accessibilityLabel = \"Submit\"", {}},
      {"b.setTitle(\"Send\", for: .normal)\nb.accessibilityLabel = label", {}},
      {"b.text = \"\"\nb.accessibilityLabel = \"Submit\"", {}},
      {"b.placeholder = \"Send\"\nb.accessibilityLabel = \"Submit\"", {}},
      {"b.text += \"Send\"\nb.accessibilityLabel = \"Submit\"", {}},
      // The last text and the last label of a name win.
      {"b.text = \"Send\"\nb.text = \"Submit\"\nb.accessibilityLabel = \"Submit now\"", {}},
      {"b.text = \"Send\"\nb.accessibilityLabel = \"Send\"\nb.accessibilityLabel = \"Go\"",
       {{3, 1, "b", "Send", "Go"}}},
      // Full Unicode lower-casing.
      {"b.text = \"ÉTÉ\"\nb.accessibilityLabel = \"été\"", {}},
      // Findings come in the order of the label assignments, whatever the names.
      {"zed.text = \"One\"\nalpha.text = \"Two\"\nzed.accessibilityLabel = \"Uno\"\n"
       "alpha.accessibilityLabel = \"Dos\"",
       {{3, 1, "zed", "One", "Uno"}, {4, 1, "alpha", "Two", "Dos"}}},
      {"func setUp() {\n    playButton.setTitle(\"Play\", for: .normal)\n"
       "    playButton.accessibilityLabel = \"Start\"\n}",
       {{3, 5, "playButton", "Play", "Start"}}},
  };
  // Streaming the source into the failure message shows which case failed, since every case shares
  // one assertion.
  for (const Case& c : cases) {
    EXPECT_EQ(reportedBy(c.source), c.expected) << c.source;
  }
}

// Checks the rule's static metadata, then every field of a single finding from a realistic view
// controller.
TEST(UIKitLabelInNameRuleTest, MetadataAndFindingFields) {
  const RuleInfo& info = UIKitLabelInNameRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.UIKIT.LABEL_IN_NAME");
  EXPECT_EQ(info.name, "UIKit Label Not in Accessible Name");
  EXPECT_EQ(info.description,
            "Accessible name should include the visible text for voice control users");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::uikit);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "2.5.3");

  const std::string source =
      "class VC: UIViewController {\n"
      "  @IBOutlet var sendButton: UIButton!\n"
      "  override func viewDidLoad() {\n"
      "    sendButton.setTitle(\"Send\", for: .normal)\n"
      "    sendButton.accessibilityLabel = \"Submit message\"\n"
      "  }\n"
      "}\n";
  auto findings = testing::runRule<UIKitLabelInNameRule>(source, "VC.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.id(), "A11Y.UIKIT.LABEL_IN_NAME");
  EXPECT_EQ(f.title(), "Accessible name doesn't include visible text");
  EXPECT_EQ(f.description(),
            "'sendButton' has visible text 'Send' but accessibilityLabel 'Submit message' doesn't "
            "contain it. Voice Control users may not be able to activate this element.");
  EXPECT_EQ(f.severity(), Severity::minor);
  // Confidence is compared with EXPECT_DOUBLE_EQ because it is a floating-point value.
  EXPECT_DOUBLE_EQ(f.confidence(), 0.7);
  EXPECT_EQ(f.category(), IssueCategory::semantics);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::uikit);
  EXPECT_EQ(f.location(), (Location{"VC.swift", 5, 5, 5, 15}));
  EXPECT_EQ(f.evidence().summary, "Visible text 'Send' not in accessibility label");
  ASSERT_EQ(f.evidence().snippets.size(), 1u);
  EXPECT_EQ(f.evidence().snippets[0],
            (Snippet{"sendButton.accessibilityLabel = \"Submit message\"", 5, 5}));
  EXPECT_EQ(f.fix().suggestion, "Include the visible text 'Send' in the accessibility label");
  // The patch rewrites the label to the visible text alone, not to a label that merely contains
  // it.
  EXPECT_EQ(f.fix().patch, "sendButton.accessibilityLabel = \"Send\"");
  ASSERT_EQ(f.fix().references.size(), 1u);
  EXPECT_EQ(f.fix().references[0],
            (Reference{"WCAG 2.5.3 - Label in Name",
                       "https://www.w3.org/WAI/WCAG21/Understanding/label-in-name.html"}));
}

// A 300-character label still comes back whole in the snippet, so this rule keeps no length cap on
// its evidence.
TEST(UIKitLabelInNameRuleTest, SnippetIsNotCut) {
  const std::string label(300, 'z');
  auto findings = testing::runRule<UIKitLabelInNameRule>(
      "b.text = \"Send\"\nb.accessibilityLabel = \"" + label + "\"");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].evidence().snippets[0].code, "b.accessibilityLabel = \"" + label + "\"");
}

// Each case gives the findings for both modes. Precise mode pairs text and label only inside one
// function or closure, and it ignores visible text with no letter or digit.
TEST(UIKitLabelInNameRuleTest, PreciseModePairsTextsWithinOneFunctionOrClosure) {
  struct Case {
    std::string source;
    std::vector<Reported> defaultFindings;
    std::vector<Reported> preciseFindings;
  };
  // In the third case, default mode keeps only the last text "Save" and last label "Save it" in
  // the file, so it reports nothing. Precise mode pairs each function separately and reports the
  // first.
  const std::vector<Case> cases = {
      {"func setUp() {\n  send.setTitle(\"Send\", for: .normal)\n"
       "  send.accessibilityLabel = \"Post\"\n}",
       {{3, 3, "send", "Send", "Post"}},
       {{3, 3, "send", "Send", "Post"}}},
      // Different functions: unrelated variables that share a name.
      {"func a() { send.setTitle(\"Send\", for: .normal) }\n"
       "func b() { send.accessibilityLabel = \"Post\" }",
       {{2, 12, "send", "Send", "Post"}},
       {}},
      // Each function pairs its own texts: the first pair is found too.
      {"func a() {\n  button.setTitle(\"Send\", for: .normal)\n"
       "  button.accessibilityLabel = \"Post\"\n}\n"
       "func b() {\n  button.setTitle(\"Save\", for: .normal)\n"
       "  button.accessibilityLabel = \"Save it\"\n}",
       {},
       {{3, 3, "button", "Send", "Post"}}},
      // A closure is a scope of its own.
      {"lazy var send: UIButton = {\n  let b = UIButton()\n  b.setTitle(\"Send\", for: .normal)\n"
       "  b.accessibilityLabel = \"Post\"\n  return b\n}()",
       {{4, 3, "b", "Send", "Post"}},
       {{4, 3, "b", "Send", "Post"}}},
      {"func setUp() {\n  send.setTitle(\"Send\", for: .normal)\n"
       "  DispatchQueue.main.async { self.send.accessibilityLabel = \"Post\" }\n}",
       {{3, 30, "send", "Send", "Post"}},
       {}},
      // No letter or digit: nothing to speak.
      {"next.setTitle(\"→\", for: .normal)\nnext.accessibilityLabel = \"Next page\"",
       {{2, 1, "next", "→", "Next page"}},
       {}},
  };
  // Each source runs twice, once per mode, and the failure message names the source.
  for (const Case& c : cases) {
    EXPECT_EQ(reportedBy(c.source), c.defaultFindings) << c.source;
    EXPECT_EQ(reportedBy(c.source, AnalysisMode{.precise = true}), c.preciseFindings) << c.source;
  }
}

}  // namespace
}  // namespace kestrivane::rules
