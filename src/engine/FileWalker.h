#pragma once

#include <stdexcept>
#include <string>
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

struct FileWalker {
  // The Swift files to analyse below `path` (or `path` itself when it is a file), as sorted
  // absolute paths. Throws FileWalkerError. Hidden entries and directory symlinks are not
  // entered, so a link loop cannot hang the walk; unreadable subdirectories are skipped.
  static std::vector<std::string> findSwiftFiles(const std::string& path,
                                                 const FileFilterConfig& config);

  // Build outputs and dependency checkouts whose trees the walk does not enter.
  static bool isKnownBuildDirectory(std::string_view path);
};

}  // namespace kestrivane
