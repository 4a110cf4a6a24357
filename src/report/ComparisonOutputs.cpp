/*
 * Turns a BaselineComparison into three outputs: a Markdown report, the summary.json object and
 * the console text. ComparisonSummary::from copies counts out of the comparison, toJson writes
 * them, and fromJson reads them back, throwing std::runtime_error on any missing or mistyped key.
 * The Markdown and text builders collect lines in a vector and join them at the end. The anonymous
 * helpers format a finding's place and the per-finding bullet lists.
 */
#include "report/ComparisonOutputs.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <stdexcept>
#include <vector>

#include "shared/FileIO.h"
#include "shared/LineSafeText.h"

namespace kestrivane {
namespace {

// Puts "\n" only between lines, so the result ends with "\n" exactly when the last line is empty;
// generateMarkdown's sections all end with an empty line, which gives its trailing newline.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// Only ASCII a to z change and other bytes pass through, e.g. "minor" becomes "MINOR".
std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

// Appended piece by piece: `"`" + std::string` trips GCC 12's false -Wrestrict at -O3.
std::string place(const Finding& finding) {
  std::string text = "`";
  text += lineSafe(finding.location().file);
  text += ':';
  text += std::to_string(finding.location().startLine);
  text += '`';
  return text;
}

void appendFindingList(std::vector<std::string>& lines, const std::string& heading,
                       const std::vector<Finding>& findings) {
  // An empty list writes nothing, not even its heading, so the report shows only sections with
  // entries.
  if (findings.empty()) return;
  lines.push_back(heading);
  lines.emplace_back("");
  for (const Finding& finding : findings) {
    // Each finding takes two lines, "- **[MAJOR]** `rule`: title" and an indented location line;
    // the whole list ends with one empty line.
    lines.push_back("- **[" + upper(toText(finding.severity())) + "]** `" + finding.id() +
                    "`: " + finding.title());
    lines.push_back("  - Location: " + place(finding));
  }
  lines.emplace_back("");
}

// Only JSON integers are accepted: a float such as 3.0 or a numeric string fails with a message
// naming the key.
int64_t requiredInteger(const nlohmann::json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end()) throw std::runtime_error(std::string("Missing key '") + key + "'");
  if (!it->is_number_integer()) {
    throw std::runtime_error(std::string("Expected an integer for key '") + key + "'");
  }
  return it->get<int64_t>();
}

}  // namespace

ComparisonSummary ComparisonSummary::from(const BaselineComparison& comparison) {
  ComparisonSummary summary;
  summary.newFindingsCount = static_cast<int64_t>(comparison.newFindings().size());
  summary.resolvedFindingsCount = static_cast<int64_t>(comparison.resolvedFindings().size());
  summary.regressionsCount = static_cast<int64_t>(comparison.regressions().size());
  summary.totalCurrentFindings = static_cast<int64_t>(comparison.currentFindings().size());
  summary.totalBaselineFindings = static_cast<int64_t>(comparison.baselineFindings().size());
  summary.countsBySeverity = comparison.countsBySeverity();
  summary.riskScore = comparison.riskScore();
  // Derived from the count, matching BaselineComparison::hasRegressions.
  summary.hasRegressions = summary.regressionsCount != 0;
  return summary;
}

JsonValue ComparisonSummary::toJson() const {
  JsonValue counts = JsonValue::object();
  for (const auto& [severity, count] : countsBySeverity) counts.set(severity, count);
  JsonValue object = JsonValue::object();
  object.set("new_findings_count", newFindingsCount);
  object.set("resolved_findings_count", resolvedFindingsCount);
  object.set("regressions_count", regressionsCount);
  object.set("total_current_findings", totalCurrentFindings);
  object.set("total_baseline_findings", totalBaselineFindings);
  object.set("counts_by_severity", std::move(counts));
  object.set("risk_score", riskScore);
  object.set("has_regressions", hasRegressions);
  return object;
}

// Reads what toJson writes. Extra keys are ignored, and has_regressions is taken as stored rather
// than rederived from regressions_count, so a file where the two disagree round-trips unchanged.
ComparisonSummary ComparisonSummary::fromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw std::runtime_error("Expected a summary object");
  ComparisonSummary summary;
  summary.newFindingsCount = requiredInteger(json, "new_findings_count");
  summary.resolvedFindingsCount = requiredInteger(json, "resolved_findings_count");
  summary.regressionsCount = requiredInteger(json, "regressions_count");
  summary.totalCurrentFindings = requiredInteger(json, "total_current_findings");
  summary.totalBaselineFindings = requiredInteger(json, "total_baseline_findings");
  summary.riskScore = requiredInteger(json, "risk_score");
  auto counts = json.find("counts_by_severity");
  if (counts == json.end() || !counts->is_object()) {
    throw std::runtime_error("Expected an object for key 'counts_by_severity'");
  }
  // Each count must be an integer; the keys are not checked against the known severities.
  for (auto it = counts->begin(); it != counts->end(); ++it) {
    if (!it->is_number_integer()) {
      throw std::runtime_error("Expected an integer count for '" + it.key() + "'");
    }
    summary.countsBySeverity[it.key()] = it->get<int64_t>();
  }
  auto flag = json.find("has_regressions");
  if (flag == json.end() || !flag->is_boolean()) {
    throw std::runtime_error("Expected a boolean for key 'has_regressions'");
  }
  summary.hasRegressions = flag->get<bool>();
  return summary;
}

