// Precise mode leaves out findings in preview code; checked through the real engine with
// every built-in rule, in both modes.

#include "rules/toolkit/PreviewCode.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/KestrivaneAnalyzer.h"
#include "rules/RuleLists.h"
#include "rules/project/FactGathering.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

using Lines = std::set<int64_t>;

// The lines of the findings all built-in rules report on `source`, in the given mode.
Lines reportedLines(const std::string& source, bool precise) {
  testing::TempDir dir;
  dir.write("Screen.swift", source);
  std::vector<RuleType> rules = SwiftUIRules::all();
  rules.insert(rules.end(), UIKitRules::all().begin(), UIKitRules::all().end());
  AnalysisConfig config;
  config.cacheConfig = CacheConfig::disabled();
  config.mode.precise = precise;
  const AnalysisResult result = KestrivaneAnalyzer(rules).analyze(dir.path().string(), config);
  EXPECT_TRUE(result.parseErrors.empty()) << result.parseErrors.front().message;
  Lines lines;
  for (const auto& finding : result.findings) lines.insert(finding.location().startLine);
  return lines;
}

// Line 5 is shipped UI with a fixed font, reported in both modes.
const std::string kShipped = R"(import SwiftUI

struct ScreenView: View {
    var body: some View {
        Text("Hello").font(.system(size: 12))
    }
}
)";

TEST(PreviewCodeTest, PreciseModeDropsFindingsInPreviewCode) {
  struct Case {
    const char* name;
    std::string code;  // appended to kShipped, from line 8 on
    Lines defaultLines;
    Lines preciseLines;
  };
  const std::vector<Case> cases{
      {"#Preview body",
       "#Preview {\n"
       "    NavigationStack { Text(\"P\").font(.system(size: 12)) }\n"
       "}\n",
       {5, 9},
       {5}},
      {"named #Preview with traits after an attribute",
       "@available(iOS 17.0, *)\n"
       "#Preview(\"Dark\", traits: .sizeThatFitsLayout) {\n"
       "    @Previewable @State var on = true\n"
       "    Text(\"P\").font(.system(size: 12))\n"
       "}\n",
       {5, 11},
       {5}},
      {"UIKit #Preview",
       "#Preview {\n"
       "    let label = UILabel()\n"
       "    label.font = UIFont.systemFont(ofSize: 14)\n"
       "    return label\n"
       "}\n",
       {5, 10},
       {5}},
      {"PreviewProvider type",
       "struct ScreenView_Previews: PreviewProvider {\n"
       "    static var previews: some View {\n"
       "        Text(\"P\").font(.system(size: 12))\n"
       "    }\n"
       "}\n",
       {5, 10},
       {5}},
      {"qualified PreviewProvider nested in another type",
       "enum Previews {\n"
       "    struct Light: SwiftUI.PreviewProvider {\n"
       "        static var previews: some View { Text(\"P\").font(.system(size: 12)) }\n"
       "    }\n"
       "}\n",
       {5, 10},
       {5}},
      {"conformance added by an extension",
       "extension ScreenView: PreviewProvider {\n"
       "    static var previews: some View { Text(\"P\").font(.system(size: 12)) }\n"
       "}\n",
       {5, 9},
       {5}},
      {"an extension of a preview type is preview code",
       "struct Gallery: PreviewProvider {\n"
       "    static var previews: some View { sample }\n"
       "}\n"
       "extension Gallery {\n"
       "    static var sample: some View { Text(\"P\").font(.system(size: 12)) }\n"
       "}\n",
       {5, 12},
       {5}},
      {"a View that is also a PreviewProvider keeps its body",
       "struct Card: View, PreviewProvider {\n"
       "    var body: some View { Text(\"C\").font(.system(size: 12)) }\n"
       "    static var previews: some View { Text(\"P\").font(.system(size: 12)) }\n"
       "}\n",
       {5, 9, 10},
       {5, 9}},
      {"previews declared in a plain extension of a provider",
       "struct Holder: PreviewProvider, View {\n"
       "    var body: some View { Text(\"H\").font(.system(size: 12)) }\n"
       "}\n"
       "extension Holder {\n"
       "    static var previews: some View { Text(\"P\").font(.system(size: 12)) }\n"
       "}\n",
       {5, 9, 12},
       {5, 9}},
      {"preview-like names are shipped UI",
       "struct PreviewCard: View {\n"
       "    var body: some View { Text(\"C\").font(.system(size: 12)) }\n"
       "}\n"
       "extension ScreenView {\n"
       "    var previews: some View { Text(\"P\").font(.system(size: 12)) }\n"
       "}\n",
       {5, 9, 12},
       {5, 9, 12}},
      {"a view that only previews make",
       "struct MockRow: View {\n"
       "    var body: some View { Text(\"M\").font(.system(size: 12)) }\n"
       "}\n"
       "#Preview { MockRow() }\n",
       {5, 9},
       {5}},
      {"a view the app makes as well as its previews",
       "struct Row: View {\n"
       "    var body: some View { Text(\"R\").font(.system(size: 12)) }\n"
       "}\n"
       "struct Rows: View { var body: some View { Row() } }\n"
       "#Preview { Row() }\n",
       {5, 9},
       {5, 9}},
      {"code after a preview is reported",
       "#Preview { EmptyView() }\n"
       "struct Footer: View {\n"
       "    var body: some View { Text(\"F\").font(.system(size: 12)) }\n"
       "}\n",
       {5, 10},
       {5, 10}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reportedLines(kShipped + c.code, false), c.defaultLines) << c.name;
    EXPECT_EQ(reportedLines(kShipped + c.code, true), c.preciseLines) << c.name;
  }
}

