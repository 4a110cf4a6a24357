#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/LineSuppression.h"
#include "engine/Suppression.h"

namespace kestrivane {

using RuleIdSet = std::set<std::string, std::less<>>;

// A rule id a suppression comment names that no rule has: most likely a typo, and a comment
// that silences nothing.
struct UnknownDirectiveRuleId {
  int64_t line;  // of the comment, 1-based
  std::string ruleId;
  auto operator<=>(const UnknownDirectiveRuleId&) const = default;
};

// The ids of a file's directives that are neither "all" nor in `knownIds`, in line order,
// each id once per line.
std::vector<UnknownDirectiveRuleId> unknownDirectiveRuleIds(
    const std::vector<SuppressionDirective>& directives,
    const std::vector<LineSuppression>& lineSuppressions, const RuleIdSet& knownIds);

// "Unknown rule id in suppression comment (ignored): ID at FILE:LINE"
std::string unknownDirectiveRuleIdWarning(const std::string& file,
                                          const UnknownDirectiveRuleId& unknown);

}  // namespace kestrivane
