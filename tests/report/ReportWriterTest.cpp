/*
 * Checks the plain reports of an analysis run: the Markdown report byte for byte, the one-line
 * compiler-style diagnostics, and the escaping of control characters in paths. It also checks the
 * file writers. Most tests render sampleResult. The writer tests compare each written file with
 * the matching generate or encode output, and check that directories are created, old files
 * replaced and failures thrown as FileError.
 */
#include "report/ReportWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "shared/FileIO.h"
#include "shared/FindingsIO.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

// The evidence summary, the patch and the fingerprint are set, but none of them appears in the
// Markdown or diagnostic output checked here.
Finding finding(std::string id, std::string title, Severity severity, double confidence,
                std::string file, int64_t line, int64_t column, std::vector<Snippet> snippets) {
  return Finding(std::move(id), std::move(title), "Why it matters.", severity, confidence,
                 IssueCategory::semantics, Platform::ios, Framework::swiftui,
                 Location{std::move(file), line, column, line + 1, 4},
                 Evidence{"summary not shown", std::move(snippets)},
                 Fix{"Add a label.", "patch not shown", {}}, "fingerprint-not-shown");
}

AnalysisResult sampleResult() {
  AnalysisResult result;
  result.filesAnalyzed = 3;
  result.rulesRun = 21;
  // A duration of 12 seconds prints as 12.00s.
  result.duration = 12;
  // The findings are not in severity order, so the report's order shows that input order is kept.
  result.findings = {
      finding("A11Y.SWIFTUI.MISSING_LABEL", "Button missing label", Severity::info, 0.29,
              "Sources/A.swift", 4, 9, {Snippet{"Button {\n  go()\n}", 4, 6}}),
      finding("A11Y.UIKIT.FIXED_FONT", "Fixed font", Severity::blocker, 1.0, "Sources/B.swift", 30,
              1, {}),
      finding("A11Y.UIKIT.HIDDEN", "Hidden view", Severity::minor, 0.85, "Sources/B.swift", 31, 5,
              {}),
      finding("A11Y.SWIFTUI.HINT", "Hint", Severity::info, 0.999, "C.swift", 1, 2, {}),
  };
  result.parseErrors = {{"Broken.swift", "File has severe syntax errors"}};
  return result;
}

TEST(ReportWriterTest, MarkdownReportByteForByte) {
  // Confidence is rounded down to a whole percent: 0.29 times 100 falls just under 29 in floating
  // point and prints 28%, and 0.999 prints 99%. Findings by Severity lists only severities
  // present, from blocker down. A Code block appears only for a finding with a snippet.
  EXPECT_EQ(ReportWriter::generateMarkdown(sampleResult()), R"md(# Kestrivane Report

## Summary

| Metric | Value |
|--------|-------|
| Files Analyzed | 3 |
| Rules Run | 21 |
| Total Findings | 4 |
| Duration | 12.00s |

### Findings by Severity

- **Blocker**: 1
- **Minor**: 1
- **Info**: 2

## Findings

### 1. Button missing label

- **Rule**: `A11Y.SWIFTUI.MISSING_LABEL`
- **Severity**: info
- **Confidence**: 28%
- **Location**: `Sources/A.swift:4`

Why it matters.

**Code:**
```swift
Button {
  go()
}
```

**Fix:** Add a label.

### 2. Fixed font

- **Rule**: `A11Y.UIKIT.FIXED_FONT`
- **Severity**: blocker
- **Confidence**: 100%
- **Location**: `Sources/B.swift:30`

Why it matters.

**Fix:** Add a label.

### 3. Hidden view

- **Rule**: `A11Y.UIKIT.HIDDEN`
- **Severity**: minor
- **Confidence**: 85%
- **Location**: `Sources/B.swift:31`

Why it matters.

**Fix:** Add a label.

### 4. Hint

- **Rule**: `A11Y.SWIFTUI.HINT`
- **Severity**: info
- **Confidence**: 99%
- **Location**: `C.swift:1`

Why it matters.

**Fix:** Add a label.

## Parse Errors

- `Broken.swift`: File has severe syntax errors
)md");
}

TEST(ReportWriterTest, EmptyRunHasOnlyTheSummary) {
  AnalysisResult result;
  // 0.005 seconds prints as 0.01s, rounded to two decimals.
  result.duration = 0.005;
  EXPECT_EQ(ReportWriter::generateMarkdown(result), R"md(# Kestrivane Report

## Summary

| Metric | Value |
|--------|-------|
| Files Analyzed | 0 |
| Rules Run | 0 |
| Total Findings | 0 |
| Duration | 0.01s |
)md");
  // Without findings, every section after the summary is left out. The diagnostics text is empty,
  // so print writes no newline either.
  EXPECT_EQ(ReportWriter::generateXcodeOutput(result), "");
  std::ostringstream out;
  ReportWriter::printXcodeOutput(result, out);
  EXPECT_EQ(out.str(), "");
}

