// kestrivane-syntax-dump [--offsets] [--tree-sitter] FILE: prints the syntax tree of a Swift
// file, one node a line, with its kind, its position after leading trivia, its end and its
// trimmed text. --tree-sitter shows the reference parser's lowered tree instead of the tree
// the rules see.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "syntax/SyntaxTree.h"
#include "syntax/oracle/TreeSitterOracle.h"

using namespace kestrivane::syntax;

namespace {

// Escapes line breaks and tabs as backslash sequences so a node's text stays on its output line;
// the limit counts source characters, so the escaped text can run longer. "a\tb" prints as a\tb.
std::string quote(std::string_view text, size_t limit) {
  std::string out;
  for (char c : text.substr(0, limit)) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  if (text.size() > limit) out += "...";
  return out;
}

// Prints each node indented two spaces per nesting level: visit prints at the current depth and
// then increments it, and visitPost undoes the increment.
class Printer : public SyntaxVisitor {
 public:
  explicit Printer(bool trivia) : trivia_(trivia) {}
  WalkAction visit(SyntaxNode node) override {
    const SyntaxTree& tree = node.tree();
    SourcePosition from = tree.position(node.start());
    SourcePosition to = tree.position(node.end());
    std::cout << std::string(depth_ * 2, ' ') << toText(node.kind()) << ' ' << from.line << ':'
              << from.column << '-' << to.line << ':' << to.column;
    if (!node.label().empty()) std::cout << " label=" << node.label();
    if (!node.name().empty()) std::cout << " name=" << node.name();
    if (!node.operatorText().empty()) std::cout << " op=" << node.operatorText();
    if (node.is(NodeKind::StringLiteral))
      std::cout << " content=\"" << quote(node.contentText(), 60) << '"';
    // --offsets adds the raw byte offsets both with and without the node's trivia.
    if (trivia_) {
      std::cout << " full=" << node.fullStart() << ".." << node.fullEnd()
                << " trimmed=" << node.start() << ".." << node.end();
    }
    std::cout << "  `" << quote(node.trimmedText(), 60) << "`\n";
    ++depth_;
    // Always descends, so the whole tree is printed.
    return WalkAction::visitChildren;
  }
  void visitPost(SyntaxNode) override { --depth_; }

 private:
  bool trivia_;
  size_t depth_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  bool trivia = false;
  bool treeSitter = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--offsets") {
      trivia = true;
    } else if (arg == "--tree-sitter") {
      treeSitter = true;
    } else {
      // Any argument that is not a flag is the file; when there are several, the last one wins.
      path = arg;
    }
  }
  if (path.empty()) {
    std::cerr << "usage: kestrivane-syntax-dump [--offsets] [--tree-sitter] FILE\n";
    return 64;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << path << '\n';
    return 1;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  // Without --tree-sitter the tree comes from SyntaxTree::parse, the tree the rules see.
  auto tree = treeSitter ? parseWithOracle(buffer.str()) : SyntaxTree::parse(buffer.str());
  Printer(trivia).walk(tree->root());
  std::cout << "nodes: " << tree->nodeCount() << ", damage: " << tree->damageCount()
            << (tree->hasSevereSyntaxIssues() ? " (severe)" : "")
            << ", memory: " << tree->memoryUsage() << " bytes for " << tree->source().size()
            << " bytes\n";
  return 0;
}
