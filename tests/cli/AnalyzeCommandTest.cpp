/*
 * Tests the analyze command's exit status, its console summary and its small helpers. Each test
 * builds an AnalysisResult or AnalyzeOptions by hand and compares the output with exact expected
 * values, so any change to wording or format shows up here.
 */
#include "cli/AnalyzeCommand.h"

#include <sstream>

#include <gtest/gtest.h>

namespace kestrivane::cli {
namespace {

// Every finding shares the rule, title, confidence and columns 1 to 5; only the file, line and
// severity vary.
Finding finding(const std::string& file, int64_t line, Severity severity) {
  return Finding::make("A11Y.SWIFTUI.MISSING_LABEL", "Button missing label", "d", severity, 0.9,
                       IssueCategory::semantics, Platform::ios, Framework::swiftui,
                       Location{file, line, 1, line, 5}, {}, {}, std::chrono::system_clock::now());
}

TEST(AnalyzeCommandTest, ExitStatusFromTheFailLevel) {
  AnalysisResult none;
  AnalysisResult minor;
  minor.findings = {finding("/a.swift", 1, Severity::minor)};
  AnalysisResult blocker;
  blocker.findings = {finding("/a.swift", 1, Severity::minor),
                      finding("/a.swift", 2, Severity::blocker)};
  struct Case {
    const AnalysisResult* result;
    const char* failOn;
    int status;
  };
  // The cases show 0 with no findings, 1 when findings exist but none reaches the fail level, and
  // 2 when one does. Levels are matched without regard to case ("MAJOR"). A fail level at or below
  // a finding's severity (minor, info) gives 2. An unknown level ("critical") gives 64 whatever
  // the result holds.
  const std::vector<Case> cases{
      {&none, "blocker", 0},   {&minor, "blocker", 1},   {&blocker, "blocker", 2},
      {&minor, "MAJOR", 1},    {&minor, "minor", 2},     {&minor, "info", 2},
      {&none, "critical", 64}, {&minor, "critical", 64},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(determineExitCode(*c.result, c.failOn), c.status) << c.failOn;
  }
}

TEST(AnalyzeCommandTest, ConsoleSummaryWithFindings) {
  AnalysisResult result;
  for (int i = 1; i <= 7; ++i) {
    result.findings.push_back(
        finding("/p/A.swift", i, i <= 2 ? Severity::blocker : Severity::minor));
  }
  result.filesAnalyzed = 4;
  result.rulesRun = 21;
  result.duration = 0.5;
  result.cacheHits = 1;
  result.parseErrors = {{"/p/B.swift", "Skipped: file has severe syntax issues"}};
  std::ostringstream out;
  printConsoleSummary(result, out);
  // Avg is 0.5 s over 4 files, so 125 ms; misses are 4 files minus 1 hit, so 3. Top issues lists
  // five findings, the blockers first, and the other 2 of the 7 become "... and 2 more".
  EXPECT_EQ(out.str(),
            "\nKestrivane Analysis Complete\n============================\n"
            "Files analyzed: 4\nRules run: 21\nDuration: 0.50s\nAvg: 125.00 ms/file\n"
            "Cache: 1 hits, 3 misses\nParse errors: 1\n\n"
            "Findings: 7\n  [BLOCKER] Blocker: 2\n  [MINOR] Minor: 5\n\nTop issues:\n"
            "  [BLOCKER] [A11Y.SWIFTUI.MISSING_LABEL] Button missing label\n    /p/A.swift:1\n"
            "  [BLOCKER] [A11Y.SWIFTUI.MISSING_LABEL] Button missing label\n    /p/A.swift:2\n"
            "  [MINOR] [A11Y.SWIFTUI.MISSING_LABEL] Button missing label\n    /p/A.swift:3\n"
            "  [MINOR] [A11Y.SWIFTUI.MISSING_LABEL] Button missing label\n    /p/A.swift:4\n"
            "  [MINOR] [A11Y.SWIFTUI.MISSING_LABEL] Button missing label\n    /p/A.swift:5\n"
            "  ... and 2 more\n\n");
}

TEST(AnalyzeCommandTest, SmallHelpers) {
  // 50 of 400 is 12.5% and prints as 12; 3.25 s prints as 3.2. A total of 0 prints 0% rather than
  // dividing by zero.
  EXPECT_EQ(progressLine({50, 400, 37, 3.25}), "Parsed 50/400 (12%), findings: 37, elapsed: 3.2s");
  EXPECT_EQ(progressLine({0, 0, 0, 0}), "Parsed 0/0 (0%), findings: 0, elapsed: 0.0s");
  // formatSet splits on commas and drops empty pieces but keeps spaces, so "json, md" yields "
  // md".
  EXPECT_EQ(formatSet({"json", "md"}), (std::set<std::string>{"json", "md"}));
  EXPECT_EQ(formatSet({"json,md"}), (std::set<std::string>{"json", "md"}));
  EXPECT_EQ(formatSet({"json, md"}), (std::set<std::string>{"json", " md"}));
  EXPECT_EQ(formatSet({",,xcode,"}), (std::set<std::string>{"xcode"}));
  EXPECT_EQ(resolvePath("/abs/x"), "/abs/x");
  // A relative path is prefixed with a directory but not normalised: the "./" stays.
  EXPECT_TRUE(resolvePath("rel/./x").ends_with("/rel/./x"));

  AnalyzeOptions options;
  // By default the cache is on with no directory; noCache turns it off even when a directory is
  // set.
  EXPECT_TRUE(cacheConfigFor(options).enabled);
  EXPECT_FALSE(cacheConfigFor(options).cacheDir.has_value());
  options.cacheDir = "/c";
  options.clearCache = true;
  EXPECT_EQ(cacheConfigFor(options).cacheDir, std::filesystem::path("/c"));
  EXPECT_TRUE(cacheConfigFor(options).clearCache);
  options.noCache = true;
  EXPECT_FALSE(cacheConfigFor(options).enabled);
}

}  // namespace
}  // namespace kestrivane::cli
