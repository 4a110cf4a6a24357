/*
 * Holds at most one syntax tree per file index under a shared byte budget, which is charged per
 * kept tree and never refunded.
 */
#include "engine/KeptTrees.h"

namespace kestrivane {

KeptTrees::KeptTrees(size_t fileCount, size_t budgetBytes)
    : trees_(fileCount), bytesLeft_(budgetBytes) {}

void KeptTrees::offer(size_t index, std::unique_ptr<syntax::SyntaxTree> tree) {
  if (!tree || index >= trees_.size()) return;
  const size_t bytes = tree->source().size();
  size_t left = bytesLeft_.load();
  // The compare-exchange loop keeps concurrent offers from overspending; a failed exchange reloads
  // `left` and checks it again.
  do {
    if (bytes > left) return;
  } while (!bytesLeft_.compare_exchange_weak(left, left - bytes));
  trees_[index] = std::move(tree);
}

std::unique_ptr<syntax::SyntaxTree> KeptTrees::take(size_t index, std::string_view text) {
  if (index >= trees_.size() || !trees_[index]) return nullptr;
  std::unique_ptr<syntax::SyntaxTree> tree = std::move(trees_[index]);
  // The tree is moved out before the check, so a mismatched tree is dropped.
  if (tree->source() != text) return nullptr;
  return tree;
}

}  // namespace kestrivane
