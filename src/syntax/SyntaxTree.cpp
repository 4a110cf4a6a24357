#include "syntax/SyntaxTree.h"

#include <algorithm>

namespace kestrivane::syntax {

SourcePosition SyntaxTree::position(uint32_t offset) const {
  offset = std::min<uint32_t>(offset, static_cast<uint32_t>(source_.size()));
  auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
  size_t line = static_cast<size_t>(it - lineStarts_.begin());  // >= 1: lineStarts_[0] == 0
  return SourcePosition{static_cast<int64_t>(line),
                        static_cast<int64_t>(offset - lineStarts_[line - 1]) + 1};
}

size_t SyntaxTree::memoryUsage() const {
  return sizeof(SyntaxTree) + source_.capacity() + nodes_.capacity() * sizeof(NodeData) +
         lineStarts_.capacity() * sizeof(uint32_t);
}

void SyntaxVisitor::walk(SyntaxNode root) {
  if (!root) return;
  const SyntaxTree& tree = root.tree();
  std::vector<uint32_t> open;  // entered nodes whose after-visit is still due
  uint32_t end = root.data().subtreeEnd;
  uint32_t i = root.index();
  while (i < end) {
    while (!open.empty() && i >= tree.node(open.back()).subtreeEnd) {
      visitPost(SyntaxNode(&tree, open.back()));
      open.pop_back();
    }
    SyntaxNode node(&tree, i);
    if (visit(node) == WalkAction::skipChildren) {
      i = tree.node(i).subtreeEnd;
      visitPost(node);
    } else {
      open.push_back(i);
      ++i;
    }
  }
  while (!open.empty()) {
    visitPost(SyntaxNode(&tree, open.back()));
    open.pop_back();
  }
}

}  // namespace kestrivane::syntax
