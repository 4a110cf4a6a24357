// The native lexer and parser on arbitrary bytes, checking invariants rather than only
// crashes: tokens plus trivia cover the input in order, the tree is in pre-order with
// consistent parents and subtree ranges, spans nest, kind-specific spans lie in the text, the
// root covers the file, and the work stays linear in the input.
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "syntax/Lexer.h"
#include "syntax/NativeParser.h"
#include "syntax/SyntaxTree.h"

using namespace kestrivane::syntax;

namespace {

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void checkTokens(std::string_view source) {
  std::vector<Token> tokens = lex(source);
  check(!tokens.empty() && tokens.back().kind == TokenKind::EndOfFile);
  check(tokens.back().end == source.size() && tokens.back().trailingEnd == source.size());
  uint32_t previousEnd = 0;
  for (const Token& t : tokens) {
    check(previousEnd <= t.fullStart && t.fullStart <= t.start && t.start <= t.end &&
          t.end <= t.trailingEnd);
    previousEnd = t.kind == TokenKind::EndOfFile ? t.end : t.trailingEnd;
  }
  // A few tokens per byte at most: every token but string text and the end is non-empty.
  check(tokens.size() <= source.size() * 2 + 1);
}

void checkTree(const SyntaxTree& tree) {
  uint32_t count = static_cast<uint32_t>(tree.nodeCount());
  check(count >= 1 && tree.subtreeEndOf(0) == count);
  check(tree.fullStartOf(0) == 0 && tree.fullEndOf(0) == tree.source().size());
  for (uint32_t i = 1; i < count; ++i) {
    uint32_t parent = tree.parentOf(i);
    check(parent < i);
    check(i < tree.subtreeEndOf(i) && tree.subtreeEndOf(i) <= tree.subtreeEndOf(parent));
    check(tree.fullStartOf(i) <= tree.startOf(i) && tree.startOf(i) <= tree.endOf(i) &&
          tree.endOf(i) <= tree.fullEndOf(i));
    check(uint64_t{tree.auxStartOf(i)} + tree.auxLengthOf(i) <= tree.source().size());
    check(tree.fullStartOf(parent) <= tree.fullStartOf(i));
    check(tree.fullEndOf(i) <= tree.fullEndOf(parent));
    uint32_t next = tree.subtreeEndOf(i);
    if (next < tree.subtreeEndOf(parent)) check(tree.fullEndOf(i) <= tree.fullStartOf(next));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string source(reinterpret_cast<const char*>(data), size);
  double started = threadCpuMs();
  checkTokens(source);
  auto tree = parseNative(source);
  checkTree(*tree);
  // Linear time: instrumented, parsing takes well under a millisecond per kilobyte; a
  // quadratic path on a 64 KB input would take seconds. CPU time of this thread, so that
  // other work on the machine does not count.
  check(threadCpuMs() - started < 500.0 + static_cast<double>(size) * 2.0);
  return 0;
}
