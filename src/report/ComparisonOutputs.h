#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>

#include "report/BaselineComparator.h"
#include "shared/JsonWriter.h"

namespace kestrivane {

// The machine-readable summary of a comparison ("summary.json").
struct ComparisonSummary {
  int64_t newFindingsCount = 0;
  int64_t resolvedFindingsCount = 0;
  int64_t regressionsCount = 0;
  int64_t totalCurrentFindings = 0;
  int64_t totalBaselineFindings = 0;
  std::map<std::string, int64_t> countsBySeverity;
  int64_t riskScore = 0;
  bool hasRegressions = false;

  static ComparisonSummary from(const BaselineComparison& comparison);
  // Keys "counts_by_severity", "has_regressions", ... in ascending order.
  JsonValue toJson() const;
  // Every key required; throws std::runtime_error with the reason otherwise.
  static ComparisonSummary fromJson(const nlohmann::json& json);

  bool operator==(const ComparisonSummary&) const = default;
};

namespace BaselineComparator {

// The Markdown comparison report; ends with "\n".
std::string generateMarkdown(const BaselineComparison& comparison);
// Writes the comparison report atomically. Throws FileError.
void writeMarkdown(const BaselineComparison& comparison, const std::filesystem::path& path);
// Writes "summary.json" atomically. Throws FileError.
void writeSummary(const BaselineComparison& comparison, const std::filesystem::path& path);

// The comparison summary the analyze command prints after a baseline comparison: each line
// followed by "\n", starting with an empty line and ending with one.
std::string comparisonSummaryText(const BaselineComparison& comparison);
void printComparisonSummary(const BaselineComparison& comparison, std::ostream& out);
void printComparisonSummary(const BaselineComparison& comparison);  // to standard output

}  // namespace BaselineComparator
}  // namespace kestrivane
