#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "cli/AnalyzeOptions.h"
#include "engine/FileFilterConfig.h"
#include "rules/framework/RuleSettings.h"

namespace kestrivane::cli {

// Loads the configuration for an analysis of `root` (absolute): appends its exclude and
// include patterns to `filter` (after the command line's) and, when a configuration file was
// found or given or a known --preset was chosen, fills `ruleSettings` and warns about unknown
// rule ids. Precise mode is on when --precise or the configuration file asks for it; it then
// also turns the advisory rules off unless the file enables them, and lets the walk take the
// app's own local packages. Returns 64 after printing "Configuration error: ..." when the
// configuration cannot be used, nothing otherwise. Read failures other than configuration
// errors throw.
std::optional<int> applyConfiguration(const AnalyzeOptions& options, const std::string& root,
                                      FileFilterConfig& filter, RuleSettings& ruleSettings,
                                      AnalysisMode& mode, std::ostream& out);

}  // namespace kestrivane::cli
