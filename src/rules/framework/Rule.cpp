#include "rules/framework/Rule.h"

namespace kestrivane {

void Rule::report(Finding finding) {
  findings_.push_back(std::move(finding));
  if (!conditions_.empty()) conditions_.emplace_back();
}

void Rule::reportIf(Finding finding, ProjectCondition holds) {
  if (context().projectFactsToCome()) {
    conditions_.resize(findings_.size());
    findings_.push_back(std::move(finding));
    conditions_.push_back(std::move(holds));
    return;
  }
  const rules::ProjectFacts* facts = context().projectFacts();
  if (!facts || holds(*facts)) report(std::move(finding));
}

std::vector<Finding> Rule::analyze(SyntaxNode root, const RuleContext& context) {
  begin(context, root);
  const NodeKindSet wanted = interests();
  const syntax::SyntaxTree& tree = root.tree();
  // Pre-order layout: a node's subtree is [index, subtreeEnd). Nodes still open sit on the
  // stack; a node is finished once the walk passes its subtree end.
  std::vector<uint32_t> open;
  const uint32_t last = tree.node(root.index()).subtreeEnd;
  for (uint32_t index = root.index(); index < last; ++index) {
    while (!open.empty() && tree.node(open.back()).subtreeEnd <= index) {
      visitPost(SyntaxNode(&tree, open.back()));
      open.pop_back();
    }
    if (!wanted.contains(tree.node(index).kind)) continue;
    visit(SyntaxNode(&tree, index));
    open.push_back(index);
  }
  while (!open.empty()) {
    visitPost(SyntaxNode(&tree, open.back()));
    open.pop_back();
  }
  return takeFindings();
}

}  // namespace kestrivane
