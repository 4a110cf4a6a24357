#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/AnalyzeOptions.h"
#include "cli/CommandDispatcher.h"
#include "engine/AnalysisResult.h"
#include "engine/CacheStore.h"

namespace kestrivane::cli {

// Declares `analyze` with all its options on `app` and registers its body.
CLI::App* addAnalyzeCommand(CLI::App& app, CommandDispatcher& dispatcher);

// The command body; returns the exit status. Failures it does not handle are thrown.
int runAnalyze(const AnalyzeOptions& options);

// What is wrong with the files named after the options, one description each ("File not
// found: PATH", "Not a file: PATH", "File outside --path ROOT: PATH"; paths standardised
// against the working directory); empty when every one is a file inside `root`.
std::vector<std::string> namedFileErrors(const std::vector<std::string>& named,
                                         const std::string& root);

// Absolute paths unchanged; otherwise the working directory and `path` joined by one "/".
std::string resolvePath(const std::string& path);

// Every --format value split at ",", empty pieces dropped, no trimming.
std::set<std::string> formatSet(const std::vector<std::string>& formats);

// --no-cache, --cache-dir and --clear-cache as the pipeline's cache settings.
CacheConfig cacheConfigFor(const AnalyzeOptions& options);

// "Parsed 50/400 (12%), findings: 37, elapsed: 3.2s"
std::string progressLine(const AnalysisProgress& progress);

void printConsoleSummary(const AnalysisResult& result, std::ostream& out);

// 64 when `failOn` names no severity; 2 when a finding reaches it; 1 with other findings;
// 0 without findings.
int determineExitCode(const AnalysisResult& result, const std::string& failOn);

}  // namespace kestrivane::cli
