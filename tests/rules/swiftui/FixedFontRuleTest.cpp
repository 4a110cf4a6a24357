/*
 * Tests FixedFontRule, which reports fixed-size font constructors passed to `.font(...)`. Each
 * constructor form has its own evidence summary and confidence. The default mode reports every
 * such font on the modified view chain. Precise mode drops sizes that scale, sizes the user
 * adjusts through controls, large sizes, symbol images, glyphs and views every caller hides, and
 * it looks through the font's own modifiers. Further checks cover the rule metadata, the full text
 * of a finding, how long snippets are cut, and project-wide runs whose other files decide whether
 * a view is ever read.
 */
#include "rules/swiftui/FixedFontRule.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/ProjectSupport.h"
#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Line, column, evidence summary and confidence of every finding.
using Reported = std::vector<std::tuple<int64_t, int64_t, std::string, double>>;

// Checks each finding's id and flattens it to line, column, summary and confidence; the vector is
// compared exactly, so finding order and count matter.
Reported summarize(const std::vector<Finding>& findings) {
  Reported reported;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.FIXED_FONT");
    reported.emplace_back(finding.location().startLine, finding.location().startColumn,
                          finding.evidence().summary, finding.confidence());
  }
  return reported;
}

// Expected summaries, one for each constructor form; the cases pair them with confidences of 0.9,
// 0.85 and 0.95 respectively.
const std::string kSystem = "Font with fixed size: .system(size:)";
const std::string kCustomSize = "Font with fixed size: .custom(..., size:)";
const std::string kCustomFixed = "Font with fixed size: .custom(..., fixedSize:)";

// Default-mode cases; column 1 is where the `Text` at the start of the chain begins, not where
// `.font` is.
TEST(FixedFontRuleTest, RecognisesFixedSizeFontConstructors) {
  struct Case {
    std::string source;
    Reported expected;
  };
  const std::vector<Case> cases = {
      {"Text(\"x\").font(.system(size: 14))", {{1, 1, kSystem, 0.9}}},
      {"Text(\"x\").font(.system(size: 14, weight: .bold))", {{1, 1, kSystem, 0.9}}},
      {"Text(\"x\").font(Font.system(size: 14))", {{1, 1, kSystem, 0.9}}},
      {"Text(\"x\").font(.custom(\"Avenir\", size: 17))", {{1, 1, kCustomSize, 0.85}}},
      {"Text(\"x\").font(.custom(\"Avenir\", fixedSize: 17))", {{1, 1, kCustomFixed, 0.95}}},
      {"Text(\"x\").font(.custom(\"Avenir\", size: 17, relativeTo: .body))", {}},
      {"Text(\"x\").font(.custom(\"Avenir\"))", {}},
      {"Text(\"x\").font(.system(.body))", {}},
      {"Text(\"x\").font(.title)", {}},
      {"Text(\"x\").font(myFont)", {}},
      // The outer member is `bold`, not `system`.
      {"Text(\"x\").font(.system(size: 14).bold())", {}},
      // Only fonts given to `.font(...)` count.
      {"let f = Font.system(size: 12)", {}},
      {"Text(\"x\").fontWeight(.system(size: 14))", {}},
      // Only the first argument is examined, whatever its label.
      {"Text(\"x\").font(font: .system(size: 14))", {{1, 1, kSystem, 0.9}}},
      {"Text(\"x\").font(.title, .system(size: 14))", {}},
      {"VStack {\n  Text(\"a\").font(.system(size: 10))\n  Text(\"b\")\n    .font(.custom(\"A\", "
       "size: 9))\n}",
       {{2, 3, kSystem, 0.9}, {3, 3, kCustomSize, 0.85}}},
      // A chain of two `.font` calls shares one start offset: only the outer call is judged
      // once it is reported; the inner one is judged when the outer is not a fixed font.
      {"Text(\"x\").font(.system(size: 14)).font(.custom(\"A\", size: 9))",
       {{1, 1, kCustomSize, 0.85}}},
      {"Text(\"x\").font(.system(size: 14)).font(.title)", {{1, 1, kSystem, 0.9}}},
  };
  // The default mode is used for every case here.
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<FixedFontRule>(c.source)), c.expected) << c.source;
  }
}

