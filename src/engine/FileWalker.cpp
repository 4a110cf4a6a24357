#include "engine/FileWalker.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "engine/StandardPath.h"

namespace kestrivane {

namespace fs = std::filesystem;

namespace {

std::string describe(FileWalkerError::Kind kind, const std::string& path) {
  return (kind == FileWalkerError::Kind::pathNotFound ? "Path not found: "
                                                      : "Failed to enumerate directory: ") +
         path;
}

bool hasSwiftExtension(const fs::path& path) {
  return path.extension() == ".swift";
}

bool tooLarge(std::uintmax_t size, int64_t maxFileSize) {
  return maxFileSize < 0 || size > static_cast<std::uintmax_t>(maxFileSize);
}

}  // namespace

FileWalkerError::FileWalkerError(Kind kind, std::string path)
    : std::runtime_error(describe(kind, path)), kind_(kind), path_(std::move(path)) {}

bool FileWalker::isKnownBuildDirectory(std::string_view path) {
  static constexpr std::array<std::string_view, 8> fragments{
      "/build/", "/Build/",    "/.build/", "/DerivedData/",
      "/Pods/",  "/Carthage/", "/.git/",   "/SourcePackages/"};
  return std::any_of(fragments.begin(), fragments.end(), [&](std::string_view fragment) {
    return path.find(fragment) != std::string_view::npos;
  });
}

std::vector<std::string> FileWalker::findSwiftFiles(const std::string& path,
                                                    const FileFilterConfig& config) {
  const fs::path root(standardizedPath(path));
  std::error_code error;
  const auto status = fs::status(root, error);
  if (!fs::exists(status)) throw FileWalkerError(FileWalkerError::Kind::pathNotFound, path);

  if (!fs::is_directory(status)) {
    if (!hasSwiftExtension(root)) return {};
    const auto size = fs::file_size(root, error);
    if (!error && tooLarge(size, config.maxFileSize)) return {};
    return {root.string()};
  }

  // Probe without skipping so that an unreadable root is reported, not walked as empty.
  fs::directory_iterator probe(root, error);
  if (error) throw FileWalkerError(FileWalkerError::Kind::enumerationFailed, path);
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
  if (error) throw FileWalkerError(FileWalkerError::Kind::enumerationFailed, path);

  const PathFilter filter(config);
  std::vector<std::string> files;
  for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    const fs::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    if (!name.empty() && name.front() == '.') {
      it.disable_recursion_pending();
      continue;
    }
    const std::string p = entry.path().string();
    if (filter.shouldExclude(p)) {
      if (isKnownBuildDirectory(p)) it.disable_recursion_pending();
      continue;
    }
    if (!hasSwiftExtension(entry.path())) continue;
    std::error_code sizeError;
    const auto size = entry.file_size(sizeError);
    if (!sizeError && tooLarge(size, config.maxFileSize)) continue;
    if (!filter.matchesInclude(p)) continue;
    files.push_back(p);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace kestrivane
