#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/AnalysisResult.h"

namespace kestrivane {

// Rewrites result paths relative to the working directory; paths outside it stay as given.
class PathNormalizer {
 public:
  // Captures the current working directory; the root path plays no part in any result.
  explicit PathNormalizer(std::string_view rootPath);
  // With an explicit working directory (absolute).
  static PathNormalizer withWorkingDirectory(std::string_view cwd);

  const std::string& cwd() const { return cwd_; }

  std::string relativePath(const std::string& path) const;
  // Findings keep every field, fingerprint and creation time included; only the file changes.
  std::vector<Finding> normalize(std::vector<Finding> findings) const;
  AnalysisResult normalize(AnalysisResult result) const;

 private:
  PathNormalizer() = default;
  std::string cwd_;
};

}  // namespace kestrivane
