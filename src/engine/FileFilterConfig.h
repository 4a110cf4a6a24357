#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LocalPackages.h"
#include "engine/PathPattern.h"

namespace kestrivane {

// Which files a walk takes.
struct FileFilterConfig {
  static constexpr int64_t defaultMaxFileSize = 1000000;

  std::vector<std::string> excludePatterns;
  std::vector<std::string> includePatterns;  // empty: every candidate
  int64_t maxFileSize = defaultMaxFileSize;
  // Precise mode: the app's own local packages (see LocalPackages) are taken although they
  // lie under `Packages/`; every other ignored directory stays ignored.
  bool walkLocalPackages = false;

  // Path fragments of directories that never hold the app's own code.
  static const std::vector<std::string_view>& defaultIgnores();
  // File-name fragments of generated sources.
  static const std::vector<std::string_view>& generatedFilePatterns();

  bool shouldExclude(std::string_view path) const;
  bool matchesInclude(std::string_view path) const;
  static bool matchesPattern(std::string_view path, std::string_view pattern);
};

// A FileFilterConfig with its patterns compiled once, for a whole walk (on one thread).
class PathFilter {
 public:
  explicit PathFilter(const FileFilterConfig& config);

  bool shouldExclude(std::string_view path) const;
  bool matchesInclude(std::string_view path) const;

 private:
  std::vector<PathPattern> excludes_;
  std::vector<PathPattern> includes_;
  mutable std::optional<LocalPackages> localPackages_;  // set when the walk takes them
};

}  // namespace kestrivane
