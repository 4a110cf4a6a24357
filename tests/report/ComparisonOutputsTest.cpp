/*
 * Checks what the baseline comparison produces: the Markdown report and its status line, the JSON
 * summary file both byte for byte and read back, the console summary, and the Markdown file write.
 * Most tests render the one comparison built by mixedComparison, which runs
 * BaselineComparator::compare with major as the fail level. Each test either compares the rendered
 * text whole or searches it for one exact piece, so spacing, blank lines and key order are all
 * pinned.
 */
#include "report/ComparisonOutputs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane {
namespace {

// Rule, location and fingerprint are all passed in, so a test can put the same finding on both
// sides of a comparison or change only its severity.
Finding f(std::string id, std::string title, std::string fingerprint, Severity severity,
          std::string file, int64_t line) {
  return Finding(std::move(id), std::move(title), "D", severity, 0.9, IssueCategory::semantics,
                 Platform::ios, Framework::swiftui, Location{std::move(file), line, 3, line, 9},
                 Evidence{"s", {}}, Fix{"x", {}, {}}, std::move(fingerprint));
}

// One of each: a new blocker (regression), a new minor (below major), a severity increase and
// a resolved info finding.
BaselineComparison mixedComparison() {
  // n1 is new and a blocker, n2 is new and minor, and k1 also exists in the baseline but is now
  // major.
  const std::vector<Finding> current{
      f("A11Y.SWIFTUI.MISSING_LABEL", "Button missing label", "n1", Severity::blocker,
        "Sources/A.swift", 3),
      f("A11Y.UIKIT.FIXED_FONT", "Fixed font size", "n2", Severity::minor, "Sources/A.swift", 9),
      f("A11Y.UIKIT.HIDDEN", "Hidden but accessible", "k1", Severity::major, "Sources/B.swift",
        20)};
  // k1 was minor there, so its severity rose. r1 has no current match and counts as resolved.
  const std::vector<Finding> baseline{
      f("A11Y.UIKIT.HIDDEN", "Hidden but accessible", "k1", Severity::minor, "Sources/B.swift", 20),
      f("A11Y.SWIFTUI.HINT", "Missing hint", "r1", Severity::info, "Old.swift", 7)};
  // With major as the fail level, the new blocker is a new_at_fail_level regression, the new minor
  // is only a new finding, and k1's rise from minor to major is a severity_increase. That gives 2
  // new, 1 resolved and 2 regressions.
  return BaselineComparator::compare(current, baseline, Severity::major);
}

TEST(ComparisonOutputsTest, MarkdownWithEverySection) {
  // Only the severity_increase entry has a Previous Severity line. The New and Resolved lists use
  // upper-case severity tags.
  EXPECT_EQ(BaselineComparator::generateMarkdown(mixedComparison()),
            R"md(# Kestrivane Baseline Comparison

## Summary

| Metric | Value |
|--------|-------|
| Current Findings | 3 |
| Baseline Findings | 2 |
| New Findings | 2 |
| Resolved Findings | 1 |
| Regressions | 2 |
| Risk Score | 95/100 |

**Status: REGRESSION DETECTED**

## Regressions

### Button missing label

- **Type**: new_at_fail_level
- **Rule**: `A11Y.SWIFTUI.MISSING_LABEL`
- **Severity**: blocker
- **Location**: `Sources/A.swift:3`

### Hidden but accessible

- **Type**: severity_increase
- **Rule**: `A11Y.UIKIT.HIDDEN`
- **Severity**: major
- **Previous Severity**: minor
- **Location**: `Sources/B.swift:20`

## New Findings

- **[BLOCKER]** `A11Y.SWIFTUI.MISSING_LABEL`: Button missing label
  - Location: `Sources/A.swift:3`
- **[MINOR]** `A11Y.UIKIT.FIXED_FONT`: Fixed font size
  - Location: `Sources/A.swift:9`

## Resolved Findings

- **[INFO]** `A11Y.SWIFTUI.HINT`: Missing hint
  - Location: `Old.swift:7`
)md");
}

TEST(ComparisonOutputsTest, StatusLines) {
  const Finding minor = f("R", "T", "1", Severity::minor, "A.swift", 1);
  struct Case {
    std::vector<Finding> current;
    std::vector<Finding> baseline;
    const char* status;
  };
  // The cases are a new minor alone, a resolved minor alone, the same finding on both sides, and
  // nothing at all. Minor stays below the major fail level, so none of them regresses.
  const std::vector<Case> cases = {
      {{minor}, {}, "**Status: NEW FINDINGS** (but below threshold)"},
      {{}, {minor}, "**Status: IMPROVED** (findings resolved)"},
      {{minor}, {minor}, "**Status: STABLE** (no changes)"},
      {{}, {}, "**Status: STABLE** (no changes)"},
  };
  for (const Case& c : cases) {
    const std::string text = BaselineComparator::generateMarkdown(
        BaselineComparator::compare(c.current, c.baseline, Severity::major));
    // The blank line before and the newline after require the status to stand as its own
    // paragraph.
    EXPECT_NE(text.find("\n\n" + std::string(c.status) + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("## Regressions"), std::string::npos);
  }
  // Stable: the report ends right after the status line.
  const std::string stable =
      BaselineComparator::generateMarkdown(BaselineComparator::compare({}, {}, Severity::major));
  // With nothing to compare, the risk score is 0 and no section follows the status.
  EXPECT_TRUE(stable.ends_with("| Risk Score | 0/100 |\n\n**Status: STABLE** (no changes)\n"))
      << stable;
}

TEST(ComparisonOutputsTest, SummaryJsonByteForByte) {
  testing::TempDir dir;
  // The out/nested directories do not exist yet, so writeSummary must create them.
  const auto path = dir.path() / "out" / "nested" / "summary.json";
  BaselineComparator::writeSummary(mixedComparison(), path);
  // Keys come in alphabetical order, separated by " : ", with two-space indentation and no
  // trailing newline. counts_by_severity counts only current findings and leaves out severities
  // with none, so the resolved info finding adds no info key.
  EXPECT_EQ(testing::readFile(path), R"({
  "counts_by_severity" : {
    "blocker" : 1,
    "major" : 1,
    "minor" : 1
  },
  "has_regressions" : true,
  "new_findings_count" : 2,
  "regressions_count" : 2,
  "resolved_findings_count" : 1,
  "risk_score" : 95,
  "total_baseline_findings" : 2,
  "total_current_findings" : 3
})");

  const Finding info = f("R", "T", "1", Severity::info, "A.swift", 1);
  const Finding major = f("R", "T", "2", Severity::major, "A.swift", 2);
  BaselineComparator::writeSummary(
      BaselineComparator::compare({major, info}, {major, info}, Severity::blocker), path);
  const std::string text = testing::readFile(path);
  EXPECT_NE(text.find(R"("counts_by_severity" : {
    "info" : 1,
    "major" : 1
  },
  "has_regressions" : false,)"),
            std::string::npos)
      << text;

