#pragma once

#include <optional>
#include <string>

namespace kestrivane::ReportPaths {

// `file` as an absolute, lexically normal path: a relative one is taken from `workingDirectory`.
std::string absolute(const std::string& file, const std::string& workingDirectory);

// `file` relative to the directory `base` (both made absolute from `workingDirectory`), with
// "/" separators; none when the file lies outside `base`.
std::optional<std::string> relativeInside(const std::string& file, const std::string& base,
                                          const std::string& workingDirectory);

// `file` relative to the working directory when it lies inside it, else absolute: what CI
// annotations and report tabs resolve against the checkout.
std::string forWorkingDirectory(const std::string& file, const std::string& workingDirectory);

// The process's working directory ("" when it cannot be read).
std::string currentWorkingDirectory();

}  // namespace kestrivane::ReportPaths
