#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/Finding.h"

namespace kestrivane {

enum class RegressionType { newAtFailLevel, severityIncrease };

// "new_at_fail_level", "severity_increase"
std::string_view toText(RegressionType type);
std::optional<RegressionType> regressionTypeFromText(std::string_view text);

struct Regression {
  RegressionType type;
  Finding finding;                           // the current finding
  std::optional<Severity> previousSeverity;  // baseline severity of a severityIncrease
  bool operator==(const Regression&) const = default;
};

// The outcome of comparing a run with a baseline. The risk score and the per-severity counts
// are computed once at construction.
class BaselineComparison {
 public:
  BaselineComparison(std::vector<Finding> newFindings, std::vector<Finding> resolvedFindings,
                     std::vector<Regression> regressions, std::vector<Finding> currentFindings,
                     std::vector<Finding> baselineFindings);

  const std::vector<Finding>& newFindings() const { return newFindings_; }
  const std::vector<Finding>& resolvedFindings() const { return resolvedFindings_; }
  const std::vector<Regression>& regressions() const { return regressions_; }
  const std::vector<Finding>& currentFindings() const { return currentFindings_; }
  const std::vector<Finding>& baselineFindings() const { return baselineFindings_; }
  // 0 to 100.
  int64_t riskScore() const { return riskScore_; }
  // Severity text -> number of current findings; only severities that occur.
  const std::map<std::string, int64_t>& countsBySeverity() const { return countsBySeverity_; }

  bool hasRegressions() const { return !regressions_.empty(); }
  bool hasFindings() const { return !currentFindings_.empty(); }

  bool operator==(const BaselineComparison&) const = default;

 private:
  std::vector<Finding> newFindings_;
  std::vector<Finding> resolvedFindings_;
  std::vector<Regression> regressions_;
  std::vector<Finding> currentFindings_;
  std::vector<Finding> baselineFindings_;
  int64_t riskScore_ = 0;
  std::map<std::string, int64_t> countsBySeverity_;
};

namespace BaselineComparator {

// Matches findings by fingerprint only. New findings at or above `failOn` and findings that
// became more severe (whatever `failOn`) are regressions.
BaselineComparison compare(const std::vector<Finding>& current,
                           const std::vector<Finding>& baseline, Severity failOn);

// Reads a findings file. Throws FileError when it cannot be read and FindingsIOError when it
// is not a findings document.
std::vector<Finding> loadFindings(const std::filesystem::path& path);

// 2 with regressions, else 1 with current findings, else 0.
int determineExitCode(const BaselineComparison& comparison, Severity failOn);

}  // namespace BaselineComparator
}  // namespace kestrivane
