#include "rules/uikit/UIKitAccessibilityHintRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

struct Reported {
  int64_t line;
  int64_t column;
  std::string name;
  std::string title;
  std::string word;
  bool operator==(const Reported&) const = default;
};

std::vector<Reported> reportedBy(const std::string& source, AnalysisMode mode = {}) {
  std::vector<Reported> reported;
  for (const Finding& finding :
       testing::runRule(RuleType::of<UIKitAccessibilityHintRule>(), source, "Test.swift", mode)) {
    EXPECT_EQ(finding.id(), "A11Y.UIKIT.ACCESSIBILITY_HINT");
    // "Button 'N' with title 'T' performs a 'W' action. ..."
    const std::string& d = finding.description();
    const std::string prefix = "Button '";
    const std::string a = "' with title '";
    const std::string b = "' performs a '";
    const std::string suffix =
        "' action. Consider adding an accessibilityHint to explain what will happen.";
    size_t aAt = d.find(a);
    size_t bAt = d.rfind(b);
    if (!d.starts_with(prefix) || aAt == std::string::npos || bAt == std::string::npos ||
        !d.ends_with(suffix)) {
      ADD_FAILURE() << "unexpected description: " << d;
      continue;
    }
    Reported r{finding.location().startLine, finding.location().startColumn,
               d.substr(prefix.size(), aAt - prefix.size()),
               d.substr(aAt + a.size(), bAt - aAt - a.size()),
               d.substr(bAt + b.size(), d.size() - suffix.size() - bAt - b.size())};
    EXPECT_EQ(finding.evidence().summary, "Button '" + r.title + "' without accessibility hint");
    EXPECT_EQ(finding.evidence().snippets.at(0).code,
              r.name + ".setTitle(\"" + r.title + "\", ...)");
    EXPECT_EQ(finding.fix().patch,
              r.name + ".accessibilityHint = \"Describe the result of this action\"");
    EXPECT_EQ(finding.location().endLine, r.line);
    EXPECT_EQ(finding.location().endColumn, r.column + 10);
    reported.push_back(std::move(r));
  }
  return reported;
}

