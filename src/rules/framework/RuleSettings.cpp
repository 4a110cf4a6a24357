#include "rules/framework/RuleSettings.h"

#include <algorithm>

namespace kestrivane {

namespace {

// The defaults with the given options laid over them.
std::optional<nlohmann::json> effectiveOptions(const RuleType& type, const RuleSettings& settings) {
  if (!type.createWithOptions || !type.defaultOptionsJson) return std::nullopt;
  const auto it = settings.find(type.info().id);
  if (it == settings.end() || !it->second.options) return std::nullopt;
  nlohmann::json merged = type.defaultOptionsJson();
  if (merged.is_object() && it->second.options->is_object()) {
    merged.update(*it->second.options);
  } else {
    merged = *it->second.options;
  }
  return merged;
}

}  // namespace

std::string nonDefaultOptions(const RuleType& type, const RuleSettings& settings) {
  const auto options = effectiveOptions(type, settings);
  if (!options || *options == type.defaultOptionsJson()) return {};
  return options->dump();
}

std::string optionsDigest(const std::vector<RuleType>& ruleTypes, const RuleSettings& settings) {
  std::vector<std::string> parts;
  for (const auto& type : ruleTypes) {
    std::string options = nonDefaultOptions(type, settings);
    if (!options.empty()) parts.push_back(type.info().id + "=" + options);
  }
  std::sort(parts.begin(), parts.end());
  std::string digest;
  for (const auto& part : parts) {
    if (!digest.empty()) digest += ';';
    digest += part;
  }
  return digest;
}

std::unique_ptr<Rule> createRule(const RuleType& type, const RuleSettings& settings) {
  const auto options = effectiveOptions(type, settings);
  if (options) return type.createWithOptions(*options);
  return type.create();
}

std::vector<Finding> applyRuleSettings(std::vector<Finding> findings,
                                       const RuleSettings& settings) {
  if (settings.empty()) return findings;
  std::vector<Finding> kept;
  kept.reserve(findings.size());
  for (auto& finding : findings) {
    const auto it = settings.find(finding.id());
    if (it == settings.end()) {
      kept.push_back(std::move(finding));
    } else if (!it->second.enabled) {
      continue;
    } else if (it->second.severity && *it->second.severity != finding.severity()) {
      kept.push_back(std::move(finding).withSeverity(*it->second.severity));
    } else {
      kept.push_back(std::move(finding));
    }
  }
  return kept;
}

}  // namespace kestrivane
