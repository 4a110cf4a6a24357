#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/Severity.h"

namespace kestrivane {

using Timestamp = std::chrono::system_clock::time_point;

struct Location {
  std::string file;
  int64_t startLine = 0;
  int64_t startColumn = 0;
  int64_t endLine = 0;
  int64_t endColumn = 0;
  bool operator==(const Location&) const = default;
};

struct Snippet {
  std::string code;
  int64_t startLine = 0;
  int64_t endLine = 0;
  bool operator==(const Snippet&) const = default;
};

struct Evidence {
  std::string summary;
  std::vector<Snippet> snippets;
  bool operator==(const Evidence&) const = default;
};

struct Reference {
  std::string title;
  std::string url;
  bool operator==(const Reference&) const = default;
};

struct Fix {
  std::string suggestion;
  std::optional<std::string> patch;
  std::vector<Reference> references;
  bool operator==(const Fix&) const = default;
};

// One reported accessibility problem. Immutable once built: a changed finding is a new one.
class Finding {
 public:
  // Full constructor: keeps the fingerprint as given, clamps confidence to [0, 1].
  Finding(std::string id, std::string title, std::string description, Severity severity,
          double confidence, IssueCategory category, Platform platform, Framework framework,
          Location location, Evidence evidence, Fix fix, std::string fingerprint,
          Timestamp createdAt = std::chrono::system_clock::now());

  // Rule constructor: computes the fingerprint from id, file, start line/column and title.
  static Finding make(std::string id, std::string title, std::string description, Severity severity,
                      double confidence, IssueCategory category, Platform platform,
                      Framework framework, Location location, Evidence evidence, Fix fix,
                      Timestamp createdAt);

  // Rebuilds a finding read back from a file or the cache: like the full constructor, but the
  // confidence is kept exactly as stored, even outside [0, 1].
  static Finding restore(std::string id, std::string title, std::string description,
                         Severity severity, double confidence, IssueCategory category,
                         Platform platform, Framework framework, Location location,
                         Evidence evidence, Fix fix, std::string fingerprint, Timestamp createdAt);

  const std::string& id() const { return *id_; }
  const std::string& title() const { return *title_; }
  const std::string& description() const { return *description_; }
  Severity severity() const { return severity_; }
  double confidence() const { return confidence_; }
  IssueCategory category() const { return category_; }
  Platform platform() const { return platform_; }
  Framework framework() const { return framework_; }
  const Location& location() const { return location_; }
  const Evidence& evidence() const { return evidence_; }
  const Fix& fix() const { return *fix_; }
  const std::string& fingerprint() const { return fingerprint_; }
  Timestamp createdAt() const { return createdAt_; }

  // Copies rebuilt through the full constructor (fingerprint and createdAt kept).
  // The && forms move this finding's texts into the copy instead of copying them.
  Finding withLocation(Location location) const&;
  Finding withLocation(Location location) &&;
  Finding withSeverity(Severity severity) const&;
  Finding withSeverity(Severity severity) &&;

  bool operator==(const Finding& other) const;

 private:
  // The texts a rule repeats in every finding are shared between equal findings' records.
  std::shared_ptr<const std::string> id_;
  std::shared_ptr<const std::string> title_;
  std::shared_ptr<const std::string> description_;
  Severity severity_;
  double confidence_;
  IssueCategory category_;
  Platform platform_;
  Framework framework_;
  Location location_;
  Evidence evidence_;
  std::shared_ptr<const Fix> fix_;
  std::string fingerprint_;
  Timestamp createdAt_;
};

// Finding ordering: file path, then start line, then rule id.
bool findingLess(const Finding& a, const Finding& b);

// Stable sort by the finding ordering.
std::vector<Finding> normalized(std::vector<Finding> findings);

}  // namespace kestrivane
