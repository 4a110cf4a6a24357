#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "rules/framework/Rule.h"
#include "rules/framework/RuleContext.h"

namespace kestrivane {

// One rule's findings on a file, and whether the rule asked for the project table while
// making them (a rule that did not ask finds the same with any table, or none).
struct RuleFindings {
  std::vector<Finding> findings;
  // While the table is still to come: by finding, what must hold of the table for it to
  // stand (an empty condition: it stands). Empty when no finding waits.
  std::vector<ProjectCondition> conditions;
  bool consultedProjectFacts = false;
};

// Runs fresh rule instances over one file with a single walk of the tree: every node goes
// to each rule interested in its kind (visit on entry, visitPost after its subtree). The
// result equals calling analyze() on each rule in turn: one entry per rule, in list order.
// While the context's table is still to come, a rule that asked is not called again in this
// walk: its findings are incomplete, and the caller runs it again once the table is merged.
std::vector<RuleFindings> runRulesSeparately(const std::vector<std::unique_ptr<Rule>>& rules,
                                             SyntaxNode root, const RuleContext& context);

// The rules' findings concatenated in list order. With `conditions`, their conditions too:
// one per finding, or none when no finding waits.
std::vector<Finding> joined(std::vector<RuleFindings> byRule,
                            std::vector<ProjectCondition>* conditions = nullptr);

// Drops the findings `dropped` picks, and their conditions with them (`conditions` is empty,
// or one per finding).
void eraseFindingsIf(std::vector<Finding>& findings, std::vector<ProjectCondition>& conditions,
                     const std::function<bool(const Finding&)>& dropped);

// The findings whose condition holds of `facts`, in their order.
std::vector<Finding> settled(std::vector<Finding> findings,
                             std::vector<ProjectCondition> conditions,
                             const rules::ProjectFacts& facts);

// The same walk, the rules' findings concatenated in list order.
std::vector<Finding> runRules(const std::vector<std::unique_ptr<Rule>>& rules, SyntaxNode root,
                              const RuleContext& context);

}  // namespace kestrivane
