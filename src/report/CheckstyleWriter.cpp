#include "report/CheckstyleWriter.h"

#include <map>

#include <pugixml.hpp>

#include "report/DiagnosticLevel.h"
#include "report/ReportPaths.h"
#include "report/Utf16Columns.h"
#include "report/XmlText.h"
#include "shared/FileIO.h"

namespace kestrivane::CheckstyleWriter {

std::string generate(const std::vector<Finding>& findings, const std::string& workingDirectory) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("checkstyle");
  root.append_attribute("version") = "4.3";

  Utf16Columns columns;
  std::map<std::string, pugi::xml_node> files;
  for (const Finding& finding : findings) {
    const Location& location = finding.location();
    const std::string absolutePath = ReportPaths::absolute(location.file, workingDirectory);
    auto [entry, added] = files.try_emplace(absolutePath);
    if (added) {
      entry->second = root.append_child("file");
      entry->second.append_attribute("name") =
          xmlSafe(ReportPaths::forWorkingDirectory(absolutePath, workingDirectory)).c_str();
    }
    pugi::xml_node error = entry->second.append_child("error");
    error.append_attribute("line") = static_cast<long long>(location.startLine);
    const int64_t column = columns.convert(absolutePath, location.startLine, location.startColumn);
    // A converted column below 1 is left out rather than written.
    if (column >= 1) error.append_attribute("column") = static_cast<long long>(column);
    error.append_attribute("severity") =
        std::string(diagnosticLevel(finding.severity(), "info")).c_str();
    error.append_attribute("message") =
        xmlSafe(finding.title() + ": " + finding.fix().suggestion).c_str();
    // The rule id goes in source, so readers can group or filter errors by rule.
    error.append_attribute("source") = xmlSafe(finding.id()).c_str();
  }

  return xmlReportText(document);
}

void write(const std::vector<Finding>& findings, const std::string& workingDirectory,
           const std::filesystem::path& path) {
  writeFileAtomically(path, generate(findings, workingDirectory));
}

}  // namespace kestrivane::CheckstyleWriter
