#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shared/Finding.h"

namespace kestrivane::GitLabCodeQualityWriter {

// The GitLab Code Quality report: one issue per finding with "description", "check_name",
// "fingerprint", "severity" (GitLab's words: info, minor, major, critical, blocker) and
// "location" (path relative to `workingDirectory`, the checkout CI runs in; begin line).
nlohmann::ordered_json document(const std::vector<Finding>& findings,
                                const std::string& workingDirectory);

// "gl-code-quality-report.json", written atomically. Throws FileError.
void write(const std::vector<Finding>& findings, const std::string& workingDirectory,
           const std::filesystem::path& path);

}  // namespace kestrivane::GitLabCodeQualityWriter
