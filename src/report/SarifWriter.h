#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "rules/framework/Rule.h"
#include "shared/Finding.h"

namespace kestrivane {

// What a SARIF log is made from.
struct SarifInput {
  std::vector<Finding> findings;
  std::vector<RuleInfo> rules;   // every rule the run knew, in registration order
  std::string rootDirectory;     // the analysed directory, absolute; result paths hang off it
  std::string workingDirectory;  // for findings whose paths are relative (--relative-paths)
  // With a baseline, every result carries its baseline state and the baseline's findings
  // that are gone are listed as "absent".
  std::optional<std::vector<Finding>> baseline;
};

namespace SarifWriter {

// The base id that result locations are relative to.
inline constexpr const char* rootBaseId = "SRCROOT";

// A SARIF 2.1.0 log with one run. Columns are UTF-16 code units, converted from our byte
// columns by reading each source file once.
nlohmann::ordered_json document(const SarifInput& input);

// "findings.sarif", written atomically. Throws FileError.
void write(const SarifInput& input, const std::filesystem::path& path);

// A file URI (percent-encoded) for an absolute path; `directory` adds the trailing "/".
std::string fileUri(const std::string& absolutePath, bool directory = false);
// A relative URI reference for a "/"-separated relative path.
std::string relativeUri(const std::string& relativePath);

}  // namespace SarifWriter
}  // namespace kestrivane
