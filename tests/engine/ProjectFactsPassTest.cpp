#include "engine/ProjectFactsPass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/KestrivaneAnalyzer.h"
#include "rules/swiftui/FixedFontRule.h"
#include "rules/uikit/UIKitScreenTitleRule.h"
#include "shared/FileIO.h"
#include "support/EngineTestRules.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

using testing::TempDir;

const std::vector<RuleType> kRules{RuleType::of<rules::UIKitScreenTitleRule>()};

// "file:line id" of every finding, files relative to `root`.
std::vector<std::string> described(const AnalysisResult& result, const TempDir& root) {
  std::vector<std::string> lines;
  for (const Finding& finding : result.findings) {
    lines.push_back(analysis::relativePath(finding.location().file, root.path().string()) + ":" +
                    std::to_string(finding.location().startLine) + " " + finding.id());
  }
  return lines;
}

AnalysisConfig preciseRun(const TempDir& cache, int64_t jobs, bool cached = true) {
  AnalysisConfig config;
  config.mode.precise = true;
  config.maxConcurrency = jobs;
  config.cacheConfig = cached ? CacheConfig{true, cache.path(), false} : CacheConfig::disabled();
  return config;
}

const std::string kScreens =
    "class Detail: UIViewController {}\n"
    "class Settings: UIViewController {}\n"
    "class Unused: UIViewController {}\n";
const std::string kRouter =
    "final class Router {\n"
    "  func open(_ nav: UINavigationController) {\n"
    "    nav.pushViewController(Detail(), animated: true)\n"
    "    let settings = Settings()\n"
    "    nav.show(settings, sender: nil)\n"
    "  }\n"
    "}\n";

TEST(ProjectFactsPassTest, PreciseFindingsReadOtherFilesAndAgreeCachedOrNot) {
  TempDir project;
  TempDir cache;
  project.write("Screens.swift", kScreens);
  project.write("Router.swift", kRouter);
  const KestrivaneAnalyzer analyzer(kRules);
  const std::string root = project.path().string();

  const std::vector<std::string> expected{"Screens.swift:1 A11Y.UIKIT.SCREEN_TITLE",
                                          "Screens.swift:2 A11Y.UIKIT.SCREEN_TITLE"};
  const AnalysisResult cold = analyzer.analyze(root, preciseRun(cache, 2));
  EXPECT_EQ(described(cold, project), expected);
  EXPECT_EQ(cold.cacheHits, 0);
  const AnalysisResult warm = analyzer.analyze(root, preciseRun(cache, 2));
  EXPECT_EQ(described(warm, project), expected);
  EXPECT_EQ(warm.cacheHits, 2);
  EXPECT_EQ(described(analyzer.analyze(root, preciseRun(cache, 1, false)), project), expected);

  // The default mode knows nothing of the router: every untitled controller is reported.
  AnalysisConfig plain = preciseRun(cache, 1, false);
  plain.mode.precise = false;
  EXPECT_EQ(described(analyzer.analyze(root, plain), project).size(), 3u);
}

TEST(ProjectFactsPassTest, AChangedFactUpdatesTheFilesThatReadIt) {
  TempDir project;
  TempDir cache;
  project.write("Screens.swift", kScreens);
  project.write("Router.swift", kRouter);
  const KestrivaneAnalyzer analyzer(kRules);
  const std::string root = project.path().string();
  ASSERT_EQ(described(analyzer.analyze(root, preciseRun(cache, 2)), project).size(), 2u);

  // The router now titles Detail: Screens.swift is unchanged, its findings are not.
  std::string titled = kRouter;
  titled.replace(titled.find("nav.pushViewController(Detail()"),
                 std::string("nav.pushViewController(Detail()").size(),
                 "let detail = Detail()\n    detail.title = \"Detail\"\n"
                 "    nav.pushViewController(detail");
  project.write("Router.swift", titled);
  const std::vector<std::string> expected{"Screens.swift:2 A11Y.UIKIT.SCREEN_TITLE"};
  const AnalysisResult warm = analyzer.analyze(root, preciseRun(cache, 2));
  EXPECT_EQ(described(warm, project), expected);
  EXPECT_EQ(described(analyzer.analyze(root, preciseRun(cache, 1, false)), project), expected);
  // Nothing changed since: everything comes from the cache, with the same findings.
  const AnalysisResult again = analyzer.analyze(root, preciseRun(cache, 1));
  EXPECT_EQ(described(again, project), expected);
  EXPECT_EQ(again.cacheHits, 2);
}