// Each case lists the default-mode and the precise-mode result for the same source.
TEST(FixedFontRuleTest, PreciseModeSkipsSymbolsAndScalingSizesAndSeesFontModifiers) {
  struct Case {
    std::string source;
    Reported plain;
    Reported precise;
  };
  const std::string scaled =
      "struct Badge: View {\n"
      "  @ScaledMetric(relativeTo: .body) var badgeSize: CGFloat = 12\n"
      "  let metricSize = UIFontMetrics.default.scaledValue(for: 15)\n"
      "  var body: some View {\n"
      "    Text(\"a\").font(.system(size: badgeSize))\n"
      "    Text(\"b\").font(.system(size: metricSize * 1.2))\n"
      "    Text(\"c\").font(.custom(\"A\", size: self.badgeSize))\n"
      "    Text(\"d\").font(.system(size: fixedSize))\n"
      "  }\n"
      "}\n";
  // A Label keeps its report in precise mode because it also carries text. Of the sizes 48, 40.0
  // and 34, only 34 is reported, and the constant `Layout.amount` is resolved to 48 just as a
  // literal would be.
  const std::vector<Case> cases = {
      // A symbol image is sized by its font; the text beside it is not.
      {"Image(systemName: \"gear\").font(.system(size: 20))", {{1, 1, kSystem, 0.9}}, {}},
      {"Image(systemName: \"gear\")\n  .resizable()\n  .font(.system(size: 20, weight: .bold))",
       {{1, 1, kSystem, 0.9}},
       {}},
      {"Label(\"Gear\", systemImage: \"gear\").font(.system(size: 20))",
       {{1, 1, kSystem, 0.9}},
       {{1, 1, kSystem, 0.9}}},
      {"Text(\"x\").font(.system(size: UIFontMetrics.default.scaledValue(for: 14)))",
       {{1, 1, kSystem, 0.9}},
       {}},
      {"Text(\"x\").font(.system(size: UIFont.preferredFont(forTextStyle: .body).pointSize))",
       {{1, 1, kSystem, 0.9}},
       {}},
      // As large as body text at the third accessibility size (40 pt), or larger.
      {"Text(total).font(.system(size: 48, weight: .bold))\nText(\"x\").font(.system(size: 40.0))\n"
       "Text(\"y\").font(.system(size: 34))",
       {{1, 1, kSystem, 0.9}, {2, 1, kSystem, 0.9}, {3, 1, kSystem, 0.9}},
       {{3, 1, kSystem, 0.9}}},
      {"enum Layout { static let amount: CGFloat = 48; static let note = 13.0 }\n"
       "Text(total).font(.system(size: Layout.amount))\nText(n).font(.system(size: Layout.note))",
       {{2, 1, kSystem, 0.9}, {3, 1, kSystem, 0.9}},
       {{3, 1, kSystem, 0.9}}},
      {scaled,
       {{5, 5, kSystem, 0.9},
        {6, 5, kSystem, 0.9},
        {7, 5, kCustomSize, 0.85},
        {8, 5, kSystem, 0.9}},
       {{8, 5, kSystem, 0.9}}},
      // The font's own modifiers keep its fixed size.
      {"Text(\"x\").font(.system(size: 10).bold())", {}, {{1, 1, kSystem, 0.9}}},
      {"Text(\"x\").font(.system(size: 10).weight(.semibold).italic())",
       {},
       {{1, 1, kSystem, 0.9}}},
      {"Text(\"x\").font(Font.custom(\"A\", fixedSize: 9).monospacedDigit())",
       {},
       {{1, 1, kCustomFixed, 0.95}}},
      {"Text(\"x\").font(.custom(\"A\", size: 9, relativeTo: .body).bold())", {}, {}},
      // A custom font given a `size:` scales with the body text style.
      {"Text(\"x\").font(.custom(\"A\", size: 9))", {{1, 1, kCustomSize, 0.85}}, {}},
      {"Text(\"x\").font(.body.bold())\nText(\"y\").font(.system(size: 9).scaled())", {}, {}},
      {"Image(systemName: \"x\").font(.system(size: 10).bold())", {}, {}},
  };
  // Both modes run on the same source, so each case shows exactly what precise mode adds or drops.
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<FixedFontRule>(c.source)), c.plain) << c.source;
    EXPECT_EQ(summarize(testing::runRulePrecise<FixedFontRule>(c.source)), c.precise) << c.source;
  }
}

