/*
 * Produces GitHub Actions workflow-command lines, one per finding, in one string that print writes
 * and flushes. generate builds each line's properties from the location, converting columns
 * through one shared Utf16Columns, then appends the escaped message. Both escape functions share
 * one escaper.
 */
#include "report/GitHubAnnotations.h"

#include <ostream>

#include "report/DiagnosticLevel.h"
#include "report/ReportPaths.h"
#include "report/Utf16Columns.h"

namespace kestrivane::GitHubAnnotations {

namespace {

// A single pass, so a literal "%0A" in the text becomes "%250A" and is not decoded as a newline.
// ":" and "," are encoded only in properties, where they would end the property list or a value.
std::string escaped(std::string_view text, bool property) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '%':
        result += "%25";
        break;
      case '\r':
        result += "%0D";
        break;
      case '\n':
        result += "%0A";
        break;
      case ':':
        result += property ? "%3A" : ":";
        break;
      case ',':
        result += property ? "%2C" : ",";
        break;
      default:
        result += c;
    }
  }
  return result;
}

}  // namespace

std::string escapeData(std::string_view text) {
  return escaped(text, false);
}

std::string escapeProperty(std::string_view text) {
  return escaped(text, true);
}

std::string generate(const std::vector<Finding>& findings, const std::string& workingDirectory) {
  Utf16Columns columns;
  std::string text;
  for (const Finding& finding : findings) {
    const Location& location = finding.location();
    const std::string absolutePath = ReportPaths::absolute(location.file, workingDirectory);
    std::string properties =
        "file=" + escapeProperty(ReportPaths::forWorkingDirectory(absolutePath, workingDirectory));
    // Without a start line (below 1) no line, column or end fields are written, only file and
    // title.
    if (location.startLine >= 1) {
      properties += ",line=" + std::to_string(location.startLine);
      const int64_t column =
          columns.convert(absolutePath, location.startLine, location.startColumn);
      if (column >= 1) properties += ",col=" + std::to_string(column);
      // The end is given only when it does not precede the start; e.g. start 10 and end 12 add
      // endLine=12, while an end of 0 is dropped.
      if (location.endLine >= location.startLine) {
        properties += ",endLine=" + std::to_string(location.endLine);
        const int64_t endColumn =
            columns.convert(absolutePath, location.endLine, location.endColumn);
        if (endColumn >= 1) properties += ",endColumn=" + std::to_string(endColumn);
      }
    }
    properties += ",title=" + escapeProperty(finding.id());
    // The newlines joining title, description and fix become %0A in escapeData, keeping the
    // command on one line.
    const std::string message =
        finding.title() + "\n" + finding.description() + "\nFix: " + finding.fix().suggestion;
    text += "::" + std::string(diagnosticLevel(finding.severity(), "notice")) + " " + properties +
            "::" + escapeData(message) + "\n";
  }
  return text;
}

void print(const std::vector<Finding>& findings, const std::string& workingDirectory,
           std::ostream& out) {
  out << generate(findings, workingDirectory) << std::flush;
}

}  // namespace kestrivane::GitHubAnnotations
