// The product's parse + walk + location conversion + accessors on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "syntax/SyntaxTree.h"

using namespace kestrivane::syntax;

namespace {

// Counts the nodes it visits and traps when a node's four offsets are out of order, run past the
// source, or map to lines that go backwards.
class Checker : public SyntaxVisitor {
 public:
  size_t visited = 0;
  WalkAction visit(SyntaxNode node) override {
    ++visited;
    const SyntaxTree& tree = node.tree();
    // Offsets are converted through the tree, so the checks below also test its offset-to-line
    // mapping.
    SourcePosition a = tree.position(node.fullStart());
    SourcePosition b = tree.position(node.start());
    SourcePosition c = tree.position(node.end());
    SourcePosition d = tree.position(node.fullEnd());
    if (a.line > b.line || b.line > c.line || c.line > d.line) __builtin_trap();
    if (node.fullStart() > node.start() || node.start() > node.end() ||
        node.end() > node.fullEnd() || node.fullEnd() > tree.source().size()) {
      __builtin_trap();
    }
    (void)node.text();
    (void)node.calledExpression();
    (void)node.arguments();
    (void)node.memberName();
    (void)node.contentText();
    (void)node.elements();
    (void)node.name();
    // Always descending, so the walk should reach every node and the count below can be compared
    // with nodeCount.
    return WalkAction::visitChildren;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto tree = SyntaxTree::parse(std::string(reinterpret_cast<const char*>(data), size));
  Checker checker;
  checker.walk(tree->root());
  // A walk that skips or repeats a node makes the two counts differ.
  if (checker.visited != tree->nodeCount()) __builtin_trap();
  (void)tree->damageCount();
  return 0;
}
