/*
 * Summarises findings as per-severity counts and the highest severity, taken as the smallest
 * Severity value. No findings gives empty counts and nullopt.
 */
#include "engine/AnalysisResult.h"

namespace kestrivane {

std::map<Severity, int64_t> AnalysisResult::countsBySeverity() const {
  std::map<Severity, int64_t> counts;
  for (const auto& finding : findings) ++counts[finding.severity()];
  return counts;
}

std::optional<Severity> AnalysisResult::highestSeverity() const {
  std::optional<Severity> highest;
  for (const auto& finding : findings) {
    if (!highest || finding.severity() < *highest) highest = finding.severity();
  }
  return highest;
}

}  // namespace kestrivane