TEST(ReportWriterTest, DiagnosticLines) {
  // Info maps to note, minor to warning, and blocker and major to error. Each line gives
  // path:line:column, then the rule id, then title and fix text.
  const char* expected =
      "Sources/A.swift:4:9: note: [A11Y.SWIFTUI.MISSING_LABEL] Button missing label: Add a "
      "label.\n"
      "Sources/B.swift:30:1: error: [A11Y.UIKIT.FIXED_FONT] Fixed font: Add a label.\n"
      "Sources/B.swift:31:5: warning: [A11Y.UIKIT.HIDDEN] Hidden view: Add a label.\n"
      "C.swift:1:2: note: [A11Y.SWIFTUI.HINT] Hint: Add a label.";
  EXPECT_EQ(ReportWriter::generateXcodeOutput(sampleResult()), expected);
  std::ostringstream out;
  ReportWriter::printXcodeOutput(sampleResult(), out);
  // generate joins the lines without a final newline, and print adds one.
  EXPECT_EQ(out.str(), std::string(expected) + "\n");

  AnalysisResult major;
  major.findings = {finding("R", "T", Severity::major, 1, "f", 1, 1, {})};
  EXPECT_EQ(ReportWriter::generateXcodeOutput(major), "f:1:1: error: [R] T: Add a label.");
}

// A file name holding a line break or a terminal escape stays on its one line.
TEST(ReportWriterTest, PathsShowControlCharactersAsEscapes) {
  AnalysisResult result;
  result.findings = {finding("R", "T", Severity::minor, 1, "/p/a\tb\x1b.swift", 2, 3, {})};
  // A newline in a parse error's path is shown as \n in the Markdown list.
  result.parseErrors = {{"/p/New\nLine.swift", "Skipped: file has severe syntax issues"}};
  const std::string markdown = ReportWriter::generateMarkdown(result);
  EXPECT_NE(markdown.find("\n- **Location**: `/p/a\\tb\\u{1B}.swift:2`\n"), std::string::npos)
      << markdown;
  EXPECT_NE(markdown.find("\n- `/p/New\\nLine.swift`: Skipped: file has severe syntax issues\n"),
            std::string::npos)
      << markdown;
  EXPECT_EQ(ReportWriter::generateXcodeOutput(result),
            "/p/a\\tb\\u{1B}.swift:2:3: warning: [R] T: Add a label.");
}

TEST(ReportWriterTest, WritersCreateDirectoriesAndReplaceFiles) {
  testing::TempDir dir;
  const AnalysisResult result = sampleResult();
  const auto json = dir.path() / "a" / "b" / "findings.json";
  const auto markdown = dir.path() / "c" / "d" / "report.md";
  // None of these directories exists before the writes.
  const auto xcode = dir.path() / "e" / "lines.txt";

  // An old report is already in place and must be replaced.
  dir.write("c/d/report.md", "old report");
  ReportWriter::writeJSON(result.findings, json);
  ReportWriter::writeMarkdown(result, markdown);
  ReportWriter::writeXcodeOutput(result, xcode);

  // Each file holds exactly what the matching encode or generate function returns.
  EXPECT_EQ(testing::readFile(json), FindingsIO::encode(result.findings));
  EXPECT_EQ(testing::readFile(markdown), ReportWriter::generateMarkdown(result));
  EXPECT_EQ(testing::readFile(xcode), ReportWriter::generateXcodeOutput(result));
  // The atomic write leaves no temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(markdown.parent_path()),
                          std::filesystem::directory_iterator()),
            1);

  // Writing no findings over the existing file gives "[]".
  ReportWriter::writeJSON({}, json);
  EXPECT_EQ(testing::readFile(json), "[]");
}

TEST(ReportWriterTest, FailedWritesThrowWithTheReason) {
  testing::TempDir dir;
  // A regular file named blocker sits where a directory is needed.
  dir.write("blocker", "a file where a directory is needed");
  const auto underFile = dir.path() / "blocker" / "report.md";
  try {
    ReportWriter::writeMarkdown(sampleResult(), underFile);
    ADD_FAILURE() << "written";
  } catch (const FileError& error) {
    // The error text must name the path part that stopped the write.
    EXPECT_NE(std::string(error.what()).find("blocker"), std::string::npos) << error.what();
  }
  EXPECT_THROW(ReportWriter::writeJSON({}, underFile), FileError);

  // A directory in the way of the target: the write fails and the directory stays.
  std::filesystem::create_directories(dir.path() / "out" / "report.md" / "keep");
  // A directory sits at the target path itself.
  EXPECT_THROW(ReportWriter::writeMarkdown(sampleResult(), dir.path() / "out" / "report.md"),
               FileError);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "out" / "report.md" / "keep"));
  // Only the report.md directory remains in out, so no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "out"),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace kestrivane
