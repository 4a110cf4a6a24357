// Reference programs for the benchmark: the same files as a kestrivane run, one thread,
//   FloorBench parse DIR    tree-sitter's bare parse, the parser the product used to build on
//   FloorBench native DIR   the product's (native) parse into our tree + one full walk, no rules
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "syntax/SyntaxTree.h"
#include "syntax/oracle/TreeSitterOracle.h"

namespace {

std::vector<std::filesystem::path> swiftFiles(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().extension() == ".swift") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

class CountingVisitor : public kestrivane::syntax::SyntaxVisitor {
 public:
  kestrivane::syntax::WalkAction visit(kestrivane::syntax::SyntaxNode) override {
    ++visited;
    return kestrivane::syntax::WalkAction::visitChildren;
  }
  size_t visited = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode != "parse" && mode != "native") {
    std::cerr << "usage: FloorBench parse|native DIR\n";
    return 64;
  }
  size_t nodes = 0;
  size_t bytes = 0;
  size_t treeBytes = 0;
  for (const auto& path : swiftFiles(argv[2])) {
    std::string source = readWhole(path);
    bytes += source.size();
    if (mode == "parse") {
      nodes += kestrivane::syntax::parseOnly(source);
    } else {
      auto tree = kestrivane::syntax::SyntaxTree::parse(std::move(source));
      CountingVisitor visitor;
      visitor.walk(tree->root());
      nodes += visitor.visited;
      treeBytes = std::max(treeBytes, tree->memoryUsage());
    }
  }
  std::printf("%s: %zu bytes, %zu nodes, largest tree %zu bytes\n", mode.c_str(), bytes, nodes,
              treeBytes);
  return 0;
}
