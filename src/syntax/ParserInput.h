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

// tree-sitter-swift recovers badly from `#if` / `#elseif` / `#else` / `#endif` lines, so the
// parser gets a copy of the text with those lines replaced by spaces: same length, same
// offsets, and the code of every branch reads as if written in sequence. Directive words
// inside strings and comments are left alone.
struct BlankedSource {
  std::vector<DirectiveLine> lines;
  std::string text;  // empty when there is no directive: parse the original then
};

BlankedSource blankDirectives(std::string_view source);

}  // namespace kestrivane::syntax
