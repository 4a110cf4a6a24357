#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shared/Finding.h"

namespace kestrivane::CheckstyleWriter {

// A Checkstyle report (read by Danger, reviewdog and Jenkins' warnings plug-in): one <file>
// per source file in finding order, one <error> per finding with line, column (UTF-16 code
// units), severity (error, warning or info), message and the rule id as source. Paths are
// relative to `workingDirectory` when inside it.
std::string generate(const std::vector<Finding>& findings, const std::string& workingDirectory);

// "checkstyle.xml", written atomically. Throws FileError.
void write(const std::vector<Finding>& findings, const std::string& workingDirectory,
           const std::filesystem::path& path);

}  // namespace kestrivane::CheckstyleWriter
