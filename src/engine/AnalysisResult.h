#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shared/Finding.h"

namespace kestrivane {

// A file that produced no findings because it could not be read, was skipped, or did not
// parse well enough.
struct ParseError {
  std::string file;
  std::string message;
  bool operator==(const ParseError&) const = default;
};

struct AnalysisProgress {
  int64_t filesProcessed = 0;
  int64_t totalFiles = 0;
  int64_t findingsCount = 0;
  double elapsedSeconds = 0;

  int64_t percentComplete() const {
    return totalFiles <= 0 ? 0 : filesProcessed * 100 / totalFiles;
  }
};

struct AnalysisResult {
  std::vector<Finding> findings;  // normal order: file, start line, rule id
  int64_t filesAnalyzed = 0;
  int64_t rulesRun = 0;
  std::vector<ParseError> parseErrors;  // in the order results were gathered
  double duration = 0;                  // seconds
  int64_t cacheHits = 0;
  // What went wrong on the side without spoiling the result (a cache index that could not be
  // saved, a directory that could not be listed): one message each, for the caller to show.
  std::vector<std::string> warnings;

  int64_t cacheMisses() const { return filesAnalyzed - cacheHits; }
  std::map<Severity, int64_t> countsBySeverity() const;
  std::optional<Severity> highestSeverity() const;
  double avgMsPerFile() const {
    return filesAnalyzed <= 0 ? 0 : duration * 1000 / static_cast<double>(filesAnalyzed);
  }
};

}  // namespace kestrivane
