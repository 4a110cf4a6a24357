/*
 * Tests BaselineComparator::compare, which matches current findings to baseline findings by
 * fingerprint. It sorts both lists and reports new findings, resolved findings, regressions, a
 * risk score and counts by severity. determineExitCode turns a comparison and a fail level into an
 * exit code. Case-table tests use findings named by title with explicit fingerprints, and a last
 * test checks loadFindings on a written, a missing and a rejected file.
 */
#include "report/BaselineComparator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/FileIO.h"
#include "shared/FindingsIO.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

// A finding named by its title, matched by the given fingerprint.
Finding f(std::string name, std::string fingerprint, Severity severity, int64_t line = 1,
          std::string file = "A.swift") {
  // The fingerprint is passed in directly, so tests choose which findings match no matter their
  // line, file or severity.
  return Finding("A11Y.SWIFTUI.RULE", std::move(name), "D", severity, 0.9, IssueCategory::semantics,
                 Platform::ios, Framework::swiftui, Location{std::move(file), line, 3, line, 9},
                 Evidence{"s", {}}, Fix{"x", {}, {}}, std::move(fingerprint), Timestamp{});
}

Finding ruleMade(int64_t line) {
  return Finding::make("A11Y.SWIFTUI.RULE", "moved", "D", Severity::minor, 0.9,
                       IssueCategory::semantics, Platform::ios, Framework::swiftui,
                       Location{"Sources/A.swift", line, 3, line, 9}, Evidence{"s", {}},
                       Fix{"x", {}, {}}, Timestamp{});
}

std::vector<std::string> titles(const std::vector<Finding>& findings) {
  std::vector<std::string> result;
  for (const Finding& finding : findings) result.push_back(finding.title());
  return result;
}

// "new:title", or "increase:title:previous".
std::vector<std::string> describe(const std::vector<Regression>& regressions) {
  std::vector<std::string> result;
  for (const Regression& regression : regressions) {
    // A new finding has no severity to compare with, so previousSeverity must be empty.
    if (regression.type == RegressionType::newAtFailLevel) {
      EXPECT_FALSE(regression.previousSeverity.has_value());
      result.push_back("new:" + regression.finding.title());
    } else {
      // An increase must carry the baseline severity; value() throws if it is missing.
      result.push_back("increase:" + regression.finding.title() + ":" +
                       std::string(toText(regression.previousSeverity.value())));
    }
  }
  return result;
}

TEST(BaselineComparatorTest, ComparisonCases) {
  using S = Severity;
  struct Case {
    const char* name;
    std::vector<Finding> current;
    std::vector<Finding> baseline;
    Severity failOn;
    std::vector<std::string> newTitles;
    std::vector<std::string> resolvedTitles;
    std::vector<std::string> regressions;
    int64_t riskScore;
    std::map<std::string, int64_t> counts;
    int exitCode;
  };
  // In these cases the exit code is 0 with no current findings, 1 with findings but no
  // regressions, and 2 with any regression. Counts cover current findings only and leave out
  // severities that have none. The risk score grows with regressions: one current minor scores 3
  // when it got milder ("severity decrease") and 23 when it rose from info.
  const std::vector<Case> cases = {
      {"identical lists",
       {f("a", "1", S::major), f("b", "2", S::major, 2)},
       {f("a", "1", S::major), f("b", "2", S::major, 2)},
       S::blocker,
       {},
       {},
       {},
       20,
       {{"major", 2}},
       1},
      {"empty baseline, one blocker",
       {f("a", "1", S::blocker)},
       {},
       S::major,
       {"a"},
       {},
       {"new:a"},
       60,
       {{"blocker", 1}},
       2},
      {"empty baseline, capped at 100",
       {f("a", "1", S::blocker), f("b", "2", S::blocker, 2), f("c", "3", S::minor, 3)},
       {},
       S::major,
       {"a", "b", "c"},
       {},
       {"new:a", "new:b"},
       100,
       {{"blocker", 2}, {"minor", 1}},
       2},
      {"empty current",
       {},
       {f("a", "1", S::blocker), f("b", "2", S::info, 2)},
       S::info,
       {},
       {"a", "b"},
       {},
       0,
       {},
       0},
      {"moved line is resolved plus new",
       {ruleMade(11)},
       {ruleMade(10)},
       S::major,
       {"moved"},
       {"moved"},
       {},
       5,
       {{"minor", 1}},
       1},
      {"severity increase ignores failOn",
       {f("a", "1", S::major)},
       {f("a", "1", S::minor)},
       S::blocker,
       {},
       {},
       {"increase:a:minor"},
       30,
       {{"major", 1}},
       2},
      {"info to minor is a regression even for blocker",
       {f("a", "1", S::minor)},
       {f("a", "1", S::info)},
       S::blocker,
       {},
       {},
       {"increase:a:info"},
       23,
       {{"minor", 1}},
       2},
      {"severity decrease is nothing",
       {f("a", "1", S::minor)},
       {f("a", "1", S::major)},
       S::info,
       {},
       {},
       {},
       3,
       {{"minor", 1}},
       1},
      {"new below fail level",
       {f("a", "1", S::minor)},
       {},
       S::major,
       {"a"},
       {},
       {},
       5,
       {{"minor", 1}},
       1},
      {"duplicate fingerprints in current are each new",
       {f("a", "dup", S::info), f("b", "dup", S::info, 2)},
       {},
       S::info,
       {"a", "b"},
       {},
       {"new:a", "new:b"},
       44,
       {{"info", 2}},
       2},
      {"first baseline finding of a fingerprint wins",
       {f("a", "1", S::major)},
       {f("old", "1", S::minor), f("older", "1", S::blocker)},
       S::blocker,
       {},
       {},
       {"increase:a:minor"},
       30,
       {{"major", 1}},
       2},
  };
  // SCOPED_TRACE tags every failing expectation below with the case name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BaselineComparison comparison =
        BaselineComparator::compare(c.current, c.baseline, c.failOn);
    EXPECT_EQ(titles(comparison.newFindings()), c.newTitles);
    EXPECT_EQ(titles(comparison.resolvedFindings()), c.resolvedTitles);
    EXPECT_EQ(describe(comparison.regressions()), c.regressions);
    EXPECT_EQ(comparison.riskScore(), c.riskScore);
    // Keyed by severity text; a severity with no current finding does not appear.
    EXPECT_EQ(comparison.countsBySeverity(), c.counts);
    EXPECT_EQ(comparison.currentFindings().size(), c.current.size());
    EXPECT_EQ(comparison.baselineFindings().size(), c.baseline.size());
    EXPECT_EQ(BaselineComparator::determineExitCode(comparison, c.failOn), c.exitCode);
  }
}