// Most files are finished in the facts pass, without a second parse; a file whose findings
// turn on the table (here: whether only previews of another file make its view) is judged
// with the table, cold, warm and with one job alike.
TEST(ProjectFactsPassTest, FilesFinishedInTheFactsPassAgreeWithTheTable) {
  TempDir project;
  TempDir cache;
  const std::string fixedFont = "    var body: some View { Text(\"x\").font(.system(size: 12)) }\n";
  project.write("MockRow.swift", "struct MockRow: View {\n" + fixedFont + "}\n");
  project.write("Row.swift", "struct Row: View {\n" + fixedFont + "}\n");
  project.write("Previews.swift", "#Preview { MockRow() }\n#Preview { Row() }\n");
  project.write("List.swift", "struct Rows: View {\n  var body: some View { Row() }\n}\n");
  const KestrivaneAnalyzer analyzer(
      std::vector<RuleType>{RuleType::of<rules::FixedFontRule>(), kRules.front()});
  const std::string root = project.path().string();
  const std::vector<std::string> expected{"Row.swift:2 A11Y.SWIFTUI.FIXED_FONT"};
  EXPECT_EQ(described(analyzer.analyze(root, preciseRun(cache, 2)), project), expected);
  const AnalysisResult warm = analyzer.analyze(root, preciseRun(cache, 2));
  EXPECT_EQ(described(warm, project), expected);
  EXPECT_EQ(warm.cacheHits, 4);
  EXPECT_EQ(described(analyzer.analyze(root, preciseRun(cache, 1, false)), project), expected);
}

// In a file one rule of which asked for the table, only that rule's findings wait for it:
// the other rules' findings of the facts pass are kept (those that wait on a condition are
// settled by the table), and preview code and suppression comments apply to all as in a run
// that has the table from the start.
TEST(ProjectFactsPassTest, RulesThatDidNotAskKeepTheirFindingsBesideThoseThatDid) {
  TempDir project;
  TempDir cache;
  project.write("Screens.swift",
                kScreens +
                    "func load() { fetch() }\n"
                    "func quiet() { hidden() } // kestrivane:disable-line A11Y.TEST.CALL\n"
                    "#Preview { Sample() }\n");
  project.write("Router.swift", kRouter);
  const KestrivaneAnalyzer analyzer(std::vector<RuleType>{
      RuleType::of<testing::CallRule>(), kRules.front(), RuleType::of<testing::AskingRule>(),
      RuleType::of<testing::QuietRule>()});
  const std::string root = project.path().string();
  // Without the table every controller would be untitled; with it only the shown ones are.
  const std::vector<std::string> expected{
      "Router.swift:3 A11Y.TEST.ASKING",         "Router.swift:3 A11Y.TEST.ASKING",
      "Router.swift:3 A11Y.TEST.CALL",           "Router.swift:3 A11Y.TEST.CALL",
      "Router.swift:4 A11Y.TEST.ASKING",         "Router.swift:4 A11Y.TEST.CALL",
      "Router.swift:5 A11Y.TEST.ASKING",         "Router.swift:5 A11Y.TEST.CALL",
      "Screens.swift:1 A11Y.UIKIT.SCREEN_TITLE", "Screens.swift:2 A11Y.UIKIT.SCREEN_TITLE",
      "Screens.swift:4 A11Y.TEST.ASKING",        "Screens.swift:4 A11Y.TEST.CALL",
      "Screens.swift:5 A11Y.TEST.ASKING"};
  const AnalysisResult cold = analyzer.analyze(root, preciseRun(cache, 2));
  EXPECT_EQ(described(cold, project), expected);
  const AnalysisResult warm = analyzer.analyze(root, preciseRun(cache, 1));
  EXPECT_EQ(described(warm, project), expected);
  EXPECT_EQ(warm.cacheHits, 2);
  EXPECT_EQ(described(analyzer.analyze(root, preciseRun(cache, 1, false)), project), expected);
}

