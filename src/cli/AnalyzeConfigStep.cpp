/*
 * Turns the configuration file, the chosen preset and the command line into the analysis's file
 * filter, rule settings and mode. applyConfiguration resolves --config against the working
 * directory, loads and resolves the configuration for the root, appends its patterns to the
 * filter, then builds the rule settings and sets the precise and component flags.
 */
#include "cli/AnalyzeConfigStep.h"

#include <ostream>

#include "cli/AnalyzeCommand.h"
#include "config/ConfigError.h"
#include "config/ConfigLoader.h"
#include "config/ConfiguredRuleSettings.h"
#include "config/RulePreset.h"
#include "rules/RuleLists.h"

namespace kestrivane::cli {

std::optional<int> applyConfiguration(const AnalyzeOptions& options, const std::string& root,
                                      FileFilterConfig& filter, RuleSettings& ruleSettings,
                                      AnalysisMode& mode, std::ostream& out) {
  // An unknown preset name is ignored, as if none had been given.
  std::optional<RulePreset> preset;
  if (options.preset) preset = RulePresets::fromRawValue(*options.preset);
  std::optional<std::string> configPath;
  if (options.config) configPath = resolvePath(*options.config);

  ResolvedConfig resolved;
  std::optional<std::string> usedFile;
  try {
    // The loader reports in usedFile which file it actually read, and that decides explicitChoice
    // below. Only ConfigError is caught here; other exceptions reach the caller.
    resolved = ConfigLoader().loadAndResolve(configPath, root, preset, &usedFile);
  } catch (const ConfigError& error) {
    out << "Configuration error: " << error.description() << "\n";
    return 64;
  }

  filter.excludePatterns.insert(filter.excludePatterns.end(), resolved.excludePatterns.begin(),
                                resolved.excludePatterns.end());
  filter.includePatterns.insert(filter.includePatterns.end(), resolved.includePatterns.begin(),
                                resolved.includePatterns.end());

  // The precise checks' ids are known in every mode: naming one is never a typo.
  const std::vector<RuleType> ruleTypes = rulesForMode(true);
  // True when a file was found or given, or a known preset was chosen.
  bool explicitChoice = usedFile.has_value() || preset.has_value();
  auto configured = configuredRuleSettings(resolved, explicitChoice, ruleTypes);
  for (const auto& id : configured.unknownIds) out << unknownRuleIdWarning(id) << "\n";
  ruleSettings = std::move(configured.settings);
  mode.precise = options.precise || resolved.precise;
  mode.components = resolved.components;
  // This reads mode.precise, so it must follow the assignment above.
  filter.walkLocalPackages = mode.precise;
  // This runs after ruleSettings is replaced, so it adjusts the configured settings rather than
  // the caller's old ones.
  if (mode.precise) keepOptInRulesOff(ruleSettings, resolved);
  return std::nullopt;
}

}  // namespace kestrivane::cli
