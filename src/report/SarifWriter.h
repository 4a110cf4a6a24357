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
  std::string rootDirectory;     // the analysed directory, absolute
  std::string workingDirectory;  // where the run started; relative paths hang off it
  // With a baseline, every result carries its baseline state: "new", "unchanged", or
  // "updated" when its severity changed (rose: a regression; or fell). Findings of the
  // baseline that are gone are left out: code scanning would raise them as alerts, and
  // compare.md and summary.json list them.
  std::optional<std::vector<Finding>> baseline;
};

namespace SarifWriter {

// The base id that result locations are relative to.
inline constexpr const char* rootBaseId = "SRCROOT";

// GitHub code scanning accepts at most this many results in a run and rejects the upload
// beyond it.
inline constexpr size_t codeScanningResultLimit = 25000;

// The directory "SRCROOT" stands for: the working directory when the analysed directory lies
// inside it (a CI job started at the repository root), so that every relative URI also
// resolves from where the run started, as GitHub resolves them; otherwise the analysed
// directory. Files outside it get absolute file URIs.
std::string baseDirectory(const SarifInput& input);

// The rule's page, docs/rules/<ID>.md under the project's homepage: the rule's `helpUri`.
std::string rulePageUri(const std::string& ruleId);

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
