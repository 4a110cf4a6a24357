/*
 * Turns an analysis result into its text outputs: the findings JSON, encoded straight into the
 * atomic writer's sink by FindingsIO, a Markdown report, and one diagnostic line per finding. The
 * Markdown and diagnostic builders collect lines in a vector and join them with joinLines. Each
 * write function hands the finished text to writeFileAtomically, and the print functions call the
 * same generator, so file and console output match.
 */
#include "report/ReportWriter.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "report/DiagnosticLevel.h"
#include "shared/FileIO.h"
#include "shared/FindingsIO.h"
#include "shared/LineSafeText.h"

namespace kestrivane::ReportWriter {
namespace {

// Puts "\n" only between entries, so there is no trailing break and an empty vector gives an empty
// string; a trailing break comes only from a final empty entry.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

std::string capitalized(std::string_view text) {
  std::string result(text);
  // Only an ASCII lowercase first letter changes ("minor" would become "Minor"); any other first
  // byte, and an empty string, pass through untouched.
  if (!result.empty() && result[0] >= 'a' && result[0] <= 'z') result[0] -= 'a' - 'A';
  return result;
}

// Confidence as a whole percentage, truncated toward zero (0.29 gives 28).
std::string percent(double confidence) {
  double scaled = confidence * 100;
  // NaN, infinities and magnitudes at or above 9e18 cannot be converted to int64_t with defined
  // behaviour, so they print "n/a"; negatives also truncate toward zero, so -0.005 scales to -0.5
  // and prints "0%".
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9e18) return "n/a";
  return std::to_string(static_cast<int64_t>(scaled)) + "%";
}

std::string twoDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

}  // namespace

void writeJSON(const std::vector<Finding>& findings, const std::filesystem::path& path,
               size_t threads) {
  // The lambda runs inside the atomic write, so an encoding failure leaves any previous file in
  // place.
  writeFileAtomically(path,
                      [&](const ByteSink& sink) { FindingsIO::encodeTo(findings, sink, threads); });
}

std::string generateMarkdown(const AnalysisResult& result) {
  std::vector<std::string> lines{
      "# Kestrivane Report",
      "",
      "## Summary",
      "",
      "| Metric | Value |",
      "|--------|-------|",
      "| Files Analyzed | " + std::to_string(result.filesAnalyzed) + " |",
      "| Rules Run | " + std::to_string(result.rulesRun) + " |",
      "| Total Findings | " + std::to_string(result.findings.size()) + " |",
      "| Duration | " + twoDecimals(result.duration) + "s |",
      ""};
  if (!result.findings.empty()) {
    lines.emplace_back("### Findings by Severity");
    lines.emplace_back("");
    const auto counts = result.countsBySeverity();
    // The order is fixed, most severe first, whatever order the counts map uses; a severity
    // missing from the counts or counted at zero gets no bullet.
    for (Severity severity :
         {Severity::blocker, Severity::major, Severity::minor, Severity::info}) {
      auto it = counts.find(severity);
      if (it == counts.end() || it->second < 1) continue;
      lines.push_back("- **" + capitalized(toText(severity)) + "**: " + std::to_string(it->second));
    }
    lines.emplace_back("");

    lines.emplace_back("## Findings");
    lines.emplace_back("");
    size_t number = 0;
    for (const Finding& finding : result.findings) {
      ++number;
      // Headings are numbered from 1 in the order of result.findings.
      lines.push_back("### " + std::to_string(number) + ". " + finding.title());
      lines.emplace_back("");
      lines.push_back("- **Rule**: `" + finding.id() + "`");
      lines.push_back("- **Severity**: " + std::string(toText(finding.severity())));
      lines.push_back("- **Confidence**: " + percent(finding.confidence()));
      lines.push_back("- **Location**: `" + lineSafe(finding.location().file) + ":" +
                      std::to_string(finding.location().startLine) + "`");
      lines.emplace_back("");
      lines.push_back(finding.description());
      lines.emplace_back("");
      if (!finding.evidence().snippets.empty()) {
        lines.emplace_back("**Code:**");
        // Snippet code is copied verbatim, one entry per snippet, inside a fence labelled swift.
        lines.emplace_back("```swift");
        for (const Snippet& snippet : finding.evidence().snippets) lines.push_back(snippet.code);
        lines.emplace_back("```");
        lines.emplace_back("");
      }
      lines.push_back("**Fix:** " + finding.fix().suggestion);
      lines.emplace_back("");
    }
  }
  if (!result.parseErrors.empty()) {
    lines.emplace_back("## Parse Errors");
    lines.emplace_back("");
    for (const ParseError& error : result.parseErrors) {
      lines.push_back("- `" + lineSafe(error.file) + "`: " + error.message);
    }
    lines.emplace_back("");
  }
  // Every branch above ends on an empty entry, so the joined report always ends with exactly one
  // "\n".
  return joinLines(lines);
}

void writeMarkdown(const AnalysisResult& result, const std::filesystem::path& path) {
  writeFileAtomically(path, generateMarkdown(result));
}

std::string generateXcodeOutput(const AnalysisResult& result) {
  std::vector<std::string> lines;
  // There is exactly one line per finding, so reserving findings.size() covers the whole vector.
  lines.reserve(result.findings.size());
  for (const Finding& finding : result.findings) {
    const Location& location = finding.location();
    lines.push_back(lineSafe(location.file) + ":" + std::to_string(location.startLine) + ":" +
                    std::to_string(location.startColumn) + ": " +
                    std::string(diagnosticLevel(finding.severity(), "note")) + ": [" +
                    finding.id() + "] " + finding.title() + ": " + finding.fix().suggestion);
  }
  return joinLines(lines);
}

void printXcodeOutput(const AnalysisResult& result, std::ostream& out) {
  std::string text = generateXcodeOutput(result);
  // Without findings the text is empty and nothing is printed, not even the line break.
  if (!text.empty()) out << text << '\n';
}

void printXcodeOutput(const AnalysisResult& result) {
  printXcodeOutput(result, std::cout);
}

void writeXcodeOutput(const AnalysisResult& result, const std::filesystem::path& path) {
  writeFileAtomically(path, generateXcodeOutput(result));
}

}  // namespace kestrivane::ReportWriter