TEST(PreviewCodeTest, SpansCoverTheWholePreview) {
  const auto tree = syntax::SyntaxTree::parse(kShipped +
                                              "#Preview {\n"
                                              "    ScreenView()\n"
                                              "}\n"
                                              "struct P: PreviewProvider {\n"
                                              "    static var previews: some View {\n"
                                              "        ScreenView()\n"
                                              "    }\n"
                                              "}\n");
  EXPECT_EQ(previewCodeSpans(tree->root()), (std::vector<LineSpan>{{8, 10}, {11, 15}}));
  EXPECT_TRUE(previewCodeSpans(syntax::SyntaxTree::parse(kShipped)->root()).empty());
}

// Precise mode's second pass may filter a file's findings without its tree: its candidate
// types, kept from the first pass, drop what the tree and the project's facts drop.
TEST(PreviewCodeTest, CandidateTypesDropWhatTheTreeDropsWithTheFacts) {
  const auto views = syntax::SyntaxTree::parse(
      "struct MockRow: View {\n"
      "    var body: some View { Text(\"a\") }\n"
      "}\n"
      "enum MockKind { case a }\n"
      "extension MockRow {\n"
      "    var extra: some View { Text(\"b\") }\n"
      "}\n"
      "struct Row: View {\n"
      "    var body: some View { Text(\"c\") }\n"
      "}\n"
      "#Preview { Row() }\n");
  const auto previews = syntax::SyntaxTree::parse("#Preview { MockRow() }\n");
  const auto listing =
      syntax::SyntaxTree::parse("struct List: View {\n  var body: some View { Row() }\n}\n");
  const rules::ProjectFacts facts = rules::ProjectFacts::merge(
      {rules::gatherFileFacts(views->root()), rules::gatherFileFacts(previews->root()),
       rules::gatherFileFacts(listing->root())});

  EXPECT_EQ(
      previewCandidateTypes(views->root()),
      (std::vector<DeclaredType>{{"MockRow", {1, 3}}, {"MockRow", {5, 7}}, {"Row", {8, 10}}}));
  std::vector<Finding> findings;
  for (const int64_t line : {2, 4, 6, 9, 11}) {
    findings.push_back(Finding::make("A11Y.TEST.X", "t", "d", Severity::minor, 1,
                                     IssueCategory::semantics, Platform::ios, Framework::swiftui,
                                     Location{"/p/Views.swift", line, 1, line, 1}, {}, {},
                                     std::chrono::system_clock::now()));
  }
  const auto lines = [](const std::vector<Finding>& kept) {
    Lines result;
    for (const auto& finding : kept) result.insert(finding.location().startLine);
    return result;
  };
  const auto withTree = withoutPreviewFindings(findings, views->root(), &facts);
  EXPECT_EQ(lines(withTree), (Lines{4, 9}));
  const auto withoutTree = withoutTypesMadeOnlyInPreviews(
      withoutPreviewFindings(findings, views->root()), previewCandidateTypes(views->root()), facts);
  EXPECT_EQ(lines(withoutTree), lines(withTree));
}

}  // namespace
}  // namespace kestrivane
