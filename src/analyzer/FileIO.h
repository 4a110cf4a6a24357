#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrivane {

// A file could not be read or written. `what()` names the path and the system's reason, e.g.
// "Could not write /out/report.md: Permission denied"; the command layer prints it after
// "Error: ".
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the whole file. Throws FileError.
std::string readWholeFile(const std::filesystem::path& path);

// Creates missing parent directories, then writes `bytes` in one piece, replacing any existing
// file in place. Throws FileError.
void writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

// Creates missing parent directories, then writes `bytes` to a temporary file in the same
// directory and renames it over `path`, so a failed write leaves any previous file intact.
// Throws FileError.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kestrivane