  // Rewrites the same file. With no findings, the counts object is written empty.
  BaselineComparator::writeSummary(BaselineComparator::compare({}, {}, Severity::blocker), path);
  EXPECT_NE(testing::readFile(path).find("\"counts_by_severity\" : {},"), std::string::npos);
}

TEST(ComparisonOutputsTest, SummaryReadsBackAndRequiresEveryKey) {
  const ComparisonSummary summary = ComparisonSummary::from(mixedComparison());
  // Round trip through the text form: toJson, then writeJson, then parse, then fromJson must give
  // back an equal summary.
  const nlohmann::json json = nlohmann::json::parse(writeJson(summary.toJson()));
  EXPECT_EQ(ComparisonSummary::fromJson(json), summary);
  for (const auto& [key, value] : json.items()) {
    // A fresh copy each time, so exactly one key is missing per attempt. Every key is required,
    // and none falls back to a default.
    nlohmann::json missing = json;
    missing.erase(key);
    EXPECT_THROW(ComparisonSummary::fromJson(missing), std::runtime_error) << key;
  }
}

TEST(ComparisonOutputsTest, PrintedComparisonSummary) {
  std::ostringstream out;
  // Regressions are listed with their type in brackets, and the text begins and ends with a blank
  // line.
  BaselineComparator::printComparisonSummary(mixedComparison(), out);
  EXPECT_EQ(out.str(),
            "\n"
            "Baseline Comparison\n"
            "===================\n"
            "New findings: 2\n"
            "Resolved findings: 1\n"
            "Regressions: 2\n"
            "Risk score: 95/100\n"
            "\n"
            "REGRESSIONS DETECTED:\n"
            "  - [new_at_fail_level] A11Y.SWIFTUI.MISSING_LABEL: Button missing label\n"
            "  - [severity_increase] A11Y.UIKIT.HIDDEN: Hidden but accessible\n"
            "\n");
  // Without regressions, the REGRESSIONS DETECTED block is left out entirely.
  EXPECT_EQ(BaselineComparator::comparisonSummaryText(
                BaselineComparator::compare({}, {}, Severity::blocker)),
            "\nBaseline Comparison\n===================\nNew findings: 0\nResolved findings: "
            "0\nRegressions: 0\nRisk score: 0/100\n\n");
}

TEST(ComparisonOutputsTest, MarkdownWriteCreatesDirectoriesAndReplaces) {
  testing::TempDir dir;
  // An existing file with other content must be replaced, not appended to.
  dir.write("x/y/compare.md", "old");
  const auto path = dir.path() / "x" / "y" / "compare.md";
  BaselineComparator::writeMarkdown(mixedComparison(), path);
  EXPECT_EQ(testing::readFile(path), BaselineComparator::generateMarkdown(mixedComparison()));
  // Neither new nor new/dir exists before this call, so writeMarkdown must create both.
  BaselineComparator::writeMarkdown(mixedComparison(), dir.path() / "new" / "dir" / "compare.md");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "new" / "dir" / "compare.md"));
}

}  // namespace
}  // namespace kestrivane