TEST(UIKitAccessibilityHintRuleTest, ReportsActionTitlesOfNamesWithoutAHint) {
  struct Case {
    std::string source;
    std::vector<Reported> expected;
  };
  const std::vector<Case> cases = {
      {"deleteButton.setTitle(\"Delete Account\", for: .normal)",
       {{1, 1, "deleteButton", "Delete Account", "delete"}}},
      // Any hint assignment to the name, anywhere in the file and whatever its value.
      {"deleteButton.accessibilityHint = \"Removes your account permanently\"\n"
       "deleteButton.setTitle(\"Delete Account\", for: .normal)",
       {}},
      {"deleteButton.setTitle(\"Delete Account\", for: .normal)\n"
       "deleteButton.accessibilityHint = nil",
       {}},
      {"deleteButton.setTitle(\"Delete\", for: .normal)\nself.deleteButton.accessibilityHint = "
       "\"\"",
       {}},
      {"deleteButton.setTitle(\"Delete\", for: .normal)\notherButton.accessibilityHint = \"x\"",
       {{1, 1, "deleteButton", "Delete", "delete"}}},
      {"deleteButton.setTitle(\"Delete\", for: .normal)\ndeleteButton.accessibilityLabel = \"x\"",
       {{1, 1, "deleteButton", "Delete", "delete"}}},
      {"okButton.setTitle(\"OK\", for: .normal)", {}},
      {"b.setTitle(NSLocalizedString(\"delete\", comment: \"\"), for: .normal)", {}},
      {"self.payButton.setTitle(\"Pay now\", for: .normal)",
       {{1, 1, "payButton", "Pay now", "pay"}}},
      {"cell.payButton.setTitle(\"Pay now\", for: .normal)", {}},
      // Substrings count, in list order.
      {"b.setTitle(\"Prepay\", for: .normal)", {{1, 1, "b", "Prepay", "pay"}}},
      // "Replay" and "Display" hold "play", not the contiguous "pay".
      {"b.setTitle(\"Replay\", for: .normal)", {}},
      {"b.setTitle(\"Display\", for: .normal)", {}},
      {"b.setTitle(\"Save and Send\", for: .normal)", {{1, 1, "b", "Save and Send", "send"}}},
      // The last title and position of a name win.
      {"b.setTitle(\"Delete\", for: .normal)\n  b.setTitle(\"Remove\", for: .normal)",
       {{2, 3, "b", "Remove", "remove"}}},
      {"b.setTitle(\"Delete\", for: .normal)\nb.setTitle(\"OK\", for: .normal)", {}},
      // Findings come in the order of the setTitle calls, whatever the names.
      {"zed.setTitle(\"Buy\", for: .normal)\nalpha.setTitle(\"Send\", for: .normal)",
       {{1, 1, "zed", "Buy", "buy"}, {2, 1, "alpha", "Send", "send"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reportedBy(c.source), c.expected) << c.source;
  }
}

TEST(UIKitAccessibilityHintRuleTest, MetadataAndFindingFields) {
  const RuleInfo& info = UIKitAccessibilityHintRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.UIKIT.ACCESSIBILITY_HINT");
  EXPECT_EQ(info.name, "UIKit Consider Adding Accessibility Hint");
  EXPECT_EQ(info.description,
            "Complex actions may benefit from an accessibility hint explaining the result");
  EXPECT_EQ(info.severity, Severity::info);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::uikit);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "4.1.2");

  const std::string source =
      "override func viewDidLoad() {\n"
      "    super.viewDidLoad()\n"
      "    deleteButton.setTitle(\"Delete Account\", for: .normal)\n"
      "}\n";
  auto findings = testing::runRule<UIKitAccessibilityHintRule>(source, "Account.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.id(), "A11Y.UIKIT.ACCESSIBILITY_HINT");
  EXPECT_EQ(f.title(), "Complex action may need hint");
  EXPECT_EQ(f.description(),
            "Button 'deleteButton' with title 'Delete Account' performs a 'delete' action. "
            "Consider adding an accessibilityHint to explain what will happen.");
  EXPECT_EQ(f.severity(), Severity::info);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.5);
  EXPECT_EQ(f.category(), IssueCategory::semantics);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::uikit);
  EXPECT_EQ(f.location(), (Location{"Account.swift", 3, 5, 3, 15}));
  EXPECT_EQ(f.evidence().summary, "Button 'Delete Account' without accessibility hint");
  ASSERT_EQ(f.evidence().snippets.size(), 1u);
  EXPECT_EQ(f.evidence().snippets[0],
            (Snippet{"deleteButton.setTitle(\"Delete Account\", ...)", 3, 3}));
  EXPECT_EQ(f.fix().suggestion, "Add accessibilityHint to describe what happens when activated");
  EXPECT_EQ(f.fix().patch,
            "deleteButton.accessibilityHint = \"Describe the result of this action\"");
  ASSERT_EQ(f.fix().references.size(), 1u);
  EXPECT_EQ(f.fix().references[0],
            (Reference{"Apple - accessibilityHint",
                       "https://developer.apple.com/documentation/objectivec/nsobject/"
                       "1615093-accessibilityhint"}));
}

TEST(UIKitAccessibilityHintRuleTest, PreciseModeReadsTitlesAsWords) {
  struct Case {
    std::string source;
    std::vector<Reported> defaultFindings;
    std::vector<Reported> preciseFindings;
  };
  const std::vector<Case> cases = {
      {"b.setTitle(\"Delete\", for: .normal)",
       {{1, 1, "b", "Delete", "delete"}},
       {{1, 1, "b", "Delete", "delete"}}},
      {"b.setTitle(\"Prepay\", for: .normal)", {{1, 1, "b", "Prepay", "pay"}}, {}},
      {"b.setTitle(\"button.delete\", for: .normal)", {{1, 1, "b", "button.delete", "delete"}}, {}},
      {"b.setTitle(\"Delete All Messages\", for: .normal)",
       {{1, 1, "b", "Delete All Messages", "delete"}},
       {}},
      // The word reported is the first whole word of the list.
      {"b.setTitle(\"Resend and Pay\", for: .normal)",
       {{1, 1, "b", "Resend and Pay", "send"}},
       {{1, 1, "b", "Resend and Pay", "pay"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reportedBy(c.source), c.defaultFindings) << c.source;
    EXPECT_EQ(reportedBy(c.source, AnalysisMode{.precise = true}), c.preciseFindings) << c.source;
  }
}

}  // namespace
}  // namespace kestrivane::rules
