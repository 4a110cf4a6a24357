/*
 * Finds the rule ids named by a file's suppression directives and line suppressions that match no
 * known rule, and formats the warning for each; "all" is always accepted.
 */
#include "engine/DirectiveRuleIds.h"

#include <algorithm>

namespace kestrivane {

std::vector<UnknownDirectiveRuleId> unknownDirectiveRuleIds(
    const std::vector<SuppressionDirective>& directives,
    const std::vector<LineSuppression>& lineSuppressions, const RuleIdSet& knownIds) {
  std::vector<UnknownDirectiveRuleId> unknown;
  const auto check = [&](int64_t line, const std::string& id) {
    if (id != "all" && !knownIds.contains(id)) unknown.push_back({line, id});
  };
  for (const auto& directive : directives) check(directive.line, directive.ruleId);
  for (const auto& suppression : lineSuppressions) {
    for (const auto& id : suppression.ruleIds) check(suppression.line, id);
  }
  std::sort(unknown.begin(), unknown.end());
  unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
  return unknown;
}

std::string unknownDirectiveRuleIdWarning(const std::string& file,
                                          const UnknownDirectiveRuleId& unknown) {
  return "Unknown rule id in suppression comment (ignored): " + unknown.ruleId + " at " + file +
         ":" + std::to_string(unknown.line);
}

}  // namespace kestrivane
