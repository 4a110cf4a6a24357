/*
 * Works on paths lexically, without touching the file system, so report writers can name files
 * relative to the working directory when possible.
 */
#include "report/ReportPaths.h"

#include <filesystem>

namespace kestrivane::ReportPaths {

namespace fs = std::filesystem;

std::string absolute(const std::string& file, const std::string& workingDirectory) {
  fs::path path(file);
  if (path.is_relative()) path = fs::path(workingDirectory) / path;
  std::string normal = path.lexically_normal().generic_string();
  // "/root/" and "/root" name the same directory.
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

std::optional<std::string> relativeInside(const std::string& file, const std::string& base,
                                          const std::string& workingDirectory) {
  const fs::path from = fs::path(absolute(base, workingDirectory));
  const fs::path relative = fs::path(absolute(file, workingDirectory)).lexically_relative(from);
  // The base itself and an empty result count as not inside. E.g. with base /w, file /w/src/a
  // gives "src/a", while /x/a gives "../x/a" and returns none.
  if (relative.empty() || relative == ".") return std::nullopt;
  if (*relative.begin() == "..") return std::nullopt;
  return relative.generic_string();
}

std::string forWorkingDirectory(const std::string& file, const std::string& workingDirectory) {
  if (auto relative = relativeInside(file, workingDirectory, workingDirectory)) return *relative;
  return absolute(file, workingDirectory);
}

std::string currentWorkingDirectory() {
  std::error_code error;
  // The error_code overload does not throw; on failure current_path returns an empty path, hence
  // "".
  return fs::current_path(error).string();
}

}  // namespace kestrivane::ReportPaths
