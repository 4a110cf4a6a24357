#pragma once

#include <iosfwd>
#include <optional>
#include <set>
#include <string>

#include "cli/AnalyzeOptions.h"
#include "engine/AnalysisResult.h"
#include "rules/framework/RuleContext.h"

namespace kestrivane::cli {

// With --relative-paths rewrites the result's paths, then writes "findings.json" ("json"),
// "report.md" ("md") into the output directory and prints the Xcode-style lines ("xcode").
// Returns the result the rest of the run uses. A failed write throws; files written before
// it stay. `mode` is the run's, shown in "report.html" ("html").
AnalysisResult writeOutputs(AnalysisResult result, const AnalyzeOptions& options,
                            const std::string& root, const std::set<std::string>& formats,
                            std::ostream& out, const AnalysisMode& mode = {});

// With --baseline: compares the run with the baseline file, writes "summary.json" (and
// "compare.md" with the "md" format), prints the comparison summary and returns the exit
// status. Returns nothing without --baseline, or after printing two warning lines when the
// baseline cannot be loaded or the comparison files cannot be written.
std::optional<int> runBaselineStep(const AnalysisResult& result, const AnalyzeOptions& options,
                                   const std::set<std::string>& formats, std::ostream& out);

}  // namespace kestrivane::cli
