#pragma once

#include <cstdint>
#include <vector>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// A set of nodes of one tree, kept as pre-order indices, that answers "is any of them inside
// this node?" in logarithmic time. A subtree is a contiguous index range in pre-order, so one
// pass over a file marks the interesting nodes and every later question is a binary search
// instead of a walk over the subtree.
class NodeIndexSet {
 public:
  // Nodes must be added in pre-order (increasing index), as a walk over the tree meets them.
  void add(SyntaxNode node) { indices_.push_back(node.index()); }

  // True when `node` itself or one of its descendants was added.
  bool anyWithin(SyntaxNode node) const;

 private:
  std::vector<uint32_t> indices_;
};

}  // namespace kestrivane::rules
