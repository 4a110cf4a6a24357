/*
 * Parses statements into nodes. Each parser opens a node with open(kind), consumes tokens with
 * bump or accept, and ends it with close(mark). The kind is either passed in, as parseIf and
 * parseSwitch take it, or supplied by the caller's own Statement node. When a required word is
 * missing (`else`, `in`, `while`, `{`), the parser records damage at pos_ and carries on instead
 * of stopping. Loops that call parseItem or parseExpr compare pos_ before and after, so input that
 * nothing consumes is bumped or reported rather than looped on.
 */
#include <string_view>

#include "syntax/Parser.h"

namespace kestrivane::syntax::native {

// ---------------------------------------------------------------------------------------
// Statements

bool Parser::parseStatement() {
  const Token& t = cur();
  // Returns false without consuming anything, so the caller can try another reading. A backticked
  // word is a name, never a keyword.
  if (t.kind != TokenKind::Identifier || t.has(kTokenBackticked)) return false;
  // `label: for ...`
  if (t.keyword == Keyword::None && peek().kind == TokenKind::Colon) {
    Keyword next = peek(2).keyword;
    if (next == Keyword::For || next == Keyword::While || next == Keyword::Repeat ||
        next == Keyword::If || next == Keyword::Switch || next == Keyword::Do) {
      // The label is a token of the statement.
      auto mark = open(NodeKind::Statement);
      // Consumes the label and its colon inside the Statement node.
      bump();
      bump();
      switch (next) {
        case Keyword::For:
          parseFor();
          break;
        case Keyword::While:
          parseWhile();
          break;
        case Keyword::Repeat:
          parseRepeat();
          break;
        // The `if` is read here instead of by parseIf, which would open a second node inside this
        // Statement. An `else if` still goes through parseIf.
        case Keyword::If:
          bump();
          parseConditions();
          parseBracedStatements();
          if (atKeyword(Keyword::Else)) {
            bump();
            if (atKeyword(Keyword::If)) {
              parseIf(NodeKind::Statement);
            } else {
              parseBracedStatements();
            }
          }
          break;
        case Keyword::Switch:
          parseSwitch(NodeKind::Statement);
          break;
        // Only Do reaches this case, since the check above admits just six keywords.
        default:
          parseDo();
          break;
      }
      close(mark);
      return true;
    }
  }
  switch (t.keyword) {
    // If and Switch open their own node from the kind they are given. For, While, Repeat, Do and
    // Defer are wrapped here instead.
    case Keyword::If:
      parseIf(NodeKind::Statement);
      return true;
    case Keyword::Guard:
      parseGuard();
      return true;
    case Keyword::For: {
      auto mark = open(NodeKind::Statement);
      parseFor();
      close(mark);
      return true;
    }
    case Keyword::While: {
      auto mark = open(NodeKind::Statement);
      parseWhile();
      close(mark);
      return true;
    }
    case Keyword::Repeat:
      if (peek().kind != TokenKind::LBrace) return false;  // `repeat each` packs
      {
        auto mark = open(NodeKind::Statement);
        parseRepeat();
        close(mark);
      }
      return true;
    case Keyword::Switch:
      parseSwitch(NodeKind::Statement);
      return true;
    case Keyword::Do: {
      auto mark = open(NodeKind::Statement);
      parseDo();
      close(mark);
      return true;
    }
    case Keyword::Defer: {
      auto mark = open(NodeKind::Statement);
      bump();
      parseBracedStatements();
      close(mark);
      return true;
    }
    case Keyword::Return:
    case Keyword::Throw: {
      auto mark = open(NodeKind::Statement);
      // `throw` becomes a leaf of its own, while `return` stays a plain token of the statement.
      if (t.keyword == Keyword::Throw) {
        leaf(NodeKind::Other);
      } else {
        bump();
      }
      // The operand is optional. It is parsed only when the next token sits on the same line and
      // is not `}`, `;` or a case label. In `return` followed by `x` on a new line, `x` is a
      // separate statement.
      if (!atEnd() && !cur().has(kTokenNewlineBefore) && !at(TokenKind::RBrace) &&
          !at(TokenKind::Semicolon) && !atKeyword(Keyword::Case) && !atKeyword(Keyword::Default)) {
        parseExpr();
      }
      close(mark);
      return true;
    }
    case Keyword::Break:
    case Keyword::Continue: {
      auto mark = open(NodeKind::Statement);
      bump();
      // The target label must be a plain name on the same line.
      if (at(TokenKind::Identifier) && !cur().has(kTokenNewlineBefore) &&
          cur().keyword == Keyword::None) {
        bump();
      }
      close(mark);
      return true;
    }
    case Keyword::Fallthrough:
      leaf(NodeKind::Statement);
      return true;
    default:
      return false;
  }
}

// `if conditions { } else if ... else { }`; the node is a Statement or an IfExpr.
void Parser::parseIf(NodeKind kind) {
  auto mark = open(kind);
  bump();  // if
  parseConditions();
  parseBracedStatements();
  if (atKeyword(Keyword::Else)) {
    bump();
    if (atKeyword(Keyword::If)) {
      // DepthGuard bounds recursion on long `else if` chains. Past the limit, skipNested consumes
      // the rest instead of recursing.
      DepthGuard guard(*this);
      if (tooDeep()) {
        skipNested();
      } else {
        parseIf(kind);
      }
    } else {
      parseBracedStatements();
    }
  }
  close(mark);
}

// `let a = b, c > 1, case .x = y, #available(...)`: the bound names are tokens.
void Parser::parseConditions() {
  ExprContext ctx;
  // Without this, the `{` in `if x {` would be read as a trailing closure of `x` instead of the
  // body.
  ctx.noTrailingClosure = true;
  for (;;) {
    if (atKeyword(Keyword::Let) || atKeyword(Keyword::Var)) {
      bump();
      if (at(TokenKind::LParen)) {
        // A tuple pattern is skipped as one balanced group.
        skipBalanced();  // `let (a, b) = pair`
      } else if (isNameToken(cur()) || atKeyword(Keyword::Underscore)) {
        bump();
      }
      if (at(TokenKind::Colon)) {
        auto annotation = open(NodeKind::TypeAnnotation);
        bump();
        parseType(NodeKind::Other);
        close(annotation);
      }
      if (atOperator("=")) {
        bump();
        parseExpr(ctx);
      }
    } else if (atKeyword(Keyword::Case)) {
      bump();
      // The copy keeps noTrailingClosure and also reads the expression as a pattern.
      ExprContext patternCtx = ctx;
      patternCtx.pattern = true;
      parseExpr(patternCtx);
      if (at(TokenKind::Colon)) {
        bump();
        skipType();
      }
      if (atOperator("=")) {
        bump();
        parseExpr(ctx);
      }
    } else {
      parseExpr(ctx);
    }
    // Conditions are comma-separated, and the first token that is not a comma ends the list.
    if (!accept(TokenKind::Comma)) break;
  }
}

void Parser::parseGuard() {
  auto mark = open(NodeKind::Statement);
  bump();  // guard
  parseConditions();
  if (atKeyword(Keyword::Else)) {
    bump();
  } else {
    // A missing `else` is recorded, but the body is still parsed.
    b_->damage(pos_);
  }
  parseBracedStatements();
  close(mark);
}

void Parser::parseFor() {
  bump();  // for
  // `try` is accepted only before `await`, matching the order of these two checks.
  if (atKeyword(Keyword::Try)) bump();
  if (atKeyword(Keyword::Await)) bump();
  if (atKeyword(Keyword::Case)) {
    bump();
    ExprContext patternCtx;
    patternCtx.pattern = true;
    patternCtx.noTrailingClosure = true;
    parseExpr(patternCtx);
  } else {
    if (atKeyword(Keyword::Let) || atKeyword(Keyword::Var)) bump();
    parseBindingPattern();
  }
  if (at(TokenKind::Colon)) {
    auto annotation = open(NodeKind::TypeAnnotation);
    bump();
    parseType(NodeKind::Other);
    close(annotation);
  }
  if (atKeyword(Keyword::In)) {
    bump();
  } else {
    // A missing `in` is recorded, and the sequence is still parsed from here.
    b_->damage(pos_);
  }
  ExprContext ctx;
  ctx.noTrailingClosure = true;
  parseExpr(ctx);
  if (atKeyword(Keyword::Where)) {
    auto clause = open(NodeKind::Other);
    bump();
    parseExpr(ctx);
    close(clause);
  }
  parseBracedStatements();
}

void Parser::parseWhile() {
  bump();  // while
  parseConditions();
  parseBracedStatements();
}

void Parser::parseRepeat() {
  bump();  // repeat
  parseBracedStatements();
  if (atKeyword(Keyword::While)) {
    bump();
    parseExpr();
  } else {
    b_->damage(pos_);
  }
}

void Parser::parseSwitch(NodeKind kind) {
  auto mark = open(kind);
  bump();  // switch
  ExprContext subject;
  subject.noTrailingClosure = true;
  parseExpr(subject);
  // Without `{`, the node closes at once with damage and no cases.
  if (!accept(TokenKind::LBrace)) {
    b_->damage(pos_);
    close(mark);
    return;
  }
  while (!atEnd() && !at(TokenKind::RBrace)) {
    // before lets the loop detect a case that consumed nothing.
    uint32_t before = pos_;
    auto caseMark = open(NodeKind::Other);
    while (at(TokenKind::At)) parseAttribute();  // @unknown
    if (atKeyword(Keyword::Case)) {
      bump();
      ExprContext patternCtx;
      patternCtx.pattern = true;
      patternCtx.noTrailingClosure = true;
      for (;;) {
        parseExpr(patternCtx);
        if (atKeyword(Keyword::Where)) {
          bump();
          // The `where` guard is an ordinary expression, read with the subject's context rather
          // than as a pattern.
          parseExpr(subject);
        }
        if (!accept(TokenKind::Comma)) break;
      }
    } else if (atKeyword(Keyword::Default)) {
      bump();
    } else {
      // Statements before a label: damage, kept together as one unexpected region.
      b_->damage(pos_);
      auto region = open(NodeKind::UnexpectedText);
      while (!atEnd() && !at(TokenKind::RBrace) && !atKeyword(Keyword::Case) &&
             !atKeyword(Keyword::Default) && !at(TokenKind::At)) {
        uint32_t itemStart = pos_;
        parseItem();
        // Forces progress when parseItem consumed nothing.
        if (pos_ == itemStart) bump();
      }
      close(region);
      close(caseMark);
      // If nothing at all was consumed this round, the token is reported as unexpected.
      if (pos_ == before) unexpectedToken();
      continue;
    }
    expect(TokenKind::Colon);
    auto list = open(NodeKind::CodeBlockItemList);
    // A case body ends at `}`, the next `case` or `default`, or `@unknown default`. That last form
    // is why peek(2) is checked after `@`.
    while (!atEnd() && !at(TokenKind::RBrace) && !atKeyword(Keyword::Case) &&
           !atKeyword(Keyword::Default) &&
           !(at(TokenKind::At) && isKeywordToken(peek(2), Keyword::Default))) {
      // Stray semicolons are skipped.
      if (accept(TokenKind::Semicolon)) continue;
      uint32_t itemStart = pos_;
      parseItem();
      if (pos_ == itemStart) unexpectedToken();
    }
    close(list);
    close(caseMark);
    if (pos_ == before) unexpectedToken();
  }
  expect(TokenKind::RBrace);
  close(mark);
}

void Parser::parseDo() {
  bump();  // do
  if (atKeyword(Keyword::Throws)) {
    bump();
    // A typed `throws(E)` is skipped as a balanced group.
    if (at(TokenKind::LParen)) skipBalanced();
  }
  parseBracedStatements();
  while (atKeyword(Keyword::Catch)) parseCatchClause();
}

void Parser::parseCatchClause() {
  auto mark = open(NodeKind::Other);
  bump();  // catch
  ExprContext patternCtx;
  patternCtx.pattern = true;
  patternCtx.noTrailingClosure = true;
  // Reads comma-separated patterns until `{`.
  while (!at(TokenKind::LBrace) && !atEnd() && !at(TokenKind::RBrace)) {
    uint32_t before = pos_;
    parseExpr(patternCtx);
    if (atKeyword(Keyword::Where)) {
      bump();
      parseExpr(patternCtx);
    }
    // Stops only when a pass neither consumed tokens nor found a comma. Consumed tokens without a
    // comma keep the loop going.
    if (!accept(TokenKind::Comma) && pos_ == before) break;
  }
  parseBracedStatements();
  close(mark);
}

}  // namespace kestrivane::syntax::native
