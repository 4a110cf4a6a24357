/*
 * Answers subtree membership with one binary search over the sorted pre-order indices.
 */
#include "rules/toolkit/NodeIndexSet.h"

#include <algorithm>

namespace kestrivane::rules {

bool NodeIndexSet::anyWithin(SyntaxNode node) const {
  if (!node) return false;
  // The smallest added index not below the node's own lies in its subtree only if it is before the
  // subtree's end.
  auto first = std::lower_bound(indices_.begin(), indices_.end(), node.index());
  return first != indices_.end() && *first < node.tree().subtreeEndOf(node.index());
}

}  // namespace kestrivane::rules
