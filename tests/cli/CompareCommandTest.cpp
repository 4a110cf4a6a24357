/*
 * Tests the compare command end to end. compare encodes a baseline and a current list of findings
 * to JSON files in a temporary directory with FindingsIO, runs runCompare with an output directory
 * beside them and returns its status and printed text. The tests then check the exit status, the
 * exact report and which files were written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/CompareCommand.h"
#include "shared/FindingsIO.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

using testing::TempDir;

// Apart from id and severity, the fingerprint is the only field that varies; equal fingerprints
// let a baseline finding and a current one count as the same finding.
Finding finding(const std::string& id, Severity severity, const std::string& fingerprint) {
  return Finding(id, "Title of " + id, "description", severity, 0.9, IssueCategory::semantics,
                 Platform::ios, Framework::swiftui, Location{"/src/A.swift", 3, 5, 3, 9},
                 Evidence{"summary", {}}, Fix{"Do it", std::nullopt, {}}, fingerprint, Timestamp{});
}

struct Run {
  int status;
  std::string out;
};

Run compare(const TempDir& dir, const std::vector<Finding>& baseline,
            const std::vector<Finding>& current, const std::string& failOn) {
  auto baselinePath = dir.write("baseline.json", FindingsIO::encode(baseline));
  auto currentPath = dir.write("current.json", FindingsIO::encode(current));
  std::ostringstream out;
  // The baseline and current paths are replaced by the written files before the run; the output
  // goes to "out" in the temporary directory.
  cli::CompareOptions options{"baseline.json-as-typed", "current.json-as-typed",
                              (dir.path() / "out").string(), failOn};
  options.baseline = baselinePath.string();
  options.current = currentPath.string();
  int status = cli::runCompare(options, out);
  return {status, out.str()};
}

TEST(CompareCommandTest, PrintsRegressionsOfBothKinds) {
  TempDir dir;
  // f1 rises from minor to major and f2 is new, giving one new finding and two regressions;
  // "Blocker" is accepted, and the new blocker reaches that level, so the status is 2.
  auto run = compare(dir, {finding("A11Y.X.RAISED", Severity::minor, "f1")},
                     {finding("A11Y.X.RAISED", Severity::major, "f1"),
                      finding("A11Y.X.NEW", Severity::blocker, "f2")},
                     "Blocker");
  EXPECT_EQ(run.status, 2);
  auto out = (dir.path() / "out").string();
  auto header = "Kestrivane Compare\nBaseline: " + (dir.path() / "baseline.json").string() +
                "\nCurrent: " + (dir.path() / "current.json").string() + "\n";
  EXPECT_EQ(run.out, header + "Wrote: " + out + "/summary.json\nWrote: " + out +
                         "/compare.md\n"
                         "\n"
                         "Comparison Results\n"
                         "==================\n"
                         "Baseline findings: 1\n"
                         "Current findings: 2\n"
                         "New findings: 1\n"
                         "Resolved findings: 0\n"
                         "Regressions: 2\n"
                         "Risk score: 90/100\n"
                         "\n"
                         "REGRESSIONS DETECTED:\n"
                         "  - [NEW] A11Y.X.NEW: Title of A11Y.X.NEW\n"
                         "      Severity: blocker\n"
                         "  - [SEVERITY] A11Y.X.RAISED: Title of A11Y.X.RAISED\n"
                         "      minor -> major\n"
                         "\n");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "out" / "summary.json"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "out" / "compare.md"));
}

TEST(CompareCommandTest, StatusFollowsCurrentFindings) {
  TempDir dir;
  auto same = std::vector<Finding>{finding("A11Y.X.ONE", Severity::minor, "f1")};
  // The status depends on the current findings alone: an unchanged minor finding still gives 1
  // under "blocker", and an empty current list gives 0.
  EXPECT_EQ(compare(dir, same, same, "blocker").status, 1);
  EXPECT_EQ(compare(dir, same, {}, "blocker").status, 0);
  // A new finding below the fail level is no regression.
  EXPECT_EQ(compare(dir, {}, same, "major").status, 1);
}

TEST(CompareCommandTest, InvalidSeverityWritesNothing) {
  TempDir dir;
  // The severity is rejected with 64 before anything is written, so the output directory is never
  // created.
  auto run = compare(dir, {}, {}, "urgent");
  EXPECT_EQ(run.status, 64);
  EXPECT_NE(run.out.find("Error: Invalid severity 'urgent'. Use blocker, major, minor, or info.\n"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
}

}  // namespace
}  // namespace kestrivane
