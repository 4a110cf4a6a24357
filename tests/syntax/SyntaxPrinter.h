#pragma once

#include <string>

#include "syntax/SyntaxTree.h"

namespace kestrivane::syntax::testing {

// Compact printed form of a subtree: `Kind(children)` for inner nodes, `Kind:text` for
// leaves (trimmed text), with `[label]` after labelled arguments and elements.
inline std::string printTree(SyntaxNode root) {
  class Printer : public SyntaxVisitor {
   public:
    std::string out;
    WalkAction visit(SyntaxNode node) override {
      if (!first_.empty() && first_.back()) {
        first_.back() = false;
      } else if (!first_.empty()) {
        out += ' ';
      }
      out += toText(node.kind());
      if (node.hasLabel()) out += "[" + std::string(node.label()) + "]";
      if (!node.firstChild()) {
        out += ":" + std::string(node.trimmedText());
      } else {
        out += '(';
      }
      first_.push_back(true);
      return WalkAction::visitChildren;
    }
    void visitPost(SyntaxNode node) override {
      first_.pop_back();
      if (node.firstChild()) out += ')';
    }

   private:
    std::vector<bool> first_;
  };
  Printer printer;
  printer.walk(root);
  return printer.out;
}

// The printed form of every top-level node of a tree, separated by " | ".
inline std::string printTopLevel(const SyntaxTree& tree) {
  std::string out;
  for (SyntaxNode child : tree.root().children()) {
    if (!out.empty()) out += " | ";
    out += printTree(child);
  }
  return out;
}

// The same for the tree the rules see of `source`.
inline std::string printSource(const std::string& source) {
  return printTopLevel(*SyntaxTree::parse(source));
}

}  // namespace kestrivane::syntax::testing
