/*
 * Runs tree-sitter's Swift grammar on one reusable parser per thread. threadParser builds that
 * parser lazily on the thread's first call and deletes it when the thread ends.
 * parseWithTreeSitter sets the time bound and parses through it. parseOnly blanks the text with
 * prepareParserInput, parses it and walks the whole tree only to count its nodes.
 */
#include "syntax/oracle/TreeSitterParser.h"

#include "syntax/oracle/ParserInput.h"
#include "syntax/oracle/TreeSitterOracle.h"

extern "C" const TSLanguage* tree_sitter_swift();

namespace kestrivane::syntax {

namespace {

struct ParserHolder {
  TSParser* parser = nullptr;
  ParserHolder() {
    parser = ts_parser_new();
    ts_parser_set_language(parser, tree_sitter_swift());
  }
  ~ParserHolder() { ts_parser_delete(parser); }
  ParserHolder(const ParserHolder&) = delete;
  ParserHolder& operator=(const ParserHolder&) = delete;
};

}  // namespace

TSParser* threadParser() {
  // Constructed on this thread's first call, so the language is set once per thread, and destroyed
  // at thread exit.
  thread_local ParserHolder holder;
  return holder.parser;
}

TSTree* parseWithTreeSitter(std::string_view text, uint64_t timeoutMicros) {
  TSParser* parser = threadParser();
  // Set on every call because the parser outlives the call: a bound left by an earlier caller
  // would otherwise apply.
  ts_parser_set_timeout_micros(parser, timeoutMicros);
  TSTree* tree =
      ts_parser_parse_string(parser, nullptr, text.data(), static_cast<uint32_t>(text.size()));
  // tree-sitter resumes an interrupted parse on the next call unless the parser is reset, so the
  // next text would otherwise continue this one.
  if (tree == nullptr) ts_parser_reset(parser);  // timed out: drop the half-done parse
  return tree;
}

size_t parseOnly(std::string_view source) {
  ParserInput blanked = prepareParserInput(source);
  TSTree* tree =
      parseWithTreeSitter(blanked.text.empty() ? source : blanked.text, kOracleTimeoutMicros);
  if (tree == nullptr) return 0;
  // Count the nodes so the work of reading the tree is comparable with a lowering.
  size_t count = 0;
  TSTreeCursor cursor = ts_tree_cursor_new(ts_tree_root_node(tree));
  // Preorder walk: go down first, else to the next sibling, else climb until a sibling exists;
  // failing to climb past the root ends it. A root with two leaves counts 3.
  for (;;) {
    ++count;
    if (ts_tree_cursor_goto_first_child(&cursor)) continue;
    while (!ts_tree_cursor_goto_next_sibling(&cursor)) {
      if (!ts_tree_cursor_goto_parent(&cursor)) {
        ts_tree_cursor_delete(&cursor);
        ts_tree_delete(tree);
        return count;
      }
    }
  }
}

}  // namespace kestrivane::syntax