namespace BaselineComparator {

// The status line takes the first case that holds: regressions, then new findings, then resolved
// findings, else stable. E.g. a run with new findings that are not regressions and also resolved
// findings reports NEW FINDINGS.
std::string generateMarkdown(const BaselineComparison& comparison) {
  std::vector<std::string> lines{
      "# Kestrivane Baseline Comparison",
      "",
      "## Summary",
      "",
      "| Metric | Value |",
      "|--------|-------|",
      "| Current Findings | " + std::to_string(comparison.currentFindings().size()) + " |",
      "| Baseline Findings | " + std::to_string(comparison.baselineFindings().size()) + " |",
      "| New Findings | " + std::to_string(comparison.newFindings().size()) + " |",
      "| Resolved Findings | " + std::to_string(comparison.resolvedFindings().size()) + " |",
      "| Regressions | " + std::to_string(comparison.regressions().size()) + " |",
      "| Risk Score | " + std::to_string(comparison.riskScore()) + "/100 |",
      ""};
  if (comparison.hasRegressions()) {
    lines.emplace_back("**Status: REGRESSION DETECTED**");
  } else if (!comparison.newFindings().empty()) {
    lines.emplace_back("**Status: NEW FINDINGS** (but below threshold)");
  } else if (!comparison.resolvedFindings().empty()) {
    lines.emplace_back("**Status: IMPROVED** (findings resolved)");
  } else {
    lines.emplace_back("**Status: STABLE** (no changes)");
  }
  lines.emplace_back("");

  if (comparison.hasRegressions()) {
    lines.emplace_back("## Regressions");
    lines.emplace_back("");
    for (const Regression& regression : comparison.regressions()) {
      const Finding& finding = regression.finding;
      lines.push_back("### " + finding.title());
      lines.emplace_back("");
      lines.push_back("- **Type**: " + std::string(toText(regression.type)));
      lines.push_back("- **Rule**: `" + finding.id() + "`");
      lines.push_back("- **Severity**: " + std::string(toText(finding.severity())));
      if (regression.previousSeverity) {
        lines.push_back("- **Previous Severity**: " +
                        std::string(toText(*regression.previousSeverity)));
      }
      lines.push_back("- **Location**: " + place(finding));
      lines.emplace_back("");
    }
  }
  appendFindingList(lines, "## New Findings", comparison.newFindings());
  appendFindingList(lines, "## Resolved Findings", comparison.resolvedFindings());
  return joinLines(lines);
}

void writeMarkdown(const BaselineComparison& comparison, const std::filesystem::path& path) {
  writeFileAtomically(path, generateMarkdown(comparison));
}

void writeSummary(const BaselineComparison& comparison, const std::filesystem::path& path) {
  // Goes through ComparisonSummary, so summary.json has exactly the keys fromJson reads back.
  writeFileAtomically(path, writeJson(ComparisonSummary::from(comparison).toJson()));
}

std::string comparisonSummaryText(const BaselineComparison& comparison) {
  std::vector<std::string> lines{
      "",
      "Baseline Comparison",
      "===================",
      "New findings: " + std::to_string(comparison.newFindings().size()),
      "Resolved findings: " + std::to_string(comparison.resolvedFindings().size()),
      "Regressions: " + std::to_string(comparison.regressions().size()),
      "Risk score: " + std::to_string(comparison.riskScore()) + "/100"};
  if (comparison.hasRegressions()) {
    lines.emplace_back("");
    lines.emplace_back("REGRESSIONS DETECTED:");
    // Only regressions are listed one by one; new and resolved findings appear as counts alone.
    for (const Regression& regression : comparison.regressions()) {
      lines.push_back("  - [" + std::string(toText(regression.type)) + "] " +
                      regression.finding.id() + ": " + regression.finding.title());
    }
  }
  lines.emplace_back("");
  std::string text;
  // Each line gets its own "\n", unlike joinLines. With the empty first and last entries, this
  // gives "\nBaseline Comparison\n...\n\n".
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

void printComparisonSummary(const BaselineComparison& comparison, std::ostream& out) {
  out << comparisonSummaryText(comparison);
}

void printComparisonSummary(const BaselineComparison& comparison) {
  printComparisonSummary(comparison, std::cout);
}

}  // namespace BaselineComparator
}  // namespace kestrivane
