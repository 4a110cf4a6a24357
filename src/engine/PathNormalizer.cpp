/*
 * Rewrites the file paths of findings and parse errors relative to a stored working directory.
 * `relativePath` standardizes a path against `cwd_`. If the result lies at or below `cwd_`, it
 * returns the remainder after it; otherwise it returns the path as given. Both `normalize`
 * overloads apply `relativePath` to each finding's location and each parse error.
 */
#include "engine/PathNormalizer.h"

#include "engine/StandardPath.h"

namespace kestrivane {

PathNormalizer::PathNormalizer(std::string_view rootPath) : cwd_(currentDirectory()) {
  (void)rootPath;
}

PathNormalizer PathNormalizer::withWorkingDirectory(std::string_view cwd) {
  PathNormalizer normalizer;
  // The argument is itself standardized against "/", so a relative argument is read from the root.
  normalizer.cwd_ = standardizedPath(cwd, "/");
  return normalizer;
}

std::string PathNormalizer::relativePath(const std::string& path) const {
  const std::string s = standardizedPath(path, cwd_);
  // The path must equal `cwd_` or continue with "/" right after it, so a cwd of "/a/b" does not
  // claim "/a/bc/x"; with a cwd of "/" every absolute path counts.
  const bool below = cwd_ == "/" ? !s.empty() && s.front() == '/'
                                 : s == cwd_ || (s.starts_with(cwd_) && s[cwd_.size()] == '/');
  if (!below) return path;
  std::string r = s.substr(cwd_ == "/" ? 0 : cwd_.size());
  if (!r.empty() && r.front() == '/') r.erase(0, 1);
  // A path equal to the working directory becomes its last component, e.g. "/a/b" with cwd "/a/b"
  // gives "b".
  if (r.empty()) {
    const size_t slash = s.rfind('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
  }
  if (r.starts_with("..")) return path;
  return r;
}

std::vector<Finding> PathNormalizer::normalize(std::vector<Finding> findings) const {
  for (auto& finding : findings) {
    std::string relative = relativePath(finding.location().file);
    // A finding whose path would not change is left as is; any other is rebuilt through
    // `withLocation` with only the file replaced.
    if (relative == finding.location().file) continue;
    Location location = finding.location();
    location.file = std::move(relative);
    finding = std::move(finding).withLocation(std::move(location));
  }
  return findings;
}

AnalysisResult PathNormalizer::normalize(AnalysisResult result) const {
  result.findings = normalize(std::move(result.findings));
  // Parse errors are rewritten in place the same way.
  for (auto& error : result.parseErrors) error.file = relativePath(error.file);
  return result;
}

}  // namespace kestrivane
