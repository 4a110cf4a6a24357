#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/FileFilterConfig.h"

namespace kestrivane {

// Failure of a walk; carries the root path exactly as the caller passed it.
class FileWalkerError : public std::runtime_error {
 public:
  enum class Kind { pathNotFound, enumerationFailed };
  FileWalkerError(Kind kind, std::string path);
  Kind kind() const { return kind_; }
  const std::string& path() const { return path_; }

 private:
  Kind kind_;
  std::string path_;
};

// A directory below the root that the walk could not list (completely); what it could not
// list was skipped.
struct UnlistedDirectory {
  std::string path;
  std::string reason;  // the system's description, e.g. "Input/output error"
  bool operator==(const UnlistedDirectory&) const = default;
};

// "Could not list PATH: REASON", the line a user is warned with.
std::string describe(const UnlistedDirectory& directory);

struct FileListing {
  std::vector<std::string> files;           // sorted absolute paths
  std::vector<UnlistedDirectory> unlisted;  // sorted by path
};

using DirectoryEntrySink = std::function<void(const std::filesystem::directory_entry&)>;
// Hands every entry of one directory to the sink and returns why the listing stopped early,
// if it did (entries read before the failure have been handed over).
using DirectoryLister =
    std::function<std::error_code(const std::filesystem::path&, const DirectoryEntrySink&)>;

struct FileWalker {
  // The Swift files to analyse below `path` (or `path` itself when it is a file), and the
  // directories that could not be listed. Throws FileWalkerError when the root does not exist
  // or cannot be listed at all. Hidden entries and directory symlinks are not entered, so a
  // link loop cannot hang the walk; subdirectories without read permission are skipped
  // quietly, others that cannot be listed are reported in `unlisted`. `listDirectory` lists
  // one directory (tests pass one that fails).
  static FileListing walk(const std::string& path, const FileFilterConfig& config,
                          const DirectoryLister& listDirectory = listDirectoryEntries);

  // The files of walk(), for callers that do not report unlisted directories.
  static std::vector<std::string> findSwiftFiles(const std::string& path,
                                                 const FileFilterConfig& config);

  // Lists a directory through std::filesystem.
  static std::error_code listDirectoryEntries(const std::filesystem::path& directory,
                                              const DirectoryEntrySink& onEntry);

  // Build outputs and dependency checkouts whose trees the walk does not enter.
  static bool isKnownBuildDirectory(std::string_view path);
};

}  // namespace kestrivane
