// End-to-end runs of the real binary for configuration, report outputs, baselines and the
// compare, init and rules commands.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "shared/FindingsIO.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

using testing::CommandResult;
using testing::runKestrivane;
using testing::TempDir;
namespace fs = std::filesystem;

// An icon-only button: reported by the SwiftUI missing-label rule (major by default).
constexpr const char* kIconButton = R"(import SwiftUI

struct ToolbarView: View {
    var body: some View {
        Button(action: save) {
            Image(systemName: "square.and.arrow.down")
        }
    }
    func save() {}
}
)";

// Splits output on newlines with getline, so a trailing newline adds no empty last entry; tests
// use it to compare whole lines, pick a line by index or count listed rule ids.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Analyses `App` inside `dir` with the cache off, from `dir` as working directory.
CommandResult analyze(const TempDir& dir, std::vector<std::string> extra) {
  // The test's own flags go after the fixed ones, so a case can add `--output`, `--format` or
  // `--baseline` without repeating the path.
  std::vector<std::string> arguments{"analyze", "--path", "App", "--no-cache"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return runKestrivane(arguments, dir.path());
}

// The configuration is looked up from `x/y/App` upwards: `x/kestrivane.config.json` is nearer than
// the root `.kestrivanerc.json`, so only `./near.json` may appear in the error, and status 64
// comes before any file is discovered.
TEST(ConfigEndToEndTest, NearestConfigurationFileWins) {
  TempDir dir;
  // Both files name a preset that does not exist, so the message tells which one was read.
  dir.write(".kestrivanerc.json", R"({"extends": "./far.json"})");
  dir.write("x/kestrivane.config.json", R"({"extends": "./near.json"})");
  dir.write("x/y/App/View.swift", "import Foundation\n");
  auto result = runKestrivane({"analyze", "--path", "x/y/App", "--no-cache"}, dir.path());
  EXPECT_EQ(result.status, 64);
  EXPECT_TRUE(contains(result.out, "Configuration error: Unknown preset: ./near.json\n"))
      << result.out;
  EXPECT_FALSE(contains(result.out, "Discovered"));
}

TEST(ConfigEndToEndTest, MissingExplicitConfigurationStopsBeforeDiscovery) {
  TempDir dir;
  dir.write("App/View.swift", kIconButton);
  auto result = analyze(dir, {"--config", "missing.json"});
  EXPECT_EQ(result.status, 64);
  // The binary prints the resolved working directory, so the expected path is built from the
  // canonical form of the temporary directory.
  auto cwd = fs::canonical(dir.path()).string();
  EXPECT_EQ(linesOf(result.out).at(1),
            "Configuration error: Configuration file not found: " + cwd + "/missing.json");
  EXPECT_FALSE(contains(result.out, "Discovered"));
  EXPECT_FALSE(fs::exists(dir.path() / "kestrivane-reports"));
}

TEST(ConfigEndToEndTest, InvalidConfigurationFileIsAConfigurationError) {
  TempDir dir;
  dir.write("App/View.swift", "import Foundation\n");
  // A file named `.kestrivanerc` with no extension is still read as configuration; this content
  // must end in an "Invalid JSON" configuration error with status 64.
  dir.write("App/.kestrivanerc", R"({"rules": {"A11Y.SWIFTUI.MISSING_LABEL": {}}})");
  auto result = analyze(dir, {});
  EXPECT_EQ(result.status, 64);
  EXPECT_TRUE(contains(result.out, "Configuration error: Invalid JSON in ")) << result.out;
}

TEST(ConfigEndToEndTest, StrictPresetRegradesFindingsToBlocker) {
  TempDir dir;
  dir.write("App/ToolbarView.swift", kIconButton);
  // The same icon button ends with status 1 in a plain run and status 2 under `strict`, where the
  // missing-label finding is re-graded to blocker in both the console and findings.json.
  auto plain = analyze(dir, {});
  EXPECT_EQ(plain.status, 1) << plain.out << plain.err;
  auto strict = analyze(dir, {"--preset", "strict"});
  EXPECT_EQ(strict.status, 2) << strict.out << strict.err;
  EXPECT_TRUE(contains(strict.out, "[BLOCKER] [A11Y.SWIFTUI.MISSING_LABEL]")) << strict.out;
  auto findings =
      FindingsIO::decode(testing::readFile(dir.path() / "kestrivane-reports" / "findings.json"));
  ASSERT_FALSE(findings.empty());
  for (const auto& finding : findings) {
    if (finding.id() == "A11Y.SWIFTUI.MISSING_LABEL") {
      EXPECT_EQ(finding.severity(), Severity::blocker);
    }
  }
  // An unknown preset name is ignored: the run is the plain one.
  EXPECT_EQ(analyze(dir, {"--preset", "STRICT"}).status, 1);
}

TEST(ConfigEndToEndTest, ConfigurationDisablesARuleAndWarnsAboutTypos) {
  TempDir dir;
  dir.write("App/ToolbarView.swift", kIconButton);
  dir.write("App/.kestrivanerc.json", R"({
    "rules": {
      "A11Y.SWIFTUI.MISSING_LABEL": {"enabled": false},
      "A11Y.SWIFTUI.MISING_LABEL": {"enabled": false},
      "A11Y.UIKIT.MISSING_TRAIT": {"enabled": true}
    }
  })");
  auto result = analyze(dir, {});
  // A misspelt rule id is only a warning, so the run must not end as a configuration error.
  ASSERT_NE(result.status, 64) << result.out;
  // The closing bracket matches the console tag `[A11Y.SWIFTUI.MISSING_LABEL]`, and the quoted
  // form below matches the id as a JSON string.
  EXPECT_FALSE(contains(result.out, "A11Y.SWIFTUI.MISSING_LABEL]")) << result.out;
  auto json = testing::readFile(dir.path() / "kestrivane-reports" / "findings.json");
  EXPECT_FALSE(contains(json, "\"A11Y.SWIFTUI.MISSING_LABEL\""));

  std::vector<std::string> warnings;
  for (const auto& line : linesOf(result.out)) {
    if (line.starts_with("Warning: ")) warnings.push_back(line);
  }
  // Exactly one warning: the disabled known rule and the enabled `A11Y.UIKIT.MISSING_TRAIT`
  // produce none, only the typo does.
  EXPECT_EQ(warnings,
            std::vector<std::string>{"Warning: Unknown rule id in configuration (ignored): "
                                     "A11Y.SWIFTUI.MISING_LABEL"});
}

