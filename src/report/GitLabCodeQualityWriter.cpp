/*
 * Builds the GitLab Code Quality JSON array, one issue object per finding, with ordered_json so
 * keys keep insertion order. write dumps it with two-space indentation and a trailing newline.
 */
#include "report/GitLabCodeQualityWriter.h"

#include <algorithm>

#include "report/ReportPaths.h"
#include "shared/FileIO.h"
#include "shared/InvalidUtf8Escape.h"

namespace kestrivane::GitLabCodeQualityWriter {

using Json = nlohmann::ordered_json;

Json document(const std::vector<Finding>& findings, const std::string& workingDirectory) {
  Json issues = Json::array();
  for (const Finding& finding : findings) {
    const Location& location = finding.location();
    // Escaped as findings.json writes it, rather than replaced: the name stays recoverable.
    const std::string path =
        escapeInvalidUtf8(ReportPaths::forWorkingDirectory(location.file, workingDirectory));
    Json lines{{"begin", std::max<int64_t>(location.startLine, 1)}};
    if (location.endLine >= location.startLine && location.startLine >= 1) {
      lines["end"] = location.endLine;
    }
    issues.push_back(Json{{"type", "issue"},
                          {"check_name", finding.id()},
                          {"description", finding.title() + ": " + finding.fix().suggestion},
                          {"content", {{"body", finding.description()}}},
                          {"categories", Json::array({"Accessibility"})},
                          {"fingerprint", finding.fingerprint()},
                          // Our four severities are four of GitLab's five, word for word.
                          {"severity", toText(finding.severity())},
                          {"location", {{"path", path}, {"lines", std::move(lines)}}}});
  }
  return issues;
}

void write(const std::vector<Finding>& findings, const std::string& workingDirectory,
           const std::filesystem::path& path) {
  // The replace handler swaps invalid UTF-8 left in other fields, such as titles and descriptions,
  // for U+FFFD instead of throwing during dump.
  writeFileAtomically(path, document(findings, workingDirectory)
                                    .dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
                                "\n");
}

}  // namespace kestrivane::GitLabCodeQualityWriter
