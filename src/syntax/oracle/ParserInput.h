#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrivane::syntax {

// A conditional-compilation directive line: [start, end) covers its text, end sits on the
// line break (or the end of the file).
struct DirectiveLine {
  uint32_t start;
  uint32_t end;
};

// The text handed to tree-sitter. tree-sitter-swift recovers badly from `#if` / `#elseif` /
// `#else` / `#endif` lines, and a block comment at the start of a line can hide the line
// break that ends the statement before it. So the parser gets a copy in which directive
// lines and comments are replaced by spaces (line breaks kept): same length, same offsets,
// and the code of every branch reads as if written in sequence. Directive words inside
// strings and comments are left alone. Trivia is still read from the original text.
struct ParserInput {
  std::vector<DirectiveLine> lines;
  std::string text;  // empty when nothing was blanked: parse the original then
};

ParserInput prepareParserInput(std::string_view source);

}  // namespace kestrivane::syntax
