// Times the native front end against tree-sitter's bare parse over the .swift files of a
// directory, one thread, files in memory: lexing alone, lexing + parsing + building the tree,
// and, for reference, the oracle (tree-sitter's parse + lowering into our tree + a full walk).
// Also reports the memory of the product's tree against the size of the files.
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

// The native passes are short (tens of milliseconds on the real-code corpus), so each is
// repeated and averaged, to span a window as long as tree-sitter's and be as little swayed by
// a busy moment on a shared machine.
constexpr int kNativePasses = 10;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct TreeSizes {
  size_t nodes = 0;
  size_t withText = 0;     // each tree with its own copy of the text
  size_t withoutText = 0;  // what the trees hold on top of the text

  void add(const SyntaxTree& tree) {
    nodes += tree.nodeCount();
    withText += tree.memoryUsage();
    withoutText += tree.memoryUsageWithoutText();
  }
};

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
  auto millis = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  };
  std::vector<double> parseTimes;
  std::vector<double> lexTimes;
  std::vector<double> nativeTimes;
  std::vector<double> oracleTimes;
  std::vector<Token> tokens;
  TreeSizes native;
  TreeSizes oracle;
  size_t sink = 0;
  for (int r = 0; r < repetitions; ++r) {
    auto t0 = Clock::now();
    for (const std::string& file : files) sink += parseOnly(file);
    auto t1 = Clock::now();
    for (int pass = 0; pass < kNativePasses; ++pass) {
      for (const std::string& file : files) {
        lex(file, tokens);
        sink += tokens.size();
      }
    }
    auto t2 = Clock::now();
    for (int pass = 0; pass < kNativePasses; ++pass) {
      native = {};
      for (const std::string& file : files) {
        auto tree = parseNative(file);
        native.add(*tree);
      }
    }
    auto t3 = Clock::now();
    oracle = {};
    for (const std::string& file : files) {
      auto tree = parseWithOracle(file);
      CountingWalker walker;
      walker.walk(tree->root());
      sink += walker.count;
      oracle.add(*tree);
    }
    auto t4 = Clock::now();
    parseTimes.push_back(millis(t0, t1));
    lexTimes.push_back(millis(t1, t2) / kNativePasses);
    nativeTimes.push_back(millis(t2, t3) / kNativePasses);
    oracleTimes.push_back(millis(t3, t4));
  }
  double parseMs = median(parseTimes);
  double lexMs = median(lexTimes);
  double nativeMs = median(nativeTimes);
  double oracleMs = median(oracleTimes);
  auto mbps = [&](double ms) { return static_cast<double>(totalBytes) / 1e6 / (ms / 1e3); };
  auto perFileByte = [&](size_t bytes) {
    return static_cast<double>(bytes) / static_cast<double>(totalBytes);
  };
  std::printf("files: %zu, bytes: %zu, repetitions: %d (checksum %zu)\n", files.size(), totalBytes,
              repetitions, sink % 10);
  std::printf("tree-sitter parse only:        %10.1f ms = %6.1f MB/s\n", parseMs, mbps(parseMs));
  std::printf("native lexing:                 %10.1f ms = %6.1f MB/s\n", lexMs, mbps(lexMs));
  std::printf("native lex + parse + tree:     %10.1f ms = %6.1f MB/s = %.1fx tree-sitter's parse\n",
              nativeMs, mbps(nativeMs), parseMs / nativeMs);
  std::printf("oracle parse + lowering + walk:%10.1f ms = %6.1f MB/s\n", oracleMs, mbps(oracleMs));
  std::printf(
      "native tree: %zu nodes (%.2f file bytes a node), memory with its text %.2fx, "
      "without the text %.2fx the file bytes\n",
      native.nodes, 1.0 / perFileByte(native.nodes), perFileByte(native.withText),
      perFileByte(native.withoutText));
  std::printf(
      "oracle tree: %zu nodes (%.2f file bytes a node), memory with its text %.2fx, "
      "without the text %.2fx the file bytes\n",
      oracle.nodes, 1.0 / perFileByte(oracle.nodes), perFileByte(oracle.withText),
      perFileByte(oracle.withoutText));
  return 0;
}
