#pragma once

#include <cstdint>
#include <string_view>

namespace kestrivane::syntax {

enum class TokenKind : uint8_t {
  EndOfFile,
  Identifier,        // also keywords (see Keyword) and backticked names
  DollarIdentifier,  // `$0`, `$name`
  Integer,
  Float,
  StringBegin,         // `"`, `"""`, `#"`, ... (opening delimiter)
  StringText,          // literal text between delimiters and interpolations, escapes included
  InterpolationBegin,  // `\(` or `\#(` inside a string; the matching `)` is an RParen
  StringEnd,           // closing delimiter
  Regex,               // `/.../` or `#/.../#`
  Operator,            // `+`, `==`, `?`, `!`, `=`, `->`, `&`, `<`, `...`, custom operators
  LParen,
  RParen,
  LBracket,
  RBracket,
  LBrace,
  RBrace,
  Comma,
  Colon,
  Semicolon,
  Period,     // a lone `.`
  At,         // `@`
  Pound,      // `#selector`, `#Preview`, `#available` (the word included)
  Backslash,  // key paths
  Unknown,    // a byte that starts no token
};

// Keywords and contextual keywords the parser tests for. Recognised by text, so a
// contextual one may still be used as a plain name; backticked names are never keywords.
enum class Keyword : uint8_t {
  None,
  Underscore,
  Let,
  Var,
  Func,
  Class,
  Struct,
  Enum,
  Protocol,
  Extension,
  Init,
  Deinit,
  Subscript,
  Typealias,
  Associatedtype,
  Import,
  Operator,
  Precedencegroup,
  Actor,
  Macro,
  Case,
  If,
  Else,
  Guard,
  For,
  In,
  While,
  Repeat,
  Switch,
  Default,
  Do,
  Catch,
  Return,
  Throw,
  Break,
  Continue,
  Fallthrough,
  Defer,
  Where,
  Try,
  Await,
  Self,
  CapitalSelf,
  Super,
  True,
  False,
  Nil,
  Is,
  As,
  Any,
  Some,
  Inout,
  Throws,
  Rethrows,
  Async,
  Get,
  Set,
  WillSet,
  DidSet,
  Each,
  Then,
  // Declaration modifiers
  Public,
  Private,
  Fileprivate,
  Internal,
  Package,
  Open,
  Static,
  Final,
  Override,
  Mutating,
  Nonmutating,
  Lazy,
  Weak,
  Unowned,
  Dynamic,
  Optional,
  Required,
  Convenience,
  Indirect,
  Prefix,
  Postfix,
  Infix,
  Nonisolated,
  Isolated,
  Consuming,
  Borrowing,
  Distributed,
  Sending,
};

enum TokenFlag : uint8_t {
  kTokenNewlineBefore = 1,  // a line break in the leading trivia (or the file's first token)
  kTokenSpaceBefore = 2,    // not bound to what precedes it (trivia, `(`, `,`, ... or start)
  kTokenSpaceAfter = 4,     // not bound to what follows it
  kTokenBackticked = 8,     // `` `name` ``
  kTokenUnterminated = 16,  // a string, comment-like or backtick token that runs out
};

// One token with its trivia: [fullStart, start) is leading trivia, [end, trailingEnd) is
// trailing trivia. Trailing trivia runs to the end of the line (blanks and comments);
// everything after it up to the next token is that token's leading trivia, except that a
// conditional-compilation directive line is nobody's trivia: the next token's fullStart
// lies after it.
struct Token {
  uint32_t fullStart;
  uint32_t start;
  uint32_t end;
  uint32_t trailingEnd;
  TokenKind kind;
  Keyword keyword;
  uint8_t flags;

  bool is(TokenKind k) const { return kind == k; }
  bool isKeyword(Keyword k) const { return keyword == k; }
  bool has(TokenFlag flag) const { return (flags & flag) != 0; }
};

Keyword keywordOf(std::string_view text);
std::string_view toText(TokenKind kind);

}  // namespace kestrivane::syntax