// Checks the static rule metadata and every field of one default-mode finding.
TEST(FixedFontRuleTest, MetadataAndFindingText) {
  const RuleInfo& info = FixedFontRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.SWIFTUI.FIXED_FONT");
  EXPECT_EQ(info.name, "Fixed Font Size");
  EXPECT_EQ(info.description, "Fixed font sizes don't scale with Dynamic Type settings");
  EXPECT_EQ(info.severity, Severity::info);
  EXPECT_EQ(info.category, IssueCategory::dynamicType);
  EXPECT_EQ(info.framework, Framework::swiftui);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  // The only WCAG reference is criterion 1.4.4.
  EXPECT_EQ(info.wcagReferences[0]->criterion, "1.4.4");

  // The location starts where the modified view chain starts.
  const auto findings = testing::runRule<FixedFontRule>(
      "VStack {\n  Text(\"x\")\n    .padding()\n    .font(.system(size: 14))\n}\n", "F.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "Fixed font size detected");
  EXPECT_EQ(f.description(),
            "Using .system(size:) creates a font that won't scale with the user's Dynamic Type "
            "settings. Users who need larger text for accessibility won't benefit from their "
            "system settings.");
  EXPECT_EQ(f.severity(), Severity::info);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.9);
  EXPECT_EQ(f.category(), IssueCategory::dynamicType);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::swiftui);
  EXPECT_EQ(f.location(), (Location{"F.swift", 2, 3, 4, 29}));
  EXPECT_EQ(f.evidence().summary, "Font with fixed size: .system(size:)");
  EXPECT_EQ(
      f.evidence().snippets,
      (std::vector<Snippet>{{"Text(\"x\")\n    .padding()\n    .font(.system(size: 14))", 2, 4}}));
  EXPECT_EQ(f.fix().suggestion,
            "Use .system(.body) or another text style, or use .dynamicTypeSize(...) for relative "
            "scaling");
  // No automatic patch is offered.
  EXPECT_EQ(f.fix().patch, std::nullopt);
  EXPECT_EQ(f.fix().references,
            (std::vector<Reference>{
                {"Apple Developer - Scaling Fonts Automatically",
                 "https://developer.apple.com/documentation/swiftui/applying-custom-fonts-to-text"},
                {"Human Interface Guidelines - Typography",
                 "https://developer.apple.com/design/human-interface-guidelines/typography"}}));
  // The fingerprint is a 64-character string.
  EXPECT_EQ(f.fingerprint().size(), 64u);

  // The `.custom(..., size:)` form names itself in the description and suggests `relativeTo:`
  // instead of a text style.
  const auto custom = testing::runRule<FixedFontRule>("Text(\"x\").font(.custom(\"A\", size: 9))");
  ASSERT_EQ(custom.size(), 1u);
  EXPECT_EQ(custom[0].description(),
            "Using .custom(..., size:) creates a font that won't scale with the user's Dynamic "
            "Type settings. Users who need larger text for accessibility won't benefit from "
            "their system settings.");
  EXPECT_EQ(custom[0].fix().suggestion,
            "Use .custom(..., relativeTo: .body) to scale with Dynamic Type");
}

// The code snippet is cut to its first 200 characters and `...` is appended, so it is 203
// characters long.
TEST(FixedFontRuleTest, LongSnippetIsCutAt200Characters) {
  const std::string text(300, 'a');
  const auto findings =
      testing::runRule<FixedFontRule>("Text(\"" + text + "\").font(.system(size: 14))");
  ASSERT_EQ(findings.size(), 1u);
  const std::string& code = findings[0].evidence().snippets.at(0).code;
  // The cut falls inside the 300-letter string, so nothing after it, including the `.font` call,
  // remains.
  EXPECT_EQ(code, ("Text(\"" + text).substr(0, 200) + "...");
}

