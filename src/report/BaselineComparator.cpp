/*
 * Compares a run's findings with a baseline by fingerprint. Current findings whose fingerprint the
 * baseline lacks are new, and baseline findings absent now are resolved. Regressions are new
 * findings at or above `failOn`, plus matched findings whose severity value is below the
 * baseline's. `BaselineComparison`'s constructor derives per-severity counts and a risk score
 * capped at 100, and `determineExitCode` maps the comparison to 2, 1 or 0.
 */
#include "report/BaselineComparator.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "shared/FileIO.h"
#include "shared/FindingsIO.h"
#include "shared/JsonReader.h"

namespace kestrivane {
namespace {

// New findings are also in the current list, so they score this weight and `newWeight` too: one
// new blocker that is a regression scores 25 + 15 + 20 = 60.
int64_t currentWeight(Severity severity) {
  switch (severity) {
    case Severity::blocker:
      return 25;
    case Severity::major:
      return 10;
    case Severity::minor:
      return 3;
    case Severity::info:
      return 1;
  }
  return 0;
}

int64_t newWeight(Severity severity) {
  switch (severity) {
    case Severity::blocker:
      return 15;
    case Severity::major:
      return 5;
    case Severity::minor:
      return 2;
    case Severity::info:
      return 1;
  }
  return 0;
}

// Fingerprint -> first finding with it.
std::unordered_map<std::string, const Finding*> indexByFingerprint(
    const std::vector<Finding>& findings) {
  std::unordered_map<std::string, const Finding*> index;
  // `emplace` keeps the first finding for a repeated fingerprint, so later duplicates are never
  // looked up.
  for (const Finding& finding : findings) index.emplace(finding.fingerprint(), &finding);
  return index;
}

}  // namespace

std::string_view toText(RegressionType type) {
  switch (type) {
    case RegressionType::newAtFailLevel:
      return "new_at_fail_level";
    case RegressionType::severityIncrease:
      return "severity_increase";
  }
  return {};
}

std::optional<RegressionType> regressionTypeFromText(std::string_view text) {
  if (text == "new_at_fail_level") return RegressionType::newAtFailLevel;
  if (text == "severity_increase") return RegressionType::severityIncrease;
  return std::nullopt;
}

BaselineComparison::BaselineComparison(std::vector<Finding> newFindings,
                                       std::vector<Finding> resolvedFindings,
                                       std::vector<Regression> regressions,
                                       std::vector<Finding> currentFindings,
                                       std::vector<Finding> baselineFindings)
    : newFindings_(std::move(newFindings)),
      resolvedFindings_(std::move(resolvedFindings)),
      regressions_(std::move(regressions)),
      currentFindings_(std::move(currentFindings)),
      baselineFindings_(std::move(baselineFindings)) {
  int64_t total = 0;
  for (const Finding& finding : currentFindings_) {
    total += currentWeight(finding.severity());
    // Counts are keyed by the severity's text name.
    ++countsBySeverity_[std::string(toText(finding.severity()))];
  }
  for (const Finding& finding : newFindings_) total += newWeight(finding.severity());
  // Each regression adds 20, and the total is capped at 100.
  total += 20 * static_cast<int64_t>(regressions_.size());
  riskScore_ = std::min<int64_t>(total, 100);
}

namespace BaselineComparator {

BaselineComparison compare(const std::vector<Finding>& current,
                           const std::vector<Finding>& baseline, Severity failOn) {
  const auto baselineIndex = indexByFingerprint(baseline);
  const auto currentIndex = indexByFingerprint(current);

  std::vector<Finding> newFindings;
  for (const Finding& finding : current) {
    // Membership is by fingerprint only, so every copy of a fingerprint the baseline has is not
    // new, however many copies each side holds.
    if (!baselineIndex.contains(finding.fingerprint())) newFindings.push_back(finding);
  }
  std::vector<Finding> resolvedFindings;
  for (const Finding& finding : baseline) {
    if (!currentIndex.contains(finding.fingerprint())) resolvedFindings.push_back(finding);
  }

  std::vector<Regression> regressions;
  for (const Finding& finding : newFindings) {
    if (isAtOrAbove(finding.severity(), failOn)) {
      regressions.push_back(Regression{RegressionType::newAtFailLevel, finding, std::nullopt});
    }
  }
  for (const Finding& finding : current) {
    auto it = baselineIndex.find(finding.fingerprint());
    if (it == baselineIndex.end()) continue;
    Severity previous = it->second->severity();
    // Compared with the first baseline finding of that fingerprint; a lower enum value than before
    // records a severityIncrease with the earlier severity.
    if (finding.severity() < previous) {
      regressions.push_back(Regression{RegressionType::severityIncrease, finding, previous});
    }
  }
  // Stable sorting interleaves both kinds in finding order, and for equal findings a
  // newAtFailLevel entry stays before a severityIncrease.
  std::stable_sort(
      regressions.begin(), regressions.end(),
      [](const Regression& a, const Regression& b) { return findingLess(a.finding, b.finding); });

  // The finding lists pass through `normalized`; regressions keep the order sorted above.
  return BaselineComparison(normalized(std::move(newFindings)),
                            normalized(std::move(resolvedFindings)), std::move(regressions),
                            normalized(current), normalized(baseline));
}

std::vector<Finding> loadFindings(const std::filesystem::path& path) {
  const std::string bytes = readWholeFile(path);
  JsonReader reader;
  // Keys are read in snake_case.
  return FindingsIO::decodeInPlace(reader, bytes, KeyStyle::snakeCase);
}

int determineExitCode(const BaselineComparison& comparison, Severity /*failOn*/) {
  // `failOn` plays no part: any regression gives 2, otherwise any finding gives 1, else 0.
  if (comparison.hasRegressions()) return 2;
  if (comparison.hasFindings()) return 1;
  return 0;
}

}  // namespace BaselineComparator
}  // namespace kestrivane
