/*
 * Builds a SARIF 2.1.0 log from a SarifInput. document lists each rule id once as a descriptor and
 * records its index, maps baseline fingerprints to severities, then has a single ResultBuilder
 * turn every finding into a result in input order. Locations are relative to the SRCROOT base
 * directory when the file lies inside it and absolute file URIs otherwise, and their columns are
 * converted to UTF-16 units through the builder's Utf16Columns cache. write serialises the
 * document with two-space indentation and a final line break.
 */
#include "report/SarifWriter.h"

#include <map>
#include <set>

#include "report/DiagnosticLevel.h"
#include "report/ReportPaths.h"
#include "report/Utf16Columns.h"
#include "shared/FileIO.h"
#include "shared/KestrivaneShared.h"

namespace kestrivane::SarifWriter {

using Json = nlohmann::ordered_json;

namespace {

const char* const kInformationUri = KESTRIVANE_HOMEPAGE;
// Each rule's page: docs/rules/<ID>.md in the repository.
const char* const kRulePages = KESTRIVANE_HOMEPAGE "/blob/main/docs/rules/";
const char* const kSchema = "https://json.schemastore.org/sarif-2.1.0.json";

// Percent-encodes everything but unreserved characters and "/".
std::string percentEncoded(std::string_view path) {
  static const char* const hex = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    // Letters, digits, "-", ".", "_", "~" and "/" pass through; every other byte, including each
    // byte of a multi-byte UTF-8 character, becomes %XX with uppercase hex, so a space gives "%20"
    // and "é" (C3 A9) gives "%C3%A9".
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                       byte == '~' || byte == '/';
    if (plain) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += hex[byte >> 4];
      encoded += hex[byte & 0xF];
    }
  }
  return encoded;
}

Json ruleDescriptor(const RuleInfo& rule) {
  // The tags are "accessibility", the category, then one "WCAG <criterion>" per reference.
  Json tags = Json::array({"accessibility", std::string(toText(rule.category))});
  for (const WCAGReference* wcag : rule.wcagReferences) tags.push_back("WCAG " + wcag->criterion);

  // Fixed by the rule alone, so every run describes a rule the same way whatever it found.
  const std::string page = rulePageUri(rule.id);
  // The help text is the description with a full stop, then one "formatted: url" line per WCAG
  // reference, then the rule page last.
  std::string help = rule.description + ".";
  for (const WCAGReference* wcag : rule.wcagReferences) {
    // Appended piece by piece: `"\n" + std::string` trips GCC 12's false -Wrestrict at -O3.
    help += '\n';
    help += wcag->formatted() + ": " + wcag->url;
  }
  help += "\nExamples and fixes: " + page;

  Json descriptor{{"id", rule.id},
                  {"name", rule.name},
                  {"shortDescription", {{"text", rule.name}}},
                  {"fullDescription", {{"text", rule.description}}},
                  {"help", {{"text", help}}},
                  {"helpUri", page}};
  descriptor["defaultConfiguration"] = {{"level", diagnosticLevel(rule.severity, "note")}};
  descriptor["properties"] = {{"tags", tags}, {"framework", toText(rule.framework)}};
  return descriptor;
}

// A result's state against the baseline: "new" when its fingerprint is not there, "updated"
// when it is there with another severity (one that rose is a regression), else "unchanged".
std::optional<std::string_view> baselineState(const Finding& finding,
                                              const std::map<std::string, Severity>& baseline) {
  const auto known = baseline.find(finding.fingerprint());
  if (known == baseline.end()) return "new";
  // A severity change in either direction gives "updated". This optional is always set; the caller
  // leaves the state empty when there is no baseline.
  return finding.severity() != known->second ? "updated" : "unchanged";
}

class ResultBuilder {
 public:
  // Keeps references to the input and the rule index map, so both must outlive the builder; the
  // base directory is worked out once for all results.
  ResultBuilder(const SarifInput& input, const std::map<std::string, size_t>& ruleIndexes)
      : input_(input), ruleIndexes_(ruleIndexes), base_(baseDirectory(input)) {}

  Json result(const Finding& finding, std::optional<std::string_view> baselineState) {
    Json result{{"ruleId", finding.id()}};
    // A finding whose rule id has no descriptor gets only ruleId and no ruleIndex.
    if (auto index = ruleIndexes_.find(finding.id()); index != ruleIndexes_.end()) {
      result["ruleIndex"] = index->second;
    }
    result["level"] = diagnosticLevel(finding.severity(), "note");
    result["message"] = {{"text", finding.description() + "\nFix: " + finding.fix().suggestion}};
    result["locations"] = Json::array({location(finding.location())});
    result["partialFingerprints"] = {{"kestrivaneFingerprint/v1", finding.fingerprint()}};
    // Without a baseline the baselineState key is left out entirely.
    if (baselineState) result["baselineState"] = *baselineState;
    Json properties{{"title", finding.title()},
                    {"confidence", finding.confidence()},
                    {"category", toText(finding.category())},
                    {"suggestedFix", finding.fix().suggestion}};
    if (finding.fix().patch) properties["patch"] = *finding.fix().patch;
    result["properties"] = std::move(properties);
    return result;
  }

