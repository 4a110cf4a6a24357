#include "rules/framework/RuleRunner.h"

#include <array>

namespace kestrivane {

std::vector<Finding> runRules(const std::vector<std::unique_ptr<Rule>>& rules, SyntaxNode root,
                              const RuleContext& context) {
  // Rules per node kind, in list order, so each node costs one table look-up.
  std::array<std::vector<Rule*>, 256> byKind;
  for (const auto& rule : rules) {
    rule->begin(context, root);
    const NodeKindSet wanted = rule->interests();
    for (size_t kind = 0; kind < byKind.size(); ++kind) {
      if (wanted.contains(static_cast<NodeKind>(kind))) byKind[kind].push_back(rule.get());
    }
  }

  const syntax::SyntaxTree& tree = root.tree();
  // Pre-order layout: a node's subtree is [index, subtreeEnd). Only nodes some rule
  // visited wait on the stack for their visitPost.
  std::vector<uint32_t> open;
  auto close = [&](uint32_t index) {
    const SyntaxNode node(&tree, index);
    for (Rule* rule : byKind[static_cast<size_t>(tree.node(index).kind)]) rule->visitPost(node);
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
    for (Rule* rule : interested) rule->visit(node);
    open.push_back(index);
  }
  while (!open.empty()) {
    close(open.back());
    open.pop_back();
  }

  std::vector<Finding> findings;
  for (const auto& rule : rules) {
    auto own = rule->takeFindings();
    findings.insert(findings.end(), std::make_move_iterator(own.begin()),
                    std::make_move_iterator(own.end()));
  }
  return findings;
}

}  // namespace kestrivane
