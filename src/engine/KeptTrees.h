#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "syntax/SyntaxTree.h"

namespace kestrivane {

// Syntax trees precise mode's facts pass has built, kept for the rules pass so that a file is
// parsed once per run rather than twice. Trees are kept while the text they hold stays within
// a budget; files past it are simply parsed again, so the budget bounds the memory, never the
// findings.
class KeptTrees {
 public:
  // The source bytes a run keeps trees for: with the tree's own size (about three times its
  // text), a few tens of megabytes at most, enough for every file of most apps.
  static constexpr size_t kDefaultBudgetBytes = size_t{16} << 20;

  KeptTrees(size_t fileCount, size_t budgetBytes);

  // Keeps the tree of file `index` if the budget allows. Calls for distinct indexes may run
  // at the same time.
  void offer(size_t index, std::unique_ptr<syntax::SyntaxTree> tree);

  // The tree kept for file `index`, only when it was built from exactly `text` (the file may
  // have changed between the passes); null otherwise. A kept tree is handed out once.
  std::unique_ptr<syntax::SyntaxTree> take(size_t index, std::string_view text);

 private:
  std::vector<std::unique_ptr<syntax::SyntaxTree>> trees_;
  std::atomic<size_t> bytesLeft_;
};

}  // namespace kestrivane
