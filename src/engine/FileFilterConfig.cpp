/*
 * Decides which walked paths are dropped and which match the user's include patterns. Paths are
 * dropped by built-in directory fragments, by generated-file name fragments and by the user's
 * exclude patterns. FileFilterConfig's own methods build a fresh PathFilter on each call. A walk
 * builds one PathFilter and reuses its compiled patterns for every entry.
 */
#include "engine/FileFilterConfig.h"

#include <algorithm>

namespace kestrivane {

const std::vector<std::string_view>& FileFilterConfig::defaultIgnores() {
  static const std::vector<std::string_view> fragments{
      "/.git/",           "/.svn/",          "/.hg/",         "/.build/",     "/build/",
      "/Build/",          "/.swiftpm/",      "/DerivedData/", "/xcuserdata/", "/.xcodeproj/",
      "/.xcworkspace/",   "/Pods/",          "/Carthage/",    "/vendor/",     "/third_party/",
      "/node_modules/",   "/Packages/",      "/Generated/",   "/generated/",  "/.generated/",
      "/SourcePackages/", "/__Snapshots__/", "/TestResults/"};
  return fragments;
}

const std::vector<std::string_view>& FileFilterConfig::generatedFilePatterns() {
  static const std::vector<std::string_view> fragments{
      ".generated.swift",  ".pb.swift",    ".grpc.swift", "R.generated.swift",
      "Localizable.swift", "Assets.swift", ".mock.swift"};
  return fragments;
}

bool FileFilterConfig::shouldExclude(std::string_view path) const {
  return PathFilter(*this).shouldExclude(path);
}

bool FileFilterConfig::matchesInclude(std::string_view path) const {
  return PathFilter(*this).matchesInclude(path);
}

bool FileFilterConfig::matchesPattern(std::string_view path, std::string_view pattern) {
  // The pattern is compiled anew on every call.
  return PathPattern(std::string(pattern)).matches(path);
}

PathFilter::PathFilter(const FileFilterConfig& config) {
  for (const auto& pattern : config.excludePatterns) excludes_.emplace_back(pattern);
  for (const auto& pattern : config.includePatterns) includes_.emplace_back(pattern);
  if (config.walkLocalPackages) localPackages_.emplace();
}

bool PathFilter::shouldExclude(std::string_view path) const {
  for (auto fragment : FileFilterConfig::defaultIgnores()) {
    if (path.find(fragment) == std::string_view::npos) continue;
    // A path under the packages fragment is still taken when local package walking is on and
    // LocalPackages recognises it as one of the app's own. Every other matching default fragment
    // excludes the path outright.
    const bool ownPackage = fragment == LocalPackages::kPackagesFragment && localPackages_ &&
                            localPackages_->contains(path);
    if (!ownPackage) return true;
  }
  // Generated-file fragments are matched against the last path component only, so
  // "/app/Assets.swift" is dropped here, but a directory fragment earlier in the path is not
  // tested.
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (auto fragment : FileFilterConfig::generatedFilePatterns()) {
    if (name.find(fragment) != std::string_view::npos) return true;
  }
  // The user's exclude patterns are checked last, against the full path.
  return std::any_of(excludes_.begin(), excludes_.end(),
                     [&](const PathPattern& pattern) { return pattern.matches(path); });
}

bool PathFilter::matchesInclude(std::string_view path) const {
  if (includes_.empty()) return true;
  return std::any_of(includes_.begin(), includes_.end(),
                     [&](const PathPattern& pattern) { return pattern.matches(path); });
}

}  // namespace kestrivane
