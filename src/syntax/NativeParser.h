#pragma once

#include <memory>
#include <string>

#include "syntax/SyntaxTree.h"

namespace kestrivane::syntax {

// Parses Swift source with the hand-written lexer and recursive-descent parser into the
// packed SyntaxTree; SyntaxTree::parse calls it. Never fails and never times out: every loop
// consumes a token, and nesting deeper than kMaxNestingDepth becomes one unexpected region.
// `source` must be shorter than 4 GiB (offsets are 32-bit; SyntaxTree::parse checks).
std::unique_ptr<SyntaxTree> parseNative(std::string source);

inline constexpr int kMaxNestingDepth = 256;

}  // namespace kestrivane::syntax
