#pragma once

#include <memory>
#include <vector>

#include "rules/framework/Rule.h"
#include "rules/framework/RuleContext.h"

namespace kestrivane {

// Runs fresh rule instances over one file with a single walk of the tree: every node goes
// to each rule interested in its kind (visit on entry, visitPost after its subtree). The
// result equals calling analyze() on each rule in turn: the rules' findings concatenated
// in list order.
std::vector<Finding> runRules(const std::vector<std::unique_ptr<Rule>>& rules, SyntaxNode root,
                              const RuleContext& context);

}  // namespace kestrivane
