#pragma once

#include <string_view>
#include <vector>

#include "syntax/Token.h"

namespace kestrivane::syntax {

// Splits Swift source into tokens with their trivia. Never fails: any byte that starts no
// token becomes an Unknown token. The tokens end with one EndOfFile token whose leading
// trivia is the rest of the file, so that the concatenation of every token's
// [fullStart, trailingEnd) is the file, apart from directive lines (see Token).
//
// Conditional-compilation directive lines (`#if`, `#elseif`, `#else`, `#endif` opening a
// line) and comments are trivia: the code of every branch reads as if written in sequence.
std::vector<Token> lex(std::string_view source);

// The same into an existing vector (cleared first), to reuse its storage.
void lex(std::string_view source, std::vector<Token>& out);

}  // namespace kestrivane::syntax