TEST(ConfigEndToEndTest, FormatsChooseTheReportFiles) {
  struct Case {
    std::vector<std::string> formatArguments;
    bool json;
    bool markdown;
  };
  // A repeated flag, a comma list and a following bare word all select both formats; "json, md"
  // with a space yields JSON only; an unknown "pdf" writes neither file yet the run still ends
  // with 0; no flag defaults to JSON alone.
  const Case cases[] = {
      {{"--format", "json", "--format", "md"}, true, true},
      {{"--format", "json,md"}, true, true},
      {{"--format", "json", "md"}, true, true},
      {{"--format", "json, md"}, true, false},
      {{"--format", "pdf"}, false, false},
      {{}, true, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("App/View.swift", "import Foundation\n");
    auto arguments = c.formatArguments;
    arguments.insert(arguments.end(), {"--output", "out"});
    auto result = analyze(dir, arguments);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(fs::exists(dir.path() / "out" / "findings.json"), c.json) << result.out;
    EXPECT_EQ(fs::exists(dir.path() / "out" / "report.md"), c.markdown) << result.out;
  }
}

TEST(ConfigEndToEndTest, UnwritableOutputFailsTheRun) {
  TempDir dir;
  dir.write("App/View.swift", "import Foundation\n");
  dir.write("blocked", "a file where the output directory should be");
  // The output path runs through a regular file, so the directory cannot be created: status 1, an
  // "Error: " line on stderr, and no summary banner on stdout.
  auto result = analyze(dir, {"--output", "blocked/reports"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.err.starts_with("Error: ")) << result.err;
  EXPECT_FALSE(contains(result.out, "Kestrivane Analysis Complete"));
}

TEST(ConfigEndToEndTest, BaselineOfTheSameRunHasNoRegressions) {
  TempDir dir;
  dir.write("App/ToolbarView.swift", kIconButton);
  auto first = analyze(dir, {"--output", "base"});
  // A clean baseline needs findings: the icon button gives status 1 and writes base/findings.json.
  ASSERT_EQ(first.status, 1) << first.out << first.err;

  auto same = analyze(dir, {"--baseline", "base/findings.json", "--format", "json,md"});
  // Comparing against the run's own findings gives zero new, resolved and regressions, yet the
  // status stays 1; summary.json and compare.md are written because a baseline was given with md
  // among the formats.
  EXPECT_EQ(same.status, 1) << same.out;
  EXPECT_TRUE(contains(same.out, "New findings: 0\nResolved findings: 0\nRegressions: 0\n"));
  EXPECT_TRUE(fs::exists(dir.path() / "kestrivane-reports" / "summary.json"));
  EXPECT_TRUE(fs::exists(dir.path() / "kestrivane-reports" / "compare.md"));

  dir.write("empty.json", "[]");
  // Against an empty baseline every finding is new, and with `--fail-on major` the major
  // missing-label finding is listed as `new_at_fail_level`, raising the status to 2.
  auto fresh = analyze(dir, {"--baseline", "empty.json", "--fail-on", "major"});
  EXPECT_EQ(fresh.status, 2) << fresh.out;
  EXPECT_TRUE(contains(fresh.out, "REGRESSIONS DETECTED:\n  - [new_at_fail_level] "));
}

TEST(ConfigEndToEndTest, UnreadableBaselineFallsBackToTheFailLevel) {
  TempDir dir;
  dir.write("App/View.swift", "import Foundation\n");
  // A baseline that cannot be read is a warning, not an error: the run continues, ends 0 for this
  // finding-free file and writes no summary.json.
  auto result = analyze(dir, {"--baseline", "nope.json"});
  EXPECT_EQ(result.status, 0);
  auto cwd = fs::canonical(dir.path()).string();
  EXPECT_TRUE(contains(result.out, "Warning: Could not load baseline from " + cwd + "/nope.json: "))
      << result.out;
  EXPECT_TRUE(contains(result.out, "\nContinuing without baseline comparison...\n"));
  EXPECT_FALSE(fs::exists(dir.path() / "kestrivane-reports" / "summary.json"));
}

TEST(ConfigEndToEndTest, CompareAFileWithItself) {
  TempDir dir;
  // One major missing-label finding with a 64-character fingerprint, encoded as the file both
  // sides of the compare read.
  Finding finding("A11Y.SWIFTUI.MISSING_LABEL", "Button missing accessibility label", "d",
                  Severity::major, 0.9, IssueCategory::semantics, Platform::ios, Framework::swiftui,
                  Location{"/App/A.swift", 4, 9, 6, 10}, Evidence{"s", {}},
                  Fix{"Add a label", std::nullopt, {}}, std::string(64, 'a'), Timestamp{});
  dir.write("findings.json", FindingsIO::encode({finding}));
  dir.write("empty.json", "[]");

  auto result = runKestrivane(
      {"compare", "--baseline", "findings.json", "--current", "findings.json"}, dir.path());
  // A file compared with itself has no regressions but still ends with status 1 while it holds
  // findings; the two headers name the command and the baseline path as given.
  EXPECT_EQ(result.status, 1) << result.out << result.err;
  auto lines = linesOf(result.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Kestrivane Compare");
  EXPECT_EQ(lines[1], "Baseline: findings.json");
  EXPECT_TRUE(contains(result.out, "New findings: 0\nResolved findings: 0\nRegressions: 0\n"));
  EXPECT_TRUE(fs::exists(dir.path() / "kestrivane-reports" / "compare.md"));

  auto empty = runKestrivane(
      {"compare", "--baseline", "empty.json", "--current", "empty.json", "--output", "o"},
      dir.path());
  // Two empty files end with status 0.
  EXPECT_EQ(empty.status, 0);

  auto missing = runKestrivane(
      {"compare", "--baseline", "nope.json", "--current", "findings.json", "--output", "m"},
      dir.path());
  // A missing baseline fails with status 1 and an "Error: " line, before the `m` output directory
  // is created; leaving out `--current` is a usage error, 64.
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.err.starts_with("Error: ")) << missing.err;
  EXPECT_FALSE(fs::exists(dir.path() / "m"));

  EXPECT_EQ(runKestrivane({"compare", "--baseline", "empty.json"}, dir.path()).status, 64);
}

TEST(ConfigEndToEndTest, InitTwiceReplacesTheFile) {
  TempDir dir;
  auto first = runKestrivane({"init"}, dir.path());
  EXPECT_EQ(first.status, 0) << first.err;
  auto text = testing::readFile(dir.path() / ".kestrivanerc.json");
  auto second = runKestrivane({"init"}, dir.path());
  EXPECT_EQ(second.status, 0);
  // A second init overwrites the file with identical content and prints the same output; the
  // default preset is `wcag-aa`.
  EXPECT_EQ(second.out, first.out);
  EXPECT_EQ(testing::readFile(dir.path() / ".kestrivanerc.json"), text);
  EXPECT_TRUE(contains(text, "\"extends\" : \"wcag-aa\""));

  // Unlike `analyze --preset STRICT`, which is ignored, init rejects a mis-cased preset with 64,
  // and writing into a directory that does not exist fails with status 1.
  auto unknown = runKestrivane({"init", "--preset", "WCAG-AA"}, dir.path());
  EXPECT_EQ(unknown.status, 64);
  auto nowhere = runKestrivane({"init", "--output", "config/lint.json"}, dir.path());
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_TRUE(nowhere.err.starts_with("Error: "));
}

TEST(ConfigEndToEndTest, RulesCommandListsTheCatalogue) {
  TempDir dir;
  auto ids = runKestrivane({"rules", "--ids-only"}, dir.path());
  EXPECT_EQ(ids.status, 0);
  auto lines = linesOf(ids.out);
  // The catalogue holds 21 rules, sorted by id, and the table header, the per-framework totals (10
  // SwiftUI plus 11 UIKit) and the `--framework SwiftUI` filter must all agree with that count.
  ASSERT_EQ(lines.size(), 21u) << ids.out;
  EXPECT_EQ(lines.front(), "A11Y.SWIFTUI.ACCESSIBILITY_HINT");
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));

  auto table = runKestrivane({"rules"}, dir.path());
  EXPECT_TRUE(table.out.starts_with("Available Rules (21)\n"));
  EXPECT_TRUE(contains(table.out, "SwiftUI rules: 10\nUIKit rules: 11\n"));
  auto swiftUI = runKestrivane({"rules", "--framework", "SwiftUI", "--ids-only"}, dir.path());
  EXPECT_EQ(linesOf(swiftUI.out).size(), 10u);
  // With `--json` the id list is printed as a JSON array, starting with "[" on its own line.
  auto json = runKestrivane({"rules", "--json", "--ids-only"}, dir.path());
  EXPECT_TRUE(json.out.starts_with("[\n")) << json.out;
}

}  // namespace
}  // namespace kestrivane
