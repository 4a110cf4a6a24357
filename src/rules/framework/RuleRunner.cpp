#include "rules/framework/RuleRunner.h"

#include <array>

namespace kestrivane {

std::vector<RuleFindings> runRulesSeparately(const std::vector<std::unique_ptr<Rule>>& rules,
                                             SyntaxNode root, const RuleContext& context) {
  std::vector<RuleFindings> outcomes(rules.size());
  // Notes which rule asked for the project table: the count of questions moves during its call.
  const auto noting = [&](size_t ruleIndex, const auto& call) {
    const uint64_t before = context.projectFactsQuestions();
    call();
    if (context.projectFactsQuestions() != before) outcomes[ruleIndex].consultedProjectFacts = true;
  };

  // Rules per node kind (by index in the list), in list order, so each node costs one table
  // look-up.
  std::array<std::vector<uint32_t>, 256> byKind;
  for (size_t i = 0; i < rules.size(); ++i) {
    NodeKindSet wanted;
    noting(i, [&] {
      rules[i]->begin(context, root);
      wanted = rules[i]->interests();
    });
    for (size_t kind = 0; kind < byKind.size(); ++kind) {
      if (wanted.contains(static_cast<NodeKind>(kind))) {
        byKind[kind].push_back(static_cast<uint32_t>(i));
      }
    }
  }

  const syntax::SyntaxTree& tree = root.tree();
  // Pre-order layout: a node's subtree is [index, subtreeEnd). Only nodes some rule
  // visited wait on the stack for their visitPost.
  std::vector<uint32_t> open;
  auto close = [&](uint32_t index) {
    const SyntaxNode node(&tree, index);
    for (uint32_t rule : byKind[static_cast<size_t>(tree.node(index).kind)]) {
      noting(rule, [&] { rules[rule]->visitPost(node); });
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
    for (uint32_t rule : interested) noting(rule, [&] { rules[rule]->visit(node); });
    open.push_back(index);
  }
  while (!open.empty()) {
    close(open.back());
    open.pop_back();
  }

  for (size_t i = 0; i < rules.size(); ++i) {
    noting(i, [&] { outcomes[i].findings = rules[i]->takeFindings(); });
  }
  return outcomes;
}

std::vector<Finding> runRules(const std::vector<std::unique_ptr<Rule>>& rules, SyntaxNode root,
                              const RuleContext& context) {
  std::vector<Finding> findings;
  for (auto& outcome : runRulesSeparately(rules, root, context)) {
    findings.insert(findings.end(), std::make_move_iterator(outcome.findings.begin()),
                    std::make_move_iterator(outcome.findings.end()));
  }
  return findings;
}

}  // namespace kestrivane