// A file no rule of which asks for the table may still lose findings to it: a view that only
// previews of other files make. Whether they go follows the other files, cold and warm.
TEST(ProjectFactsPassTest, FindingsInViewsMadeOnlyByPreviewsFollowTheOtherFiles) {
  TempDir project;
  TempDir cache;
  project.write("Row.swift", "struct Row: View {\n  var body: some View { Text(\"x\") }\n}\n");
  project.write("Previews.swift", "#Preview { Row() }\n");
  const std::string shipped = "struct Rows: View {\n  var body: some View { Row() }\n}\n";
  project.write("List.swift", shipped);
  const KestrivaneAnalyzer analyzer(std::vector<RuleType>{RuleType::of<testing::CallRule>()});
  const std::string root = project.path().string();
  const auto rowFindings = [&](const AnalysisResult& result) {
    std::vector<std::string> lines = described(result, project);
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("Row.swift"); });
    return lines;
  };
  const std::vector<std::string> shown{"Row.swift:2 A11Y.TEST.CALL"};
  EXPECT_EQ(rowFindings(analyzer.analyze(root, preciseRun(cache, 2))), shown);
  EXPECT_EQ(rowFindings(analyzer.analyze(root, preciseRun(cache, 1, false))), shown);

  // Only the preview makes Row now: Row.swift is unchanged, its finding goes.
  project.write("List.swift", "struct Rows: View {\n  var body: some View { Text(\"y\") }\n}\n");
  EXPECT_TRUE(rowFindings(analyzer.analyze(root, preciseRun(cache, 2))).empty());
  EXPECT_TRUE(rowFindings(analyzer.analyze(root, preciseRun(cache, 1, false))).empty());
  project.write("List.swift", shipped);
  EXPECT_EQ(rowFindings(analyzer.analyze(root, preciseRun(cache, 1))), shown);
  EXPECT_EQ(rowFindings(analyzer.analyze(root, preciseRun(cache, 2, false))), shown);
}

// Precise mode: code of a test target never ships, so nothing in it is reported; the folders
// above the analysed one do not count. The default mode reports it as documented.
TEST(ProjectFactsPassTest, TestTargetsAreNotReportedInPreciseMode) {
  TempDir outer;
  TempDir cache;
  const std::string fixedFont =
      "struct Row: View {\n  var body: some View { Text(\"x\").font(.system(size: 12)) }\n}\n";
  outer.write("ClientTests/App/Row.swift", fixedFont);
  outer.write("ClientTests/AppTests/RowSnapshot.swift", fixedFont);
  outer.write("ClientTests/App/Mocks/MockRow.swift", fixedFont);
  outer.write("ClientTests/App/RowTests.swift", fixedFont);
  const KestrivaneAnalyzer analyzer(std::vector<RuleType>{RuleType::of<rules::FixedFontRule>()});
  const std::string root = (outer.path() / "ClientTests").string();
  auto files = [&](const AnalysisResult& result) {
    std::vector<std::string> lines;
    for (const Finding& finding : result.findings) {
      lines.push_back(analysis::relativePath(finding.location().file, root));
    }
    return lines;
  };
  const std::vector<std::string> shipped{"App/Row.swift"};
  EXPECT_EQ(files(analyzer.analyze(root, preciseRun(cache, 2))), shipped);
  EXPECT_EQ(files(analyzer.analyze(root, preciseRun(cache, 1))), shipped);  // warm
  EXPECT_EQ(files(analyzer.analyze(root, preciseRun(cache, 1, false))), shipped);
  AnalysisConfig plain = preciseRun(cache, 1, false);
  plain.mode.precise = false;
  EXPECT_EQ(files(analyzer.analyze(root, plain)).size(), 4u);
}

TEST(ProjectFactsPassTest, TheTableIsTheSameWhateverTheThreadsAndTheCache) {
  TempDir project;
  TempDir cache;
  std::vector<std::string> files;
  for (int i = 0; i < 12; ++i) {
    files.push_back(project
                        .write("F" + std::to_string(i) + ".swift",
                               "class C" + std::to_string(i) + ": UIViewController {}\n" +
                                   "func f() { show(C" + std::to_string((i + 1) % 12) +
                                   "(), sender: nil) }\n")
                        .string());
  }
  files.push_back(project.write("Broken.swift", std::string("\0\0", 2)).string());
  FactsPassSettings settings;
  settings.basePath = project.path().string();
  const std::string single = gatherProjectFacts(files, settings).digest();
  settings.threads = 4;
  EXPECT_EQ(gatherProjectFacts(files, settings).digest(), single);
  settings.cacheDir = cache.path();
  settings.cacheIdentity = "test";
  EXPECT_EQ(gatherProjectFacts(files, settings).digest(), single);  // cold: fills the cache
  EXPECT_EQ(gatherProjectFacts(files, settings).digest(), single);  // warm: reads it
  EXPECT_TRUE(gatherProjectFacts(files, settings).isShownAsScreen("C0"));
  // A cache written by another build is not read.
  writeFileAtomically(cache.path() / "facts-index.txt", "kestrivane-facts 1 other\nbad");
  EXPECT_EQ(gatherProjectFacts(files, settings).digest(), single);
}

}  // namespace
}  // namespace kestrivane
