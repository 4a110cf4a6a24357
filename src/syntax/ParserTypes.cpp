#include <string_view>

#include "syntax/Parser.h"

namespace kestrivane::syntax::native {

// After `<` written against a name: whether a generic argument list follows, judged the
// way the language does: the list must read as types and be followed by a token that
// cannot continue a comparison.
bool Parser::genericArgumentsAhead() const {
  int depth = 0;
  for (uint32_t i = pos_; i < pos_ + 256; ++i) {
    const Token& t = tokenAt(i);
    switch (t.kind) {
      case TokenKind::Operator: {
        std::string_view op = textOf(t);
        for (size_t k = 0; k < op.size(); ++k) {
          char c = op[k];
          if (c == '<') {
            ++depth;
          } else if (c == '>') {
            if (--depth == 0) {
              // The rest of the token after the closing `>` is what follows the list:
              // `>?`, `>!` (an optional type), `>&` (a composition); `>>`, `>=` are not.
              if (k + 1 < op.size()) {
                std::string_view rest = op.substr(k + 1);
                return rest[0] == '?' || rest[0] == '!' || rest == "&";
              }
              const Token& next = tokenAt(i + 1);
              switch (next.kind) {
                case TokenKind::LParen:
                case TokenKind::RParen:
                case TokenKind::RBracket:
                case TokenKind::LBrace:
                case TokenKind::RBrace:
                case TokenKind::Period:
                case TokenKind::Comma:
                case TokenKind::Semicolon:
                case TokenKind::Colon:
                case TokenKind::EndOfFile:
                case TokenKind::LBracket:
                  return true;
                case TokenKind::Operator: {
                  std::string_view nextOp = textOf(next);
                  return nextOp == "==" || nextOp == "!=" || nextOp == "?" || nextOp == "!" ||
                         nextOp == "&";
                }
                default:
                  return next.has(kTokenNewlineBefore);
              }
            }
          } else if (c != '?' && c != '!' && c != '&' && c != '.' && c != '-') {
            return false;
          }
        }
        if (op.find_first_not_of("<>?!&.") != std::string_view::npos && op != "->") return false;
        break;
      }
      case TokenKind::Identifier:
        if (isStatementKeyword(t.keyword) && !t.has(kTokenBackticked)) return false;
        break;
      case TokenKind::Period:
      case TokenKind::Comma:
      case TokenKind::Colon:
      case TokenKind::LParen:
      case TokenKind::RParen:
      case TokenKind::LBracket:
      case TokenKind::RBracket:
      case TokenKind::At:
      case TokenKind::Integer:
        break;
      default:
        return false;
    }
  }
  return false;
}

// At `[`: whether the brackets hold a type used as a value (`[Item].self`, `[K: V]()`):
// only type tokens inside, and `.self`/`.Type` or a call right after.
bool Parser::typeCollectionAhead() const {
  int depth = 0;
  for (uint32_t i = pos_; i < pos_ + 64; ++i) {
    const Token& t = tokenAt(i);
    switch (t.kind) {
      case TokenKind::LBracket:
      case TokenKind::LParen:
        ++depth;
        break;
      case TokenKind::RBracket:
      case TokenKind::RParen:
        if (--depth == 0) {
          const Token& next = tokenAt(i + 1);
          if (next.kind == TokenKind::LParen) return !next.has(kTokenSpaceBefore);
          if (next.kind != TokenKind::Period) return false;
          std::string_view member = textOf(tokenAt(i + 2));
          return member == "self" || member == "Type";
        }
        break;
      case TokenKind::Identifier:
        // Names, and the effects of a function type: `[AnyHashable: () async throws -> Any]`.
        if (t.keyword != Keyword::None && t.keyword != Keyword::Any &&
            t.keyword != Keyword::CapitalSelf && t.keyword != Keyword::Some &&
            t.keyword != Keyword::Async && t.keyword != Keyword::Throws) {
          return false;
        }
        break;
      case TokenKind::Period:
      case TokenKind::Colon:
      case TokenKind::Comma:
      case TokenKind::At:  // `[String: @Sendable () -> Void]()`
        break;
      case TokenKind::Operator: {
        std::string_view op = textOf(t);
        if (op.find_first_not_of("<>?!&") != std::string_view::npos && op != "->") return false;
        break;
      }
      default:
        return false;
    }
  }
  return false;
}

// From `<` to the matching `>` (characters of operator tokens counted). Where the closing
// `>` is not the last character of its token (`>=`, `>>` closing one list only, `>?`), the
// token is split after it, the way the language's parser reads `Array<Set<Int>>?`.
void Parser::skipGenericArguments() {
  int depth = 0;
  while (!atEnd()) {
    const Token& t = cur();
    if (t.kind == TokenKind::Operator) {
      std::string_view op = textOf(t);
      if (op == "->") {
        bump();
        continue;
      }
      for (uint32_t k = 0; k < op.size(); ++k) {
        if (op[k] == '<') ++depth;
        if (op[k] != '>' || --depth > 0) continue;
        if (k + 1 < op.size() && splitOperator(pos_, k + 1)) {
          // `?` and `!` bound to the list stand alone, as the lexer has them after a name.
          char next = op[k + 1];
          if ((next == '?' || next == '!') && k + 2 < op.size()) splitOperator(pos_ + 1, 1);
        }
        break;
      }
      bump();
      if (depth <= 0) return;
      continue;
    }
    if (t.kind == TokenKind::LBrace || t.kind == TokenKind::RBrace ||
        t.kind == TokenKind::Semicolon) {
      b_->damage(pos_);
      return;
    }
    bump();
  }
}

// ---------------------------------------------------------------------------------------
// Types: one node of `kind` spanning the whole type.

void Parser::parseType(NodeKind kind) {
  auto mark = open(kind);
  skipType();
  close(mark);
}

void Parser::skipType() {
  DepthGuard guard(*this);
  if (tooDeep()) {
    b_->damage(pos_);
    return;
  }
  skipTypeAtom();
  for (;;) {
    if (at(TokenKind::Operator) && !cur().has(kTokenSpaceBefore) &&
        (atOperator("?") || atOperator("!") || atOperator("..."))) {
      bump();
      continue;
    }
    // `A.B` and `T.Type`; `T.self` and `T.init` are expressions around the type.
    if (at(TokenKind::Period) && isNameToken(peek()) && !isKeywordToken(peek(), Keyword::Self) &&
        !isKeywordToken(peek(), Keyword::Init)) {
      bump();
      bump();
      if (atOperator("<")) skipGenericArguments();
      continue;
    }
    if (atOperator("&")) {
      bump();
      skipTypeAtom();
      continue;
    }
    if (atKeyword(Keyword::Async) || atKeyword(Keyword::Throws) || atKeyword(Keyword::Rethrows)) {
      if (peek().kind == TokenKind::LBrace) break;
      bump();
      if (at(TokenKind::LParen) && !cur().has(kTokenSpaceBefore)) skipBalanced();
      continue;
    }
    if (atOperator("->")) {
      bump();
      skipTypeAtom();
      continue;
    }
    break;
  }
}

void Parser::skipTypeAtom() {
  // Attributes and specifiers in any order: `sending @escaping @Sendable () -> Void`.
  for (;;) {
    const Token& t = cur();
    if (t.kind == TokenKind::At) {
      bump();
      bool arguments = true;
      bool required = false;
      if (isNameToken(cur())) {
        arguments = typeAttributeTakesArguments(cur());
        required = textOf(cur()) == "isolated";
        bump();
        // A custom attribute's name is a type: `@Module.Wrapper<T>`.
        while (at(TokenKind::Period) && isNameToken(peek())) {
          bump();
          bump();
        }
        if (atOperator("<")) skipGenericArguments();
      }
      if (arguments && at(TokenKind::LParen) && !cur().has(kTokenSpaceBefore) &&
          typeAttributeArgumentsAhead(required)) {
        skipBalanced();
      }
      continue;
    }
    if (t.kind == TokenKind::Identifier && !t.has(kTokenBackticked) &&
        (t.keyword == Keyword::Some || t.keyword == Keyword::Any || t.keyword == Keyword::Inout ||
         t.keyword == Keyword::Borrowing || t.keyword == Keyword::Consuming ||
         t.keyword == Keyword::Sending || t.keyword == Keyword::Each ||
         t.keyword == Keyword::Repeat || t.keyword == Keyword::Isolated) &&
        (peek().kind == TokenKind::Identifier || peek().kind == TokenKind::LParen ||
         peek().kind == TokenKind::LBracket || peek().kind == TokenKind::At)) {
      bump();
      continue;
    }
    if (t.kind == TokenKind::Operator && textOf(t) == "~") {
      bump();
      continue;
    }
    break;
  }
  if (at(TokenKind::LParen) || at(TokenKind::LBracket)) {
    skipBalanced();
    return;
  }
  if (isNameToken(cur())) {
    bump();
    // In a type, `<` after a name always opens its generic arguments, spaced or not, on the
    // same line or the next: `Future <Void, Error>`, `Container\n    <A, B>`.
    if (atOperator("<")) skipGenericArguments();
    return;
  }
  b_->damage(pos_);
}

// Attributes of a type that never take arguments: the parentheses after `@escaping(` are the
// function type's parameters, as the language reads them.
bool Parser::typeAttributeTakesArguments(const Token& name) const {
  if (name.has(kTokenBackticked)) return true;
  std::string_view word = textOf(name);
  return word != "escaping" && word != "autoclosure" && word != "Sendable" && word != "noescape" &&
         word != "async" && word != "preconcurrency" && word != "retroactive" &&
         word != "unchecked" && word != "noDerivative" && word != "_local" && word != "_noMetadata";
}

// At `(` right after a type attribute's name: whether it holds the attribute's arguments.
// A custom attribute's parentheses followed by what follows a function type's parameters
// (`->`, effects, a closing bracket) are that function type's: `@MainActor (Int) -> Void`.
bool Parser::typeAttributeArgumentsAhead(bool required) const {
  if (required) return true;
  int depth = 0;
  uint32_t close = kNoNode;
  for (uint32_t i = pos_; i < pos_ + 256 && close == kNoNode; ++i) {
    TokenKind k = tokenAt(i).kind;
    if (k == TokenKind::EndOfFile) break;
    if (k == TokenKind::LParen || k == TokenKind::LBracket || k == TokenKind::LBrace) ++depth;
    if ((k == TokenKind::RParen || k == TokenKind::RBracket || k == TokenKind::RBrace) &&
        --depth == 0) {
      close = i;
    }
  }
  if (close == kNoNode) return true;
  const Token& next = tokenAt(close + 1);
  switch (next.kind) {
    case TokenKind::RParen:
    case TokenKind::RBracket:
    case TokenKind::RBrace:
      return false;
    case TokenKind::Operator: {
      std::string_view op = textOf(next);
      return op != "->" && op[0] != '>';
    }
    case TokenKind::Identifier:
      return next.has(kTokenBackticked) ||
             (next.keyword != Keyword::Throws && next.keyword != Keyword::Rethrows &&
              next.keyword != Keyword::Async && textOf(next) != "throw" &&
              textOf(next) != "reasync");
    default:
      return true;
  }
}

}  // namespace kestrivane::syntax::native