 private:
  Json location(const Location& location) {
    const std::string absolutePath = ReportPaths::absolute(location.file, input_.workingDirectory);
    Json artifact;
    // The path is made absolute against the working directory first, so relative finding paths are
    // compared with the base on equal terms.
    if (auto relative = ReportPaths::relativeInside(absolutePath, base_, input_.workingDirectory)) {
      artifact = {{"uri", relativeUri(*relative)}, {"uriBaseId", rootBaseId}};
    } else {
      artifact = {{"uri", fileUri(absolutePath)}};
    }
    Json physical{{"artifactLocation", std::move(artifact)}};
    // A start line below 1 gets no region; only the artifact is reported.
    if (location.startLine >= 1) physical["region"] = region(absolutePath, location);
    return {{"physicalLocation", std::move(physical)}};
  }

  Json region(const std::string& file, const Location& location) {
    Json region{{"startLine", location.startLine}};
    // Columns are converted on the absolute path, the key Utf16Columns reads and caches by. A
    // column that converts below 1 is left out.
    const int64_t startColumn = columns_.convert(file, location.startLine, location.startColumn);
    if (startColumn >= 1) region["startColumn"] = startColumn;
    if (location.endLine < location.startLine) return region;
    const int64_t endColumn = columns_.convert(file, location.endLine, location.endColumn);
    // On the same line the end must not come before the start: on an ASCII line, start 3:5 with
    // end 3:2 keeps only the start, while end 4:2 would be kept.
    const bool endAfterStart = location.endLine > location.startLine || endColumn >= startColumn;
    if (endColumn >= 1 && startColumn >= 1 && endAfterStart) {
      region["endLine"] = location.endLine;
      region["endColumn"] = endColumn;
    }
    return region;
  }

  const SarifInput& input_;
  const std::map<std::string, size_t>& ruleIndexes_;
  const std::string base_;
  // Caches each file it reads, which is why result() and its helpers are not const.
  Utf16Columns columns_;
};

}  // namespace

std::string fileUri(const std::string& absolutePath, bool directory) {
  std::string uri = "file://" + percentEncoded(absolutePath);
  if (directory && uri.back() != '/') uri += '/';
  return uri;
}

std::string relativeUri(const std::string& relativePath) {
  return percentEncoded(relativePath);
}

std::string rulePageUri(const std::string& ruleId) {
  return std::string(kRulePages) + percentEncoded(ruleId) + ".md";
}

std::string baseDirectory(const SarifInput& input) {
  // Without a working directory, the root is used exactly as given, with no conversion.
  if (input.workingDirectory.empty()) return input.rootDirectory;
  std::string root = ReportPaths::absolute(input.rootDirectory, input.workingDirectory);
  std::string cwd = ReportPaths::absolute(input.workingDirectory, input.workingDirectory);
  // Example: working directory /repo with root /repo/App gives /repo, while root /elsewhere gives
  // /elsewhere.
  if (root == cwd || ReportPaths::relativeInside(root, cwd, cwd)) return cwd;
  return root;
}

Json document(const SarifInput& input) {
  Json rules = Json::array();
  std::map<std::string, size_t> ruleIndexes;
  for (const RuleInfo& rule : input.rules) {
    // A repeated rule id keeps its first descriptor; each index is that descriptor's position in
    // the rules array.
    if (!ruleIndexes.try_emplace(rule.id, rules.size()).second) continue;
    rules.push_back(ruleDescriptor(rule));
  }

  // The baseline's severity by fingerprint; the first of duplicates wins, as in the
  // baseline comparison.
  std::map<std::string, Severity> baseline;
  if (input.baseline) {
    for (const Finding& finding : *input.baseline) {
      baseline.try_emplace(finding.fingerprint(), finding.severity());
    }
  }

  ResultBuilder builder(input, ruleIndexes);
  Json results = Json::array();
  for (const Finding& finding : input.findings) {
    std::optional<std::string_view> state;
    // A baseline that is present but empty still marks every result "new".
    if (input.baseline) state = baselineState(finding, baseline);
    results.push_back(builder.result(finding, state));
  }

  Json driver{{"name", "kestrivane"},
              {"version", std::string(KestrivaneShared::version)},
              {"semanticVersion", std::string(KestrivaneShared::version)},
              {"informationUri", kInformationUri},
              {"rules", std::move(rules)}};
  // SRCROOT maps to the base directory as a file URI ending in "/", so the relative result URIs
  // resolve against it.
  Json run{{"tool", {{"driver", std::move(driver)}}},
           {"originalUriBaseIds",
            {{rootBaseId, {{"uri", fileUri(baseDirectory(input), /*directory=*/true)}}}}},
           {"columnKind", "utf16CodeUnits"},
           {"results", std::move(results)}};
  return Json{{"$schema", kSchema}, {"version", "2.1.0"}, {"runs", Json::array({std::move(run)})}};
}

void write(const SarifInput& input, const std::filesystem::path& path) {
  const std::string text =
      document(input).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  writeFileAtomically(path, text);
}

}  // namespace kestrivane::SarifWriter
