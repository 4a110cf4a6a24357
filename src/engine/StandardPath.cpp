/*
 * Produces absolute path strings with "." and ".." resolved lexically, without consulting the
 * disk, and trailing slashes trimmed. A relative path is joined to a given base, or to the current
 * working directory by default.
 */
#include "engine/StandardPath.h"

#include <filesystem>

namespace kestrivane {

namespace fs = std::filesystem;

std::string currentDirectory() {
  std::error_code error;
  const fs::path cwd = fs::current_path(error);
  // If the working directory cannot be read, the result is "/".
  return standardizedPath(error ? std::string("/") : cwd.string());
}

std::string standardizedPath(std::string_view path) {
  std::error_code error;
  // On error `cwd` is empty, and joining an empty base leaves a relative path relative.
  const fs::path cwd = fs::current_path(error);
  return standardizedPath(path, cwd.string());
}

std::string standardizedPath(std::string_view path, std::string_view base) {
  fs::path absolute(path);
  if (!absolute.is_absolute()) absolute = fs::path(base) / absolute;
  std::string text = absolute.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace kestrivane
