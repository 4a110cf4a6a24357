// "report.html" from the real binary: written with the other formats, and opened in headless
// Chromium (Debian's chromium, driven by puppeteer-core; axe-core injected; both npm packages
// pinned in package-lock.json) by tests/e2e/html-report/check-report.mjs, which checks the
// example app's report, the real-code corpus's report, a report with a baseline and a report
// of hostile file names and snippets, in the light and the dark colour scheme.
//
// KESTRIVANE_HTML_SCREENSHOTS=DIR keeps a screenshot of each report in each scheme in DIR.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/ExternalProgram.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::CommandResult;
using testing::TempDir;

// An empty `piece` is found at position zero, so it always counts as contained.
bool contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// A set but empty KESTRIVANE_CHROMIUM counts as unset and falls back to /usr/bin/chromium. The
// chosen path is passed on to the node script in checkInBrowser, so this function and the check
// that runs in the browser agree on one binary.
fs::path chromium() {
  const char* configured = std::getenv("KESTRIVANE_CHROMIUM");
  return configured != nullptr && *configured != '\0' ? fs::path(configured)
                                                      : fs::path("/usr/bin/chromium");
}

// Why the browser check cannot run here, or "" when it can.
std::string browserMissing() {
  // The npm packages are looked for under node_modules in the source tree, where check-report.mjs
  // resolves them.
  const fs::path modules = testing::sourceDirectory() / "node_modules";
  // The checks run in order, and only the first missing prerequisite is reported. Only existence
  // is checked, not whether the programs actually run.
  if (!testing::findOnPath("node")) return "node is not on the PATH";
  if (!fs::exists(chromium())) return chromium().string() + " does not exist";
  if (!fs::exists(modules / "puppeteer-core" / "package.json")) return "no puppeteer-core";
  if (!fs::exists(modules / "axe-core" / "axe.min.js")) return "no axe-core";
  return "";
}

// GTEST_SKIP returns from the enclosing function, so this must be the first statement of a TEST
// body, before any work that the skip would leave half done.
#define SKIP_WITHOUT_BROWSER()                                                          \
  if (const std::string missing = browserMissing(); !missing.empty()) {                 \
    GTEST_SKIP() << "the browser check cannot run here (" << missing                    \
                 << "): run scripts/bootstrap.sh, which installs chromium and the npm " \
                    "packages";                                                         \
  }

