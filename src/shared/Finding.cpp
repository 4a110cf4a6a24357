#include "shared/Finding.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "shared/Fingerprint.h"

namespace kestrivane {
namespace {

double clampConfidence(double value) {
  if (value < 0.0) return 0.0;
  if (value > 1.0) return 1.0;
  return value;
}

}  // namespace

Finding::Finding(std::string id, std::string title, std::string description, Severity severity,
                 double confidence, IssueCategory category, Platform platform, Framework framework,
                 Location location, Evidence evidence, Fix fix, std::string fingerprint,
                 Timestamp createdAt)
    : id_(std::move(id)),
      title_(std::move(title)),
      description_(std::move(description)),
      severity_(severity),
      confidence_(clampConfidence(confidence)),
      category_(category),
      platform_(platform),
      framework_(framework),
      location_(std::move(location)),
      evidence_(std::move(evidence)),
      fix_(std::move(fix)),
      fingerprint_(std::move(fingerprint)),
      createdAt_(createdAt) {}

Finding Finding::make(std::string id, std::string title, std::string description, Severity severity,
                      double confidence, IssueCategory category, Platform platform,
                      Framework framework, Location location, Evidence evidence, Fix fix,
                      Timestamp createdAt) {
  std::string fingerprint =
      Fingerprint::generate(id, location.file, location.startLine, location.startColumn, title);
  return Finding(std::move(id), std::move(title), std::move(description), severity, confidence,
                 category, platform, framework, std::move(location), std::move(evidence),
                 std::move(fix), std::move(fingerprint), createdAt);
}

Finding Finding::restore(std::string id, std::string title, std::string description,
                         Severity severity, double confidence, IssueCategory category,
                         Platform platform, Framework framework, Location location,
                         Evidence evidence, Fix fix, std::string fingerprint, Timestamp createdAt) {
  Finding finding(std::move(id), std::move(title), std::move(description), severity, 0.0, category,
                  platform, framework, std::move(location), std::move(evidence), std::move(fix),
                  std::move(fingerprint), createdAt);
  finding.confidence_ = confidence;
  return finding;
}

Finding Finding::withLocation(Location location) const& {
  return Finding(*this).withLocation(std::move(location));
}

Finding Finding::withLocation(Location location) && {
  return Finding(std::move(id_), std::move(title_), std::move(description_), severity_, confidence_,
                 category_, platform_, framework_, std::move(location), std::move(evidence_),
                 std::move(fix_), std::move(fingerprint_), createdAt_);
}

Finding Finding::withSeverity(Severity severity) const& {
  return Finding(*this).withSeverity(severity);
}

Finding Finding::withSeverity(Severity severity) && {
  return Finding(std::move(id_), std::move(title_), std::move(description_), severity, confidence_,
                 category_, platform_, framework_, std::move(location_), std::move(evidence_),
                 std::move(fix_), std::move(fingerprint_), createdAt_);
}

bool findingLess(const Finding& a, const Finding& b) {
  // Byte order of UTF-8 equals code point order.
  if (a.location().file != b.location().file) return a.location().file < b.location().file;
  if (a.location().startLine != b.location().startLine) {
    return a.location().startLine < b.location().startLine;
  }
  return a.id() < b.id();
}

std::vector<Finding> normalized(std::vector<Finding> findings) {
  if (std::is_sorted(findings.begin(), findings.end(), findingLess)) return findings;
  // Sorting positions and then moving each finding once is much cheaper than letting the sort
  // move whole findings around.
  std::vector<size_t> order(findings.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&findings](size_t a, size_t b) {
    return findingLess(findings[a], findings[b]);
  });
  std::vector<Finding> sorted;
  sorted.reserve(findings.size());
  for (size_t index : order) sorted.push_back(std::move(findings[index]));
  return sorted;
}

}  // namespace kestrivane
