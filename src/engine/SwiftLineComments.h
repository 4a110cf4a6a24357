#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrivane {

// One "//" comment of Swift source: its line (1-based; LF, CR and CR LF each end a line, as
// in finding locations) and its text after the slashes, up to the end of the line.
struct SwiftLineComment {
  int64_t line;
  std::string_view text;
  bool operator==(const SwiftLineComment&) const = default;
};

// The line comments of a Swift source text, in order. Slashes inside string literals (plain,
// multi-line and raw, with interpolations) and inside block comments (which nest) are not
// comments. Never fails: an unterminated literal or comment runs to the end of the text.
std::vector<SwiftLineComment> swiftLineComments(std::string_view source);

}  // namespace kestrivane
