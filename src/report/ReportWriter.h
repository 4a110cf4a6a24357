#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/AnalysisResult.h"
#include "shared/Finding.h"

namespace kestrivane::ReportWriter {

// The Markdown report and the diagnostic lines write control characters in paths as visible
// escapes (lineSafe), so a file name cannot break or forge a line; findings.json keeps them.

// The write operations create missing parent directories and throw FileError (shared/FileIO.h)
// or FindingsIOError (a finding JSON cannot hold) on failure.

// "findings.json": the findings document, written atomically (whole or not at all: baselines
// are read from it).
// `threads`: how many threads may encode the document side by side.
void writeJSON(const std::vector<Finding>& findings, const std::filesystem::path& path,
               size_t threads = 1);

// The Markdown report; ends with "\n".
std::string generateMarkdown(const AnalysisResult& result);
// Writes the Markdown report atomically (a failed write keeps any previous file).
void writeMarkdown(const AnalysisResult& result, const std::filesystem::path& path);

// One "file:line:column: level: [id] title: suggestion" line per finding, joined with "\n",
// no final line break; empty without findings.
std::string generateXcodeOutput(const AnalysisResult& result);
// Prints the diagnostic lines and a line break; prints nothing without findings.
void printXcodeOutput(const AnalysisResult& result, std::ostream& out);
void printXcodeOutput(const AnalysisResult& result);  // to standard output
void writeXcodeOutput(const AnalysisResult& result, const std::filesystem::path& path);

}  // namespace kestrivane::ReportWriter