// Precise mode treats a size changed by the view's own controls, and a single letter used as a
// glyph, as not reading text.
TEST(FixedFontRuleTest, PreciseModeSkipsUserAdjustedSizesAndOneLetterGlyphs) {
  struct Case {
    std::string source;
    Reported plain;
    Reported precise;
  };
  const Reported fixed = {{1, 1, kSystem, 0.9}};
  // fontSize is @State that a Button action increments, and it is also handed to Lines. There
  // Lines' own `fontSize` is skipped as well, even though Lines has no controls. The line-11
  // report starts at column 25, after `  var body: some View { `.
  const std::string adjusted =
      "struct CodeView: View {\n"
      "  @State private var fontSize: CGFloat = 12\n"
      "  var body: some View {\n"
      "    Button { fontSize += 1 } label: { Image(systemName: \"plus\") }\n"
      "    Text(code).font(.system(size: fontSize))\n"
      "    Lines(fontSize: fontSize)\n"
      "  }\n"
      "}\n"
      "struct Lines: View {\n"
      "  var fontSize: CGFloat = 13\n"
      "  var body: some View { Text(line).font(.system(size: fontSize, design: .monospaced)) }\n"
      "}\n";
  // A size changed by a Slider binding or by a function a Button calls counts as user-adjusted; a
  // change made in `.onAppear` does not.
  const std::vector<Case> cases = {
      // A size the view's own controls change, here or in the view it is handed to.
      {adjusted, {{5, 5, kSystem, 0.9}, {11, 25, kSystem, 0.9}}, {}},
      {"@State var size: CGFloat = 14\nSlider(value: $size, in: 10...30)\n"
       "Text(t).font(.system(size: size))",
       {{3, 1, kSystem, 0.9}},
       {}},
      {"@State var size: CGFloat = 14\nfunc bigger() { size = min(size + 2, 30) }\n"
       "Button(\"Bigger\", action: bigger)\nText(t).font(.system(size: size))",
       {{4, 1, kSystem, 0.9}},
       {}},
      // Changed by something else than a control, or never: still fixed.
      {"@State var size: CGFloat = 14\nText(t).font(.system(size: size)).onAppear { size += 2 }",
       {{2, 1, kSystem, 0.9}},
       {{2, 1, kSystem, 0.9}}},
      // One letter on a button, or a name's initial, is a glyph.
      {"Button { bold.toggle() } label: { Text(\"B\").font(.system(size: 16, weight: .bold)) }",
       {{1, 35, kSystem, 0.9}},
       {}},
      {"Text(name.prefix(1)).font(.system(size: 18))", fixed, {}},
      {"let initial = name.prefix(1).uppercased()\n"
       "Circle().overlay(Text(initial).font(.system(size: 18)))",
       {{2, 18, kSystem, 0.9}},
       {}},
      // A word on a button, a letter elsewhere, or a whole name is text.
      {"Button { go() } label: { Text(\"Go\").font(.system(size: 16)) }",
       {{1, 26, kSystem, 0.9}},
       {{1, 26, kSystem, 0.9}}},
      {"Text(\"A\").font(.system(size: 16))", fixed, fixed},
      {"Text(name).font(.system(size: 18))", fixed, fixed},
  };
  // As above, each source is run in both modes.
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<FixedFontRule>(c.source)), c.plain) << c.source;
    EXPECT_EQ(summarize(testing::runRulePrecise<FixedFontRule>(c.source)), c.precise) << c.source;
  }
}

// Precise mode: glyphs that are not reading text, and views nobody reads.
TEST(FixedFontRuleTest, PreciseModeLeavesGlyphsAndViewsEveryCallerHides) {
  // Each case carries its own source and the other project files that decide whether the view is
  // ever read.
  struct Case {
    std::string name;
    std::string source;
    std::vector<std::string> otherFiles;
    size_t preciseCount;  // the default mode reports the one fixed font
  };
  // A view with one fixed font; whether it is reported depends on how callers in other files use
  // it.
  const std::string badge =
      "struct CountBadge: View {\n  var body: some View {\n"
      "    Text(title).font(.system(size: 11))\n  }\n}\n";
  // Emoji, icon-font characters, fonts named for icons and text inside an avatar view are glyphs;
  // a font named for reading keeps its report. CountBadge is skipped only when every construction
  // is hidden.
  const std::vector<Case> cases = {
      {"an emoji", "let v = Text(emoji).font(.system(size: 40))\n", {}, 0},
      {"an icon font's character",
       "let v = Text(verbatim: item.icon.unicode).font(.custom(\"Icons\", fixedSize: 18))\n",
       {},
       0},
      {"text in a font named for icons",
       "let v = Text(code).font(.custom(\"MaterialIcons-Regular\", fixedSize: 20))\n",
       {},
       0},
      {"text in a font named for reading",
       "let v = Text(code).font(.custom(\"Avenir-Book\", fixedSize: 20))\n",
       {},
       1},
      {"letters inside an avatar view",
       "struct AvatarView: View {\n  var body: some View {\n"
       "    Text(initials).font(.system(size: 20))\n  }\n}\n",
       {},
       0},
      {"reading text", "let v = Text(title).font(.system(size: 12))\n", {}, 1},
      {"a view shown plainly somewhere",
       badge,
       {"let a = CountBadge().accessibilityHidden(true)\nlet b = CountBadge()\n"},
       1},
      {"a view every caller hides", badge, {"let a = CountBadge().accessibilityHidden(true)\n"}, 0},
  };
  for (const Case& c : cases) {
    // Names the failing case in the output, since the sources alone are hard to tell apart.
    SCOPED_TRACE(c.name);
    // The default mode ignores other files and reports the single fixed font in every case.
    EXPECT_EQ(testing::runRule<FixedFontRule>(c.source).size(), 1u);
    // The project run takes the other files into account and must give exactly preciseCount
    // findings.
    EXPECT_EQ(testing::runRuleInProject<FixedFontRule>(c.source, c.otherFiles).size(),
              c.preciseCount);
  }
}

}  // namespace
}  // namespace kestrivane::rules