// Current and baseline lists come back ordered by file, then line, with "up" ahead of "fresh" at
// A.swift:5. Regressions follow the current order except at one place, where the new finding at
// the fail level comes before the increase. first-file is new but below major, so it is no
// regression.
TEST(BaselineComparatorTest, ListsAreSortedAndRegressionsKeepTheirKindOrder) {
  // Out of order input; at one place a new finding at the fail level and an increase.
  const std::vector<Finding> current{f("z-late", "9", Severity::major, 50),
                                     f("up", "1", Severity::blocker, 5, "A.swift"),
                                     f("fresh", "2", Severity::blocker, 5, "A.swift"),
                                     f("first-file", "3", Severity::info, 99, "0.swift")};
  const std::vector<Finding> baseline{f("up-before", "1", Severity::minor, 5, "A.swift"),
                                      f("gone-b", "8", Severity::info, 7, "B.swift"),
                                      f("gone-a", "7", Severity::info, 70, "A.swift")};
  const BaselineComparison comparison =
      BaselineComparator::compare(current, baseline, Severity::major);
  EXPECT_EQ(titles(comparison.currentFindings()),
            (std::vector<std::string>{"first-file", "up", "fresh", "z-late"}));
  EXPECT_EQ(titles(comparison.newFindings()),
            (std::vector<std::string>{"first-file", "fresh", "z-late"}));
  EXPECT_EQ(titles(comparison.resolvedFindings()), (std::vector<std::string>{"gone-a", "gone-b"}));
  EXPECT_EQ(describe(comparison.regressions()),
            (std::vector<std::string>{"new:fresh", "increase:up:minor", "new:z-late"}));
}

// Round trip through FindingsIO::encode. A missing file throws FileError, while a JSON object
// holding only an empty findings array is rejected with FindingsIOError rather than read as no
// findings.
TEST(BaselineComparatorTest, LoadsFindingsFiles) {
  testing::TempDir dir;
  const std::vector<Finding> findings{f("a", "1", Severity::major)};
  const auto path = dir.write("base/findings.json", FindingsIO::encode(findings));
  EXPECT_EQ(BaselineComparator::loadFindings(path), findings);
  EXPECT_THROW(BaselineComparator::loadFindings(dir.path() / "missing.json"), FileError);
  EXPECT_THROW(BaselineComparator::loadFindings(dir.write("bad.json", "{\"findings\": []}")),
               FindingsIOError);
}

}  // namespace
}  // namespace kestrivane
