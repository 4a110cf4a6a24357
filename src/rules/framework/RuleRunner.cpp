#include "rules/framework/RuleRunner.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kestrivane {

namespace {

struct Visitor {
  Rule* rule;
  uint32_t index;  // in the rule list
};

}  // namespace

std::vector<RuleFindings> runRulesSeparately(const std::vector<std::unique_ptr<Rule>>& rules,
                                             SyntaxNode root, const RuleContext& context) {
  std::vector<RuleFindings> outcomes(rules.size());
  // Which rule asked for the project table: the count of questions moves during its call.
  // This runs for every visit: kept to a compare and a flag.
  std::vector<char> asked(rules.size(), 0);
  // While the table is still to come, a rule that asked runs again once it is merged: what it
  // would find in the rest of this walk is dropped anyway.
  const bool skipAsked = context.projectFactsToCome();

  // Rules per node kind, in list order, so each node costs one table look-up.
  std::array<std::vector<Visitor>, 256> byKind;
  for (size_t i = 0; i < rules.size(); ++i) {
    const uint64_t before = context.projectFactsQuestions();
    rules[i]->begin(context, root);
    const NodeKindSet wanted = rules[i]->interests();
    if (context.projectFactsQuestions() != before) asked[i] = 1;
    for (size_t kind = 0; kind < byKind.size(); ++kind) {
      if (wanted.contains(static_cast<NodeKind>(kind))) {
        byKind[kind].push_back({rules[i].get(), static_cast<uint32_t>(i)});
      }
    }
  }

  const syntax::SyntaxTree& tree = root.tree();
  // Pre-order layout: a node's subtree is [index, subtreeEnd). Only nodes some rule
  // visited wait on the stack for their visitPost.
  std::vector<uint32_t> open;
  auto close = [&](uint32_t index) {
    const SyntaxNode node(&tree, index);
    for (const Visitor& visitor : byKind[static_cast<size_t>(tree.node(index).kind)]) {
      if (skipAsked && asked[visitor.index]) continue;
      const uint64_t before = context.projectFactsQuestions();
      visitor.rule->visitPost(node);
      if (context.projectFactsQuestions() != before) asked[visitor.index] = 1;
    }
  };
  const uint32_t last = tree.node(root.index()).subtreeEnd;
  for (uint32_t index = root.index(); index < last; ++index) {
    while (!open.empty() && tree.node(open.back()).subtreeEnd <= index) {
      close(open.back());
      open.pop_back();
    }
    const auto& interested = byKind[static_cast<size_t>(tree.node(index).kind)];
    if (interested.empty()) continue;
    const SyntaxNode node(&tree, index);
    for (const Visitor& visitor : interested) {
      if (skipAsked && asked[visitor.index]) continue;
      const uint64_t before = context.projectFactsQuestions();
      visitor.rule->visit(node);
      if (context.projectFactsQuestions() != before) asked[visitor.index] = 1;
    }
    open.push_back(index);
  }
  while (!open.empty()) {
    close(open.back());
    open.pop_back();
  }

  for (size_t i = 0; i < rules.size(); ++i) {
    const uint64_t before = context.projectFactsQuestions();
    outcomes[i].findings = rules[i]->takeFindings();
    outcomes[i].conditions = rules[i]->takeConditions();
    outcomes[i].consultedProjectFacts = asked[i] || context.projectFactsQuestions() != before;
  }
  return outcomes;
}

std::vector<Finding> joined(std::vector<RuleFindings> byRule,
                            std::vector<ProjectCondition>* conditions) {
  std::vector<Finding> findings;
  const bool anyWaits =
      conditions && std::any_of(byRule.begin(), byRule.end(),
                                [](const RuleFindings& rule) { return !rule.conditions.empty(); });
  for (auto& outcome : byRule) {
    if (anyWaits) {
      conditions->resize(findings.size());
      conditions->insert(conditions->end(), std::make_move_iterator(outcome.conditions.begin()),
                         std::make_move_iterator(outcome.conditions.end()));
    }
    findings.insert(findings.end(), std::make_move_iterator(outcome.findings.begin()),
                    std::make_move_iterator(outcome.findings.end()));
  }
  if (anyWaits) conditions->resize(findings.size());
  return findings;
}

void eraseFindingsIf(std::vector<Finding>& findings, std::vector<ProjectCondition>& conditions,
                     const std::function<bool(const Finding&)>& dropped) {
  size_t kept = 0;
  for (size_t i = 0; i < findings.size(); ++i) {
    if (dropped(findings[i])) continue;
    if (kept != i) {
      findings[kept] = std::move(findings[i]);
      if (!conditions.empty()) conditions[kept] = std::move(conditions[i]);
    }
    ++kept;
  }
  findings.erase(findings.begin() + static_cast<std::ptrdiff_t>(kept), findings.end());
  if (!conditions.empty()) conditions.resize(kept);
}

std::vector<Finding> settled(std::vector<Finding> findings,
                             std::vector<ProjectCondition> conditions,
                             const rules::ProjectFacts& facts) {
  if (conditions.empty()) return findings;
  size_t at = 0;
  eraseFindingsIf(findings, conditions, [&](const Finding&) {
    const ProjectCondition& holds = conditions[at++];
    return holds && !holds(facts);
  });
  return findings;
}

std::vector<Finding> runRules(const std::vector<std::unique_ptr<Rule>>& rules, SyntaxNode root,
                              const RuleContext& context) {
  return joined(runRulesSeparately(rules, root, context));
}

}  // namespace kestrivane
