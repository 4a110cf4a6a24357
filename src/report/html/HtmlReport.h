#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/AnalysisResult.h"
#include "report/BaselineComparator.h"
#include "rules/framework/Rule.h"
#include "shared/Finding.h"

namespace kestrivane {

// What "report.html" is made from.
struct HtmlReportInput {
  AnalysisResult result;
  std::string analysedPath;      // the --path of the run, shown in the header
  std::string rootDirectory;     // file paths are shown relative to it when they lie inside it
  std::string workingDirectory;  // relative finding paths (--relative-paths) start here
  bool precise = false;          // the mode of the run
  std::vector<RuleInfo> rules;   // every rule the run knew, in registration order
  Timestamp generatedAt = std::chrono::system_clock::now();
  // With --baseline: the comparison the other reports use (risk score, new, resolved, regressed).
  std::optional<BaselineComparison> comparison;
};

namespace HtmlReport {

// One self-contained, accessible page: the run's facts and totals, charts (each a table with
// bars drawn in inline SVG), the findings grouped by file with keyboard-usable filters, and with
// a baseline what changed. Inline style sheet and script only, allowed by their hashes in a
// Content-Security-Policy; every text of the analysed code is escaped.
std::string generate(const HtmlReportInput& input);

// Writes the page atomically. Throws FileError.
void write(const HtmlReportInput& input, const std::filesystem::path& path);

}  // namespace HtmlReport
}  // namespace kestrivane
