/*
 * Builds immutable findings and orders them. The constructor stores id, title, description and fix
 * through function-local intern pools, so equal values share one allocation, and clamps confidence
 * to [0, 1]. make derives the fingerprint first; restore keeps a stored confidence unclamped. The
 * with* methods return changed copies. normalized sorts by file, line and id.
 */
#include "shared/Finding.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "shared/Fingerprint.h"
#include "shared/InternPool.h"

namespace kestrivane {
namespace {

// Every field that Fix's defaulted == compares feeds the seed, so equal fixes hash equally. Each
// mix step depends on the running seed, so the same references in another order give another hash.
struct FixHash {
  size_t operator()(const Fix& fix) const {
    std::hash<std::string> text;
    size_t seed = text(fix.suggestion);
    auto mix = [&seed](size_t value) {
      seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    // An absent patch mixes 0, while an empty patch mixes the hash of "", so the two usually hash
    // apart.
    mix(fix.patch ? text(*fix.patch) : 0);
    for (const Reference& reference : fix.references) {
      mix(text(reference.title));
      mix(text(reference.url));
    }
    return seed;
  }
};

std::shared_ptr<const std::string> sharedText(std::string text) {
  static InternPool<std::string, std::hash<std::string>> pool;
  return pool.intern(std::move(text));
}

std::shared_ptr<const Fix> sharedFix(Fix fix) {
  static InternPool<Fix, FixHash> pool;
  return pool.intern(std::move(fix));
}

// NaN fails both tests and is returned unchanged.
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
    : id_(sharedText(std::move(id))),
      title_(sharedText(std::move(title))),
      description_(sharedText(std::move(description))),
      severity_(severity),
      confidence_(clampConfidence(confidence)),
      category_(category),
      platform_(platform),
      framework_(framework),
      location_(std::move(location)),
      evidence_(std::move(evidence)),
      fix_(sharedFix(std::move(fix))),
      fingerprint_(std::move(fingerprint)),
      createdAt_(createdAt) {}

Finding Finding::make(std::string id, std::string title, std::string description, Severity severity,
                      double confidence, IssueCategory category, Platform platform,
                      Framework framework, Location location, Evidence evidence, Fix fix,
                      Timestamp createdAt) {
  // The fingerprint is computed from the arguments before they are moved into the constructor
  // below; reversing the order would hash emptied strings.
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
  // The constructor would clamp, so it gets 0.0 and the stored value is written afterwards: a
  // stored 1.5 stays 1.5.
  Finding finding(std::move(id), std::move(title), std::move(description), severity, 0.0, category,
                  platform, framework, std::move(location), std::move(evidence), std::move(fix),
                  std::move(fingerprint), createdAt);
  finding.confidence_ = confidence;
  return finding;
}

Finding Finding::withLocation(Location location) const& {
  // Copies this finding, then reuses the rvalue overload on the copy.
  return Finding(*this).withLocation(std::move(location));
}

Finding Finding::withLocation(Location location) && {
  Finding rebuilt(std::move(*this));
  rebuilt.location_ = std::move(location);
  // A restored 1.5 becomes 1.0 here, since the copy is clamped like a newly constructed finding.
  rebuilt.confidence_ = clampConfidence(rebuilt.confidence_);  // as the full constructor does
  return rebuilt;
}

Finding Finding::withSeverity(Severity severity) const& {
  return Finding(*this).withSeverity(severity);
}

Finding Finding::withSeverity(Severity severity) && {
  Finding rebuilt(std::move(*this));
  rebuilt.severity_ = severity;
  rebuilt.confidence_ = clampConfidence(rebuilt.confidence_);  // as the full constructor does
  return rebuilt;
}

bool Finding::operator==(const Finding& other) const {
  // Texts and fix are compared by content through the accessors, not by shared pointer, so equal
  // findings from different pools still compare equal.
  return id() == other.id() && title() == other.title() && description() == other.description() &&
         severity_ == other.severity_ && confidence_ == other.confidence_ &&
         category_ == other.category_ && platform_ == other.platform_ &&
         framework_ == other.framework_ && location_ == other.location_ &&
         evidence_ == other.evidence_ && fix() == other.fix() &&
         fingerprint_ == other.fingerprint_ && createdAt_ == other.createdAt_;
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
  // Input that is already in order is returned as is, with no index vector or second allocation.
  if (std::is_sorted(findings.begin(), findings.end(), findingLess)) return findings;
  // Sorting positions and then moving each finding once is much cheaper than letting the sort
  // move whole findings around.
  std::vector<size_t> order(findings.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // stable_sort keeps findings with the same file, line and id in their input order.
  std::stable_sort(order.begin(), order.end(), [&findings](size_t a, size_t b) {
    return findingLess(findings[a], findings[b]);
  });
  std::vector<Finding> sorted;
  sorted.reserve(findings.size());
  // Each finding is moved exactly once; the input vector is left holding moved-from findings.
  for (size_t index : order) sorted.push_back(std::move(findings[index]));
  return sorted;
}

}  // namespace kestrivane