// Every run gets "analyze --no-cache", so each run analyses every file afresh and no cache is
// shared between the runs of one test. Callers pass only paths, output folders and formats.
CommandResult analyze(const fs::path& directory, const std::vector<std::string>& arguments) {
  std::vector<std::string> all{"analyze", "--no-cache"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return testing::runKestrivane(all, directory);
}

// Runs the browser check on `report`; `name` names its screenshots.
CommandResult checkInBrowser(const fs::path& directory, const std::string& name,
                             const fs::path& report, const fs::path& findings,
                             const std::vector<std::string>& extra = {}) {
  // The script gets the report to check and the findings file it is compared against. Extra flags
  // such as --summary or --hostile follow after these.
  std::vector<std::string> argv{
      "node",
      (testing::sourceDirectory() / "tests/e2e/html-report/check-report.mjs").string(),
      "--report",
      report.string(),
      "--findings",
      findings.string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  // Each check's screenshots go into their own subfolder named by `name`, for example
  // DIR/baseline, so the four checks do not overwrite one another's images.
  if (const char* shots = std::getenv("KESTRIVANE_HTML_SCREENSHOTS"); shots != nullptr) {
    argv.insert(argv.end(), {"--screenshots", (fs::path(shots) / name).string()});
  }
  // The browser path reaches the script through its environment, so an override in
  // KESTRIVANE_CHROMIUM also applies inside node.
  return testing::runProgram(argv, directory, {"KESTRIVANE_CHROMIUM=" + chromium().string()});
}

// Counts findings without parsing JSON, by counting each occurrence of the quoted key
// "fingerprint". The search resumes one byte past each hit, so a file holding 3 findings with one
// fingerprint each gives 3, and a missing key gives 0.
int findingsIn(const fs::path& findingsFile) {
  const std::string text = testing::readFile(findingsFile);
  int count = 0;
  for (size_t at = text.find("\"fingerprint\""); at != std::string::npos;
       at = text.find("\"fingerprint\"", at + 1)) {
    ++count;
  }
  return count;
}

TEST(HtmlReportBrowserTest, HtmlWritesReportHtmlAloneAndWithEveryOtherFormat) {
  TempDir dir;
  dir.write("App/View.swift",
            "import SwiftUI\n\nstruct V: View {\n  var body: some View {\n"
            "    Button(action: {}) { Image(systemName: \"star\") }\n  }\n}\n");
  // With html as the only format, only report.html is written. The unlabelled image button gives a
  // finding, so the run ends with status 1.
  const auto alone = analyze(dir.path(), {"--path", "App", "--output", "one", "--format", "html"});
  EXPECT_EQ(alone.status, 1) << alone.out << alone.err;
  // The printed path is compared with the canonical form, so a temporary folder reached through a
  // link still matches the "Wrote: " line.
  const fs::path report = fs::canonical(dir.path()) / "one" / "report.html";
  EXPECT_TRUE(contains(alone.out, "Wrote: " + report.string() + "\n")) << alone.out;
  EXPECT_TRUE(fs::is_regular_file(report));
  // No findings.json appears, which shows that naming a format replaces the default output rather
  // than adding to it.
  EXPECT_FALSE(fs::exists(dir.path() / "one" / "findings.json"));
  EXPECT_TRUE(contains(testing::readFile(report), "A11Y.SWIFTUI.MISSING_LABEL"));

  // Formats are given both as a comma list and as repeated --format flags. xcode and github
  // produce no file of their own; they are checked through the error lines on standard output.
  const auto all = analyze(dir.path(), {"--path", "App", "--output", "all", "--format",
                                        "json,md,sarif,gitlab,checkstyle,junit,html", "--format",
                                        "xcode", "--format", "github"});
  EXPECT_EQ(all.status, 1) << all.out << all.err;
  for (const char* name :
       {"findings.json", "report.md", "findings.sarif", "gl-code-quality-report.json",
        "checkstyle.xml", "junit.xml", "report.html"}) {
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "all" / name)) << name << "\n" << all.out;
  }
  EXPECT_TRUE(contains(all.out, ": error: [A11Y.SWIFTUI.MISSING_LABEL]")) << all.out;
  EXPECT_TRUE(contains(all.out, "::error file=")) << all.out;
  EXPECT_TRUE(
      contains(all.out, "Wrote: " + (fs::canonical(dir.path()) / "all" / "report.html").string()))
      << all.out;
}

