#pragma once

#include <memory>
#include <string>

#include "syntax/SyntaxTree.h"

namespace kestrivane::syntax {

// Parses Swift source with the hand-written lexer and recursive-descent parser into the
// same kind of tree SyntaxTree::parse builds. Never fails and never times out: every loop
// consumes a token, and nesting deeper than kMaxNestingDepth becomes one unexpected region.
std::unique_ptr<SyntaxTree> parseNative(std::string source);

inline constexpr int kMaxNestingDepth = 256;

}  // namespace kestrivane::syntax
