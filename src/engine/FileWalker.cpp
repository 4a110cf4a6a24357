/*
 * Finds the Swift files to analyse under a root. A file root is returned alone. A directory root
 * is walked depth first with an explicit stack, and each directory is listed through the lister
 * the caller passes in. Every entry goes through one PathFilter built per walk, then the size
 * limit, then the include patterns. Directories that fail to list are recorded instead of ending
 * the walk, unless the root itself yields nothing. Both lists are sorted at the end, so the result
 * does not depend on listing order.
 */
#include "engine/FileWalker.h"

#include <algorithm>
#include <array>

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
  // A negative limit rejects every file. Otherwise only sizes above the limit are rejected: with
  // 1000000, a file of 1000001 bytes is too large.
  return maxFileSize < 0 || size > static_cast<std::uintmax_t>(maxFileSize);
}

// A directory itself, not a symbolic link to one: links are never followed.
bool isRealDirectory(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.is_directory(error) && !entry.is_symlink(error);
}

}  // namespace

FileWalkerError::FileWalkerError(Kind kind, std::string path)
    : std::runtime_error(describe(kind, path)), kind_(kind), path_(std::move(path)) {}

std::string describe(const UnlistedDirectory& directory) {
  return "Could not list " + directory.path + ": " + directory.reason;
}

bool FileWalker::isKnownBuildDirectory(std::string_view path) {
  static constexpr std::array<std::string_view, 8> fragments{
      "/build/", "/Build/",    "/.build/", "/DerivedData/",
      "/Pods/",  "/Carthage/", "/.git/",   "/SourcePackages/"};
  return std::any_of(fragments.begin(), fragments.end(), [&](std::string_view fragment) {
    return path.find(fragment) != std::string_view::npos;
  });
}

std::error_code FileWalker::listDirectoryEntries(const fs::path& directory,
                                                 const DirectoryEntrySink& onEntry) {
  std::error_code error;
  fs::directory_iterator it(directory, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) onEntry(*it);
  return error;
}

std::vector<std::string> FileWalker::findSwiftFiles(const std::string& path,
                                                    const FileFilterConfig& config) {
  return walk(path, config).files;
}

FileListing FileWalker::walk(const std::string& path, const FileFilterConfig& config,
                             const DirectoryLister& listDirectory) {
  const fs::path root(standardizedPath(path));
  std::error_code error;
  const auto status = fs::status(root, error);
  // On error, status yields an unknown status that does not count as existing, so an unreachable
  // root is reported as not found.
  if (!fs::exists(status)) throw FileWalkerError(FileWalkerError::Kind::pathNotFound, path);

  FileListing listing;
  if (!fs::is_directory(status)) {
    if (!hasSwiftExtension(root)) return listing;
    const auto size = fs::file_size(root, error);
    // A file whose size cannot be read is still taken; only a size known to exceed the limit drops
    // it.
    if (error || !tooLarge(size, config.maxFileSize)) listing.files.push_back(root.string());
    return listing;
  }

  const PathFilter filter(config);
  // Directories still to list, depth first. Each is listed on its own and closed before the
  // next: one that fails costs only its own subtree, and a deep tree holds no descriptor per
  // level.
  std::vector<fs::path> pending{root};
  while (!pending.empty()) {
    const fs::path directory = std::move(pending.back());
    pending.pop_back();
    bool listedAny = false;
    const std::error_code failure = listDirectory(directory, [&](const fs::directory_entry& entry) {
      listedAny = true;
      const std::string name = entry.path().filename().string();
      if (!name.empty() && name.front() == '.') return;  // hidden, and not entered
      const std::string p = entry.path().string();
      const bool excluded = filter.shouldExclude(p);
      // An excluded directory is still entered unless its path also names a known build directory.
      // Its files are then judged one by one by the same filter.
      if (isRealDirectory(entry) && !(excluded && isKnownBuildDirectory(p))) {
        pending.push_back(entry.path());
      }
      if (excluded || !hasSwiftExtension(entry.path())) return;
      std::error_code sizeError;
      const auto size = entry.file_size(sizeError);
      // As for a file root, an unreadable size keeps the file.
      if (!sizeError && tooLarge(size, config.maxFileSize)) return;
      if (!filter.matchesInclude(p)) return;
      listing.files.push_back(p);
    });
    if (!failure) continue;
    // Only a root that fails before handing over any entry aborts the walk. A root that fails
    // partway is recorded in unlisted like any other directory.
    if (directory == root && !listedAny) {
      throw FileWalkerError(FileWalkerError::Kind::enumerationFailed, path);
    }
    // Subdirectories the user may not read are skipped quietly, as intended restrictions.
    if (failure == std::errc::permission_denied) continue;
    listing.unlisted.push_back({directory.string(), failure.message()});
  }
  std::sort(listing.files.begin(), listing.files.end());
  std::sort(listing.unlisted.begin(), listing.unlisted.end(),
            [](const auto& a, const auto& b) { return a.path < b.path; });
  return listing;
}

}  // namespace kestrivane
