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
const char* const kSchema = "https://json.schemastore.org/sarif-2.1.0.json";

// Percent-encodes everything but unreserved characters and "/".
std::string percentEncoded(std::string_view path) {
  static const char* const hex = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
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

// The first reference a rule's findings point to: the page that explains the fix.
std::map<std::string, Reference> firstReferences(const SarifInput& input) {
  std::map<std::string, Reference> references;
  auto collect = [&](const std::vector<Finding>& findings) {
    for (const Finding& finding : findings) {
      if (finding.fix().references.empty()) continue;
      references.try_emplace(finding.id(), finding.fix().references.front());
    }
  };
  collect(input.findings);
  if (input.baseline) collect(*input.baseline);
  return references;
}

Json ruleDescriptor(const RuleInfo& rule, const std::map<std::string, Reference>& references) {
  Json tags = Json::array({"accessibility", std::string(toText(rule.category))});
  for (const WCAGReference* wcag : rule.wcagReferences) tags.push_back("WCAG " + wcag->criterion);

  std::string help = rule.description + ".";
  std::string helpUri;
  if (auto found = references.find(rule.id); found != references.end()) {
    help += " See " + found->second.title + ": " + found->second.url;
    helpUri = found->second.url;
  }
  for (const WCAGReference* wcag : rule.wcagReferences) {
    help += "\n" + wcag->formatted() + ": " + wcag->url;
    if (helpUri.empty()) helpUri = wcag->url;
  }

  Json descriptor{{"id", rule.id},
                  {"name", rule.name},
                  {"shortDescription", {{"text", rule.name}}},
                  {"fullDescription", {{"text", rule.description}}},
                  {"help", {{"text", help}}}};
  if (!helpUri.empty()) descriptor["helpUri"] = helpUri;
  descriptor["defaultConfiguration"] = {{"level", diagnosticLevel(rule.severity, "note")}};
  descriptor["properties"] = {{"tags", tags}, {"framework", toText(rule.framework)}};
  return descriptor;
}

class ResultBuilder {
 public:
  ResultBuilder(const SarifInput& input, const std::map<std::string, size_t>& ruleIndexes)
      : input_(input), ruleIndexes_(ruleIndexes) {}

  Json result(const Finding& finding, std::optional<std::string_view> baselineState) {
    Json result{{"ruleId", finding.id()}};
    if (auto index = ruleIndexes_.find(finding.id()); index != ruleIndexes_.end()) {
      result["ruleIndex"] = index->second;
    }
    result["level"] = diagnosticLevel(finding.severity(), "note");
    result["message"] = {{"text", finding.description() + "\nFix: " + finding.fix().suggestion}};
    result["locations"] = Json::array({location(finding.location())});
    result["partialFingerprints"] = {{"kestrivaneFingerprint/v1", finding.fingerprint()}};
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
    if (auto relative = ReportPaths::relativeInside(absolutePath, input_.rootDirectory,
                                                    input_.workingDirectory)) {
      artifact = {{"uri", relativeUri(*relative)}, {"uriBaseId", rootBaseId}};
    } else {
      artifact = {{"uri", fileUri(absolutePath)}};
    }
    Json physical{{"artifactLocation", std::move(artifact)}};
    if (location.startLine >= 1) physical["region"] = region(absolutePath, location);
    return {{"physicalLocation", std::move(physical)}};
  }

  Json region(const std::string& file, const Location& location) {
    Json region{{"startLine", location.startLine}};
    const int64_t startColumn = columns_.convert(file, location.startLine, location.startColumn);
    if (startColumn >= 1) region["startColumn"] = startColumn;
    if (location.endLine < location.startLine) return region;
    const int64_t endColumn = columns_.convert(file, location.endLine, location.endColumn);
    const bool endAfterStart = location.endLine > location.startLine || endColumn >= startColumn;
    if (endColumn >= 1 && startColumn >= 1 && endAfterStart) {
      region["endLine"] = location.endLine;
      region["endColumn"] = endColumn;
    }
    return region;
  }

  const SarifInput& input_;
  const std::map<std::string, size_t>& ruleIndexes_;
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

Json document(const SarifInput& input) {
  const auto references = firstReferences(input);
  Json rules = Json::array();
  std::map<std::string, size_t> ruleIndexes;
  for (const RuleInfo& rule : input.rules) {
    if (!ruleIndexes.try_emplace(rule.id, rules.size()).second) continue;
    rules.push_back(ruleDescriptor(rule, references));
  }

  std::set<std::string> baselineFingerprints;
  std::set<std::string> currentFingerprints;
  if (input.baseline) {
    for (const Finding& finding : *input.baseline)
      baselineFingerprints.insert(finding.fingerprint());
    for (const Finding& finding : input.findings) currentFingerprints.insert(finding.fingerprint());
  }

  ResultBuilder builder(input, ruleIndexes);
  Json results = Json::array();
  for (const Finding& finding : input.findings) {
    std::optional<std::string_view> state;
    if (input.baseline) {
      state = baselineFingerprints.contains(finding.fingerprint()) ? "unchanged" : "new";
    }
    results.push_back(builder.result(finding, state));
  }
  if (input.baseline) {
    for (const Finding& finding : *input.baseline) {
      if (!currentFingerprints.contains(finding.fingerprint())) {
        results.push_back(builder.result(finding, "absent"));
      }
    }
  }

  Json driver{{"name", "kestrivane"},
              {"version", std::string(KestrivaneShared::version)},
              {"semanticVersion", std::string(KestrivaneShared::version)},
              {"informationUri", kInformationUri},
              {"rules", std::move(rules)}};
  Json run{{"tool", {{"driver", std::move(driver)}}},
           {"originalUriBaseIds",
            {{rootBaseId, {{"uri", fileUri(input.rootDirectory, /*directory=*/true)}}}}},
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