TEST(HtmlReportBrowserTest, TheExampleAppsReportPassesInTheBrowser) {
  SKIP_WITHOUT_BROWSER();
  TempDir dir;
  const auto run =
      analyze(dir.path(), {"--path", (testing::sourceDirectory() / "examples").string(), "--output",
                           "out", "--format", "json,html"});
  // The example app may or may not cross the default failure threshold, so either finding status
  // is accepted. Only a failed run, or a run with no findings, stops the test.
  ASSERT_TRUE(run.status == 1 || run.status == 2) << run.out << run.err;
  // A floor on the finding count, so the browser is not passed on a nearly empty report.
  ASSERT_GT(findingsIn(dir.path() / "out" / "findings.json"), 20);
  const auto check = checkInBrowser(dir.path(), "example", dir.path() / "out" / "report.html",
                                    dir.path() / "out" / "findings.json");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

TEST(HtmlReportBrowserTest, TheRealCodeCorpussReportPassesInTheBrowser) {
  SKIP_WITHOUT_BROWSER();
  const fs::path corpus = testing::sourceDirectory() / "bench" / "real-corpus";
  ASSERT_TRUE(fs::is_directory(corpus))
      << corpus << " is missing: scripts/bootstrap.sh --tests fetches it";
  TempDir dir;
  const auto run =
      analyze(dir.path(), {"--path", corpus.string(), "--output", "out", "--format", "json,html"});
  ASSERT_TRUE(run.status == 1 || run.status == 2) << run.out << run.err;
  // The corpus must yield more than 100 findings, so the browser gets a large, varied page.
  ASSERT_GT(findingsIn(dir.path() / "out" / "findings.json"), 100);
  const auto check = checkInBrowser(dir.path(), "real-corpus", dir.path() / "out" / "report.html",
                                    dir.path() / "out" / "findings.json");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

TEST(HtmlReportBrowserTest, ABaselineReportShowsWhatChanged) {
  SKIP_WITHOUT_BROWSER();
  TempDir dir;
  fs::copy(testing::sourceDirectory() / "examples" / "Trailhead", dir.path() / "app",
           fs::copy_options::recursive);
  // Without --format the run writes findings.json, which the next run reads as its baseline.
  const auto before = analyze(dir.path(), {"--path", "app", "--output", "before"});
  ASSERT_EQ(before.status, 1) << before.out << before.err;
  // One screen goes, one arrives: resolved findings, new ones and regressions.
  fs::remove(dir.path() / "app" / "SwiftUI" / "TrailMapPreview.swift");
  dir.write("app/SwiftUI/Arrived.swift",
            "import SwiftUI\n\nstruct Arrived: View {\n  var body: some View {\n"
            "    Button(action: {}) { Image(systemName: \"plus\") }\n"
            "    Text(\"Hi\").font(.system(size: 11))\n  }\n}\n");
  const auto after =
      analyze(dir.path(), {"--path", "app", "--output", "after", "--format", "json,html",
                           "--baseline", "before/findings.json", "--fail-on", "major"});
  // Status 2 shows that the findings after the change cross --fail-on major.
  ASSERT_EQ(after.status, 2) << after.out << after.err;
  const std::string page = testing::readFile(dir.path() / "after" / "report.html");
  // The changes section exists only in a report with a baseline. It is checked before the browser
  // runs, so a missing section fails here with the run's output.
  ASSERT_TRUE(contains(page, "id=\"changes\"")) << after.out;
  // summary.json, written beside the report in a baseline run, lets the script check the changes
  // section against the run's own counts.
  const auto check =
      checkInBrowser(dir.path(), "baseline", dir.path() / "after" / "report.html",
                     dir.path() / "after" / "findings.json",
                     {"--summary", (dir.path() / "after" / "summary.json").string()});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// File names and snippets that would run script if they were put into the page as markup.
TEST(HtmlReportBrowserTest, HostileNamesAndSnippetsShowAsTextAndNothingRuns) {
  SKIP_WITHOUT_BROWSER();
  TempDir dir;
  // One image name that tries to close a script element, open an element with an onerror handler,
  // close a style element, and end both kinds of quoted strings.
  const std::string image = "</script><img src=x onerror=alert(3)></style>\\\"'";
  const std::string body =
      "import SwiftUI\n\nstruct Hostile: View {\n  var body: some View {\n"
      "    Image(\"" +
      image +
      "\")\n"
      "    Image(\"javascript:alert(4)\")\n"
      "    Button(action: {}) { Image(systemName: \"<script>alert(5)</script>\") }\n"
      "  }\n}\n";
  // The first name is a folder "<script>alert('name')<" holding "script>.swift".
  dir.write("app/<script>alert('name')</script>.swift", body);
  // A second file name that tries to leave an attribute value and open a new element.
  dir.write("app/\"><img src=x onerror=alert(6)>.swift", body);
  const auto run = analyze(dir.path(), {"--path", "app", "--output", "out", "--format", "json,html",
                                        "--relative-paths"});
  ASSERT_EQ(run.status, 1) << run.out << run.err;
  // Two files share the same body, and at least six findings are required between them.
  ASSERT_GE(findingsIn(dir.path() / "out" / "findings.json"), 6);
  // Each --hostile string, both file names and snippets, is handed to the script exactly as
  // written into the sources.
  const auto check =
      checkInBrowser(dir.path(), "hostile", dir.path() / "out" / "report.html",
                     dir.path() / "out" / "findings.json",
                     {"--hostile", "<script>alert('name')</script>.swift", "--hostile",
                      "\"><img src=x onerror=alert(6)>.swift", "--hostile",
                      "Image(\"</script><img src=x onerror=alert(3)></style>\\\"'\")", "--hostile",
                      "javascript:alert(4)", "--hostile", "<script>alert(5)</script>"});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

}  // namespace
}  // namespace kestrivane
