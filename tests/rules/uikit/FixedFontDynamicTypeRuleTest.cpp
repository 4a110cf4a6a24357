#include "rules/uikit/FixedFontDynamicTypeRule.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Line, column and patch (which names the element) of every finding.
using Reported = std::vector<std::tuple<int64_t, int64_t, std::string>>;

Reported summarize(const std::vector<Finding>& findings) {
  Reported reported;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.UIKIT.FIXED_FONT_DYNAMIC_TYPE");
    reported.emplace_back(finding.location().startLine, finding.location().startColumn,
                          finding.fix().patch.value_or(""));
  }
  return reported;
}

std::string patchFor(const std::string& name) {
  return name + ".adjustsFontForContentSizeCategory = true";
}

TEST(FixedFontDynamicTypeRuleTest, ReportsFixedFontsWithoutAdjustment) {
  struct Case {
    std::string source;
    Reported expected;
  };
  const std::string titleLabel =
      "let titleLabel = UILabel()\ntitleLabel.font = UIFont.systemFont(ofSize: 17)\n";
  const std::vector<Case> cases = {
      {titleLabel, {{2, 1, patchFor("titleLabel")}}},
      // Switching the adjustment on anywhere in the file, even earlier, silences it.
      {titleLabel + "titleLabel.adjustsFontForContentSizeCategory = true\n", {}},
      {"titleLabel.adjustsFontForContentSizeCategory = true\n" + titleLabel, {}},
      {titleLabel + "titleLabel.adjustsFontForContentSizeCategory = false\n",
       {{2, 1, patchFor("titleLabel")}}},
      {titleLabel + "otherLabel.adjustsFontForContentSizeCategory = true\n",
       {{2, 1, patchFor("titleLabel")}}},
      // A name without "label"/"text" counts only once declared as a text element.
      {"var caption: UITextView!\ncaption.font = .boldSystemFont(ofSize: 12)\n",
       {{2, 1, patchFor("caption")}}},
      {"let caption = UITextField()\ncaption.font = .systemFont(ofSize: 12)\n",
       {{2, 1, patchFor("caption")}}},
      {"var caption: UITextField?\ncaption.font = UIFont(name: \"Avenir\", size: 14)\n",
       {{2, 1, patchFor("caption")}}},
      {"caption.font = .boldSystemFont(ofSize: 12)\n", {}},
      {"caption.font = .systemFont(ofSize: 12)\nvar caption: UILabel!\n", {}},
      {"var caption: MyLabel\ncaption.font = .systemFont(ofSize: 12)\n", {}},
      {"let caption = UILabel.init()\ncaption.font = .systemFont(ofSize: 12)\n", {}},
      // The name alone qualifies, in any letter case.
      {"headerText.font = .italicSystemFont(ofSize: 12)\n", {{1, 1, patchFor("headerText")}}},
      {"promoLABEL.font = .systemFont(ofSize: 12)\n", {{1, 1, patchFor("promoLABEL")}}},
      {"self.subtitleLabel.font = UIFont(name: \"Avenir\", size: 14)\n",
       {{1, 1, patchFor("subtitleLabel")}}},
      // The argument label decides, not its value.
      {"nameLabel.font = .systemFont(ofSize: size)\n", {{1, 1, patchFor("nameLabel")}}},
      // Not a fixed font call.
      {"nameLabel.font = UIFont(name: \"Avenir\", size: 14)!\n", {}},
      {"nameLabel.font = UIFont.preferredFont(forTextStyle: .body)\n", {}},
      {"nameLabel.font = .monospacedDigitSystemFont(ofSize: 12, weight: .regular)\n", {}},
      {"nameLabel.font = .systemFont(12)\n", {}},
      {"nameLabel.font = bodyFont\n", {}},
      // The base must be a plain name or a member of self.
      {"button.titleLabel?.font = .systemFont(ofSize: 12)\n", {}},
      {"cell.textLabel.font = .systemFont(ofSize: 12)\n", {}},
      {"nameLabel.font += .systemFont(ofSize: 12)\n", {}},
      // Only the later of two assignments is kept.
      {"nameLabel.font = .systemFont(ofSize: 12)\nnameLabel.font = .systemFont(ofSize: 14)\n",
       {{2, 1, patchFor("nameLabel")}}},
      // Several elements are reported in source order.
      {"zLabel.font = .systemFont(ofSize: 12)\naLabel.font = .systemFont(ofSize: 12)\n",
       {{1, 1, patchFor("zLabel")}, {2, 1, patchFor("aLabel")}}},
      {"class VC: UIViewController {\n  @IBOutlet weak var caption: UILabel!\n  override func "
       "viewDidLoad() {\n    super.viewDidLoad()\n    self.caption.font = "
       "UIFont.systemFont(ofSize: "
       "14)\n  }\n}\n",
       {{5, 5, patchFor("caption")}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<FixedFontDynamicTypeRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(FixedFontDynamicTypeRuleTest, PreciseModeFollowsChainsAndScalingSizes) {
  struct Case {
    std::string source;
    Reported plain;
    Reported precise;
  };
  const std::string preferred = "UIFont.preferredFont(forTextStyle: .body).pointSize";
  const std::string barButton =
      "let publish = UIButton()\npublish.titleLabel?.font = .systemFont(ofSize: 15)\n"
      "navigationItem.rightBarButtonItem = UIBarButtonItem(customView: publish)\n";
  const std::vector<Case> cases = {
      // A size read from the user's setting follows it.
      {"nameLabel.font = .systemFont(ofSize: " + preferred + ")\n",
       {{1, 1, patchFor("nameLabel")}},
       {}},
      {"let bodySize = " + preferred +
           " * 1.1\nnameLabel.font = .boldSystemFont(ofSize: bodySize)\n",
       {{2, 1, patchFor("nameLabel")}},
       {}},
      {"nameLabel.font = UIFont(name: \"Avenir\", size: "
       "UIFontMetrics.default.scaledValue(for: 14))\n",
       {{1, 1, patchFor("nameLabel")}},
       {}},
      // The size of a font another view already has follows that font.
      {"button.titleLabel?.font = .systemFont(ofSize: titleLabel.font.pointSize)\n"
       "nameLabel.font = .systemFont(ofSize: headerLabel.font?.pointSize ?? 17)\n",
       {{2, 1, patchFor("nameLabel")}},
       {}},
      // As large as body text at the third accessibility size (40 pt), or larger.
      {"amountLabel.font = .systemFont(ofSize: 40)\nnameLabel.font = .systemFont(ofSize: 20)\n",
       {{1, 1, patchFor("amountLabel")}, {2, 1, patchFor("nameLabel")}},
       {{2, 1, patchFor("nameLabel")}}},
      {"let size: CGFloat = 14\nnameLabel.font = .systemFont(ofSize: size)\n",
       {{2, 1, patchFor("nameLabel")}},
       {{2, 1, patchFor("nameLabel")}}},
      // Member chains and optional chains name the element.
      {"button.titleLabel?.font = .systemFont(ofSize: 14)\n",
       {},
       {{1, 1, patchFor("button.titleLabel?")}}},
      {"self.cell.textLabel!.font = .systemFont(ofSize: 14)\n",
       {},
       {{1, 1, patchFor("cell.textLabel!")}}},
      {"button.titleLabel?.font = .systemFont(ofSize: 14)\n"
       "button.titleLabel!.adjustsFontForContentSizeCategory = true\n",
       {},
       {}},
      {"cell.detailTextLabel?.font = .systemFont(ofSize: 14)\n"
       "searchBar.searchTextField.font = .systemFont(ofSize: 14)\n",
       {},
       {{1, 1, patchFor("cell.detailTextLabel?")}, {2, 1, patchFor("searchBar.searchTextField")}}},
      {"button.imageView?.font = .systemFont(ofSize: 14)\nitems[0].label.font = "
       ".systemFont(ofSize: 14)\nstyle.labelCustomization.font = .systemFont(ofSize: 14)\n",
       {},
       {}},
      // A custom font stays fixed when unwrapped or given a fallback.
      {"nameLabel.font = UIFont(name: \"Avenir\", size: 14)!\n",
       {},
       {{1, 1, patchFor("nameLabel")}}},
      {"nameLabel.font = UIFont(name: \"Avenir\", size: 14) ?? .systemFont(ofSize: 14)\n",
       {},
       {{1, 1, patchFor("nameLabel")}}},
      {"nameLabel.font = customFont ?? .systemFont(ofSize: 14)\n", {}, {}},
      // An icon font draws pictures, not reading text.
      {"badgeLabel.font = UIFont(name: \"FontAwesome5Free-Solid\", size: 14)!\n", {}, {}},
      {"nameLabel.font = isCompact ? .systemFont(ofSize: 12) : .systemFont(ofSize: 14)\n", {}, {}},
      // What both modes report is the same finding.
      {"self.titleLabel.font = .systemFont(ofSize: 17)\n",
       {{1, 1, patchFor("titleLabel")}},
       {{1, 1, patchFor("titleLabel")}}},
      // A bar item's custom view keeps its size: the Large Content Viewer shows it enlarged.
      {barButton, {}, {{2, 1, "publish.showsLargeContentViewer = true"}}},
      {barButton + "publish.showsLargeContentViewer = true\n", {}, {}},
      {barButton + "self.publish.addInteraction(UILargeContentViewerInteraction())\n", {}, {}},
      {barButton + "draftLabel.font = .systemFont(ofSize: 12)\n"
                   "other.showsLargeContentViewer = true\n",
       {{4, 1, patchFor("draftLabel")}},
       {{2, 1, "publish.showsLargeContentViewer = true"}, {4, 1, patchFor("draftLabel")}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<FixedFontDynamicTypeRule>(c.source)), c.plain) << c.source;
    EXPECT_EQ(summarize(testing::runRulePrecise<FixedFontDynamicTypeRule>(c.source)), c.precise)
        << c.source;
  }
}

TEST(FixedFontDynamicTypeRuleTest, MetadataAndFindingText) {
  const RuleInfo& info = FixedFontDynamicTypeRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.UIKIT.FIXED_FONT_DYNAMIC_TYPE");
  EXPECT_EQ(info.name, "Fixed Font Without Dynamic Type");
  EXPECT_EQ(info.description, "Text element uses fixed font without enabling Dynamic Type");
  EXPECT_EQ(info.severity, Severity::major);
  EXPECT_EQ(info.category, IssueCategory::dynamicType);
  EXPECT_EQ(info.framework, Framework::uikit);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "1.4.4");

  const auto findings = testing::runRule<FixedFontDynamicTypeRule>(
      "func setUp() {\n  let titleLabel = UILabel()\n  titleLabel.font = UIFont.systemFont(ofSize: "
      "17)\n}\n",
      "L.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "Fixed font without Dynamic Type support");
  EXPECT_EQ(f.description(),
            "'titleLabel' uses a fixed font size but adjustsFontForContentSizeCategory is not "
            "enabled. Users who need larger text won't benefit from their accessibility "
            "settings.");
  EXPECT_EQ(f.severity(), Severity::major);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.85);
  EXPECT_EQ(f.category(), IssueCategory::dynamicType);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::uikit);
  // A fixed ten-column span on the assignment's first line.
  EXPECT_EQ(f.location(), (Location{"L.swift", 3, 3, 3, 13}));
  EXPECT_EQ(f.evidence().summary,
            "Fixed font assigned without enabling adjustsFontForContentSizeCategory");
  EXPECT_EQ(f.evidence().snippets,
            (std::vector<Snippet>{{"titleLabel.font = UIFont.systemFont(ofSize: 17)", 3, 3}}));
  EXPECT_EQ(f.fix().suggestion,
            "Use UIFont.preferredFont(forTextStyle:) or set "
            "titleLabel.adjustsFontForContentSizeCategory = true");
  EXPECT_EQ(f.fix().patch, "titleLabel.adjustsFontForContentSizeCategory = true");
  EXPECT_EQ(f.fix().references,
            (std::vector<Reference>{
                {"Apple Developer - adjustsFontForContentSizeCategory",
                 "https://developer.apple.com/documentation/uikit/uicontentsizecategoryadjusting/"
                 "1771731-adjustsfontforcontentsizecategor"},
                {"Human Interface Guidelines - Typography",
                 "https://developer.apple.com/design/human-interface-guidelines/typography"}}));
  EXPECT_EQ(f.fingerprint().size(), 64u);
}

TEST(FixedFontDynamicTypeRuleTest, LongAssignmentSnippetIsCutAt200Characters) {
  const std::string name(250, 'n');
  const std::string assignment = "titleLabel.font = UIFont(name: \"" + name + "\", size: 14)";
  const auto findings = testing::runRule<FixedFontDynamicTypeRule>(assignment + "\n");
  ASSERT_EQ(findings.size(), 1u);
  const Snippet& snippet = findings[0].evidence().snippets.at(0);
  EXPECT_EQ(snippet.code, assignment.substr(0, 200) + "...");
  EXPECT_EQ(snippet.startLine, 1);
  EXPECT_EQ(snippet.endLine, 1);
}

}  // namespace
}  // namespace kestrivane::rules
