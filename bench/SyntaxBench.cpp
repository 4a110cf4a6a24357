// Times tree-sitter alone (parseOnly) against parse + lowering + a full walk over the .swift
// files of a directory, single-threaded, and reports tree memory against file size. Also
// times the native front end: lexing alone, and lexing + parsing + building the tree.
// Usage: SyntaxBench [DIR] [REPETITIONS]   (defaults: bench/corpus, 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "syntax/Lexer.h"
#include "syntax/NativeParser.h"
#include "syntax/SyntaxTree.h"
#include "syntax/oracle/TreeSitterOracle.h"

using namespace kestrivane::syntax;
namespace fs = std::filesystem;

namespace {

class CountingWalker : public SyntaxVisitor {
 public:
  size_t count = 0;
  WalkAction visit(SyntaxNode node) override {
    count += node.start() & 1;  // touch the node so the walk is not optimised away
    return WalkAction::visitChildren;
  }
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::path("bench/corpus");
  int repetitions = argc > 2 ? std::max(1, std::stoi(argv[2])) : 5;
  std::vector<std::string> files;
  size_t totalBytes = 0;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(dir, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && it->path().extension() == ".swift") {
      std::ifstream in(it->path(), std::ios::binary);
      std::stringstream buffer;
      buffer << in.rdbuf();
      files.push_back(buffer.str());
      totalBytes += files.back().size();
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "no .swift files under %s (run bench/corpus.py)\n", dir.string().c_str());
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  std::vector<double> parseTimes;
  std::vector<double> lowerTimes;
  std::vector<double> lexTimes;
  std::vector<double> nativeTimes;
  size_t nativeNodes = 0;
  size_t nativeAddedBytes = 0;
  std::vector<Token> tokens;
  size_t treeBytes = 0;   // with each tree's copy of the text
  size_t addedBytes = 0;  // what the trees hold on top of the text
  size_t nodes = 0;
  size_t sink = 0;
  for (int r = 0; r < repetitions; ++r) {
    auto t0 = Clock::now();
    for (const std::string& file : files) sink += parseOnly(file);
    auto t1 = Clock::now();
    treeBytes = 0;
    addedBytes = 0;
    nodes = 0;
    for (const std::string& file : files) {
      auto tree = parseWithOracle(file);
      CountingWalker walker;
      walker.walk(tree->root());
      sink += walker.count;
      treeBytes += tree->memoryUsage();
      addedBytes += tree->memoryUsageWithoutText();
      nodes += tree->nodeCount();
    }
    auto t2 = Clock::now();
    for (const std::string& file : files) {
      lex(file, tokens);
      sink += tokens.size();
    }
    auto t3 = Clock::now();
    nativeNodes = 0;
    nativeAddedBytes = 0;
    for (const std::string& file : files) {
      auto tree = parseNative(file);
      sink += tree->nodeCount();
      nativeNodes += tree->nodeCount();
      nativeAddedBytes += tree->memoryUsageWithoutText();
    }
    auto t4 = Clock::now();
    parseTimes.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    lowerTimes.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    lexTimes.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    nativeTimes.push_back(std::chrono::duration<double, std::milli>(t4 - t3).count());
  }
  double parseMs = median(parseTimes);
  double lowerMs = median(lowerTimes);
  std::printf("files: %zu, bytes: %zu, repetitions: %d (checksum %zu)\n", files.size(), totalBytes,
              repetitions, sink % 10);
  std::printf("tree-sitter parse only:        %10.1f ms (median)\n", parseMs);
  std::printf("parse + lowering + full walk:  %10.1f ms (median)\n", lowerMs);
  std::printf("overhead: %+.1f%% (limit +25%%)\n", (lowerMs / parseMs - 1.0) * 100.0);
  double lexMs = median(lexTimes);
  double nativeMs = median(nativeTimes);
  auto mbps = [&](double ms) { return static_cast<double>(totalBytes) / 1e6 / (ms / 1e3); };
  std::printf("tree-sitter parse only:        %10.1f MB/s\n", mbps(parseMs));
  std::printf("native lexing:                 %10.1f ms = %.1f MB/s\n", lexMs, mbps(lexMs));
  std::printf("native lex + parse + tree:     %10.1f ms = %.1f MB/s = %.1fx tree-sitter's parse\n",
              nativeMs, mbps(nativeMs), parseMs / nativeMs);
  std::printf("native nodes: %zu; tree memory without the text: %zu bytes = %.2fx the file bytes\n",
              nativeNodes, nativeAddedBytes,
              static_cast<double>(nativeAddedBytes) / static_cast<double>(totalBytes));
  std::printf("nodes: %zu (%.2f file bytes a node)\n", nodes,
              static_cast<double>(totalBytes) / static_cast<double>(nodes));
  std::printf("tree memory with its text:     %10zu bytes = %.2fx the file bytes\n", treeBytes,
              static_cast<double>(treeBytes) / static_cast<double>(totalBytes));
  std::printf("tree memory without the text:  %10zu bytes = %.2fx the file bytes (limit 3x)\n",
              addedBytes, static_cast<double>(addedBytes) / static_cast<double>(totalBytes));
  return 0;
}
