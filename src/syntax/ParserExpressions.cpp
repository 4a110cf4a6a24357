/*
 * Parses expressions into the same tree builder, flat rather than by precedence: parseExpr
 * alternates operands from parseUnary with operators from parseBinaryOperator and, if there was an
 * operator, wraps them afterwards in a SequenceExpr. parseUnary peels off prefixes such as try,
 * await and prefix operators, parsePostfix adds member access, calls, subscripts and unwraps, and
 * parsePrimary reads one operand. Postfix forms and sequences are built after their first node
 * already exists by wrapping from a saved node index (`b_->wrap(first, ...)`). An ExprContext
 * passes the pattern, binding and no-trailing-closure flags down, which change how `let`, `_`, `=`
 * and `{` are read. Look-ahead helpers such as closureSignatureAhead scan only a bounded number of
 * tokens.
 */
#include <string_view>

#include "syntax/Parser.h"

namespace kestrivane::syntax::native {

// ---------------------------------------------------------------------------------------
// Expressions

// Operands and operators as written, kept flat: a SequenceExpr when there is an operator.
void Parser::parseExpr(ExprContext ctx) {
  // The node index where the first operand will begin; the sequence nodes are wrapped from here.
  uint32_t first = b_->size();
  uint32_t startToken = pos_;
  parseUnary(ctx);
  // No operand means no node; the caller sees that nothing was consumed.
  if (pos_ == startToken) return;
  bool sequence = false;
  for (;;) {
    OperatorParse parsed = parseBinaryOperator(ctx);
    if (parsed == OperatorParse::none) break;
    sequence = true;
    // The cast's type, already parsed by parseBinaryOperator, is the operand, so no unary follows.
    if (parsed == OperatorParse::cast) continue;  // the type was the operand
    uint32_t before = pos_;
    parseUnary(ctx);
    if (pos_ == before) {
      b_->damage(pos_);  // an operator with no operand after it
      break;
    }
  }
  if (!sequence) return;
  // The second wrap puts SequenceExpr in front of the ExprList, moving the list one index later,
  // hence `list.node + 1` when closing it.
  auto list = b_->wrap(first, NodeKind::ExprList);
  auto seq = b_->wrap(first, NodeKind::SequenceExpr);
  b_->close(TreeBuilder::Mark{list.node + 1, 0}, pos_);
  b_->close(seq, pos_);
}

// One operator of a sequence (with the type after a cast); false when none follows.
Parser::OperatorParse Parser::parseBinaryOperator(ExprContext ctx) {
  const Token& t = cur();
  if (t.kind == TokenKind::Operator) {
    std::string_view op = textOf(t);
    bool spaceBefore = t.has(kTokenSpaceBefore);
    bool spaceAfter = t.has(kTokenSpaceAfter);
    // A ternary `?` needs a space before it, unlike optional chaining in `a?.b`. The node holds `?
    // middle :`, and returning binary makes the else branch the next operand.
    if (op == "?" && spaceBefore) {
      auto ternary = open(NodeKind::TernaryOperator);
      bump();
      parseExpr(ctx);
      expect(TokenKind::Colon);
      close(ternary);
      return OperatorParse::binary;
    }
    // `->` ends an expression, as in a closure signature or a function type.
    if (op == "->") return OperatorParse::none;
    // `case .x = value`: the pattern ends at `=`.
    if (op == "=" && ctx.pattern) return OperatorParse::none;
    // Prefix (bound only on the right) and postfix operators end the sequence here.
    if (spaceBefore != spaceAfter) return OperatorParse::none;
    if (op == "=") {
      leaf(NodeKind::AssignmentOperator);
    } else {
      leaf(NodeKind::BinaryOperator);
    }
    return OperatorParse::binary;
  }
  if (t.kind == TokenKind::Identifier && !t.has(kTokenBackticked) &&
      (t.keyword == Keyword::Is || t.keyword == Keyword::As)) {
    auto cast = open(NodeKind::CastOperator);
    bump();
    // The `?` or `!` of `as?` and `as!` must touch `as`.
    if (t.keyword == Keyword::As && at(TokenKind::Operator) && !cur().has(kTokenSpaceBefore) &&
        (atOperator("?") || atOperator("!"))) {
      bump();
    }
    close(cast);
    // The type comes right after the cast node as its own TypeExpr.
    parseType(NodeKind::TypeExpr);
    return OperatorParse::cast;
  }
  return OperatorParse::none;
}

// Every nested expression passes here (and every nested statement through parseItem), so
// the depth guards of these two bound the recursion.
void Parser::parseUnary(ExprContext ctx) {
  DepthGuard guard(*this);
  if (tooDeep()) {
    skipNested();
    return;
  }
  const Token& t = cur();
  // `try?` and `try!` need the mark to touch `try`.
  if (isKeywordToken(t, Keyword::Try)) {
    auto mark = open(NodeKind::TryExpr);
    bump();
    if (at(TokenKind::Operator) && !cur().has(kTokenSpaceBefore) &&
        (atOperator("?") || atOperator("!"))) {
      bump();
    }
    parseUnary(ctx);
    close(mark);
    return;
  }
  if (isKeywordToken(t, Keyword::Await)) {
    auto mark = open(NodeKind::AwaitExpr);
    bump();
    parseUnary(ctx);
    close(mark);
    return;
  }
  if (t.kind == TokenKind::Identifier && !t.has(kTokenBackticked) && t.keyword != Keyword::Try &&
      isContextualPrefix(t)) {
    // `copy x`, `consume x`, `each T`, `repeat (each T).self`
    auto mark = open(NodeKind::OtherExpr);
    bump();
    parseUnary(ctx);
    close(mark);
    return;
  }
  // A prefix operator touches its operand: `-x`, `!flag`.
  if (t.kind == TokenKind::Operator && !t.has(kTokenSpaceAfter)) {
    std::string_view op = textOf(t);
    // `?`, `=` and `->` never act as prefixes.
    if (op != "?" && op != "=" && op != "->") {
      auto mark = open(NodeKind::PrefixOperatorExpr);
      b_->setAux(mark.node, t.start, t.end);
      bump();
      parseUnary(ctx);
      close(mark);
      return;
    }
  }
  parsePostfix(ctx);
}

void Parser::parsePostfix(ExprContext ctx) {
  // Each suffix wraps everything from first, so `a.b(c)!` becomes ForceUnwrap around CallExpr
  // around MemberAccess.
  uint32_t first = b_->size();
  uint32_t startToken = pos_;
  parsePrimary(ctx);
  if (pos_ == startToken) return;
  for (;;) {
    const Token& t = cur();
    switch (t.kind) {
      case TokenKind::Period: {
        auto member = b_->wrap(first, NodeKind::MemberAccess);
        bump();
        // Integers are allowed as members for tuple elements: `.0`.
        if (isNameToken(cur()) || at(TokenKind::Integer)) {
          leaf(NodeKind::DeclRef);
        } else {
          b_->damage(pos_);
        }
        b_->close(member, pos_);
        // Generic arguments after a member (`.map<T>`) extend the existing node instead of adding
        // one.
        if (atOperator("<") && !cur().has(kTokenSpaceBefore) && genericArgumentsAhead()) {
          skipGenericArguments();
          b_->extend(first, pos_);
        }
        continue;
      }
      case TokenKind::LParen:
      case TokenKind::LBracket: {
        // A `(` or `[` on a new line starts a new statement rather than a call.
        if (t.has(kTokenNewlineBefore)) return;
        bool subscript = t.kind == TokenKind::LBracket;
        auto call = b_->wrap(first, subscript ? NodeKind::SubscriptCall : NodeKind::CallExpr);
        parseArgumentList(subscript ? TokenKind::RBracket : TokenKind::RParen, ctx);
        // Only calls take trailing closures after their arguments; subscripts do not.
        if (!subscript) parseTrailingClosures(ctx);
        b_->close(call, pos_);
        continue;
      }
      case TokenKind::LBrace: {
        // A `{` directly after an operand is a trailing-closure call, `f { }`, when allowed.
        if (!trailingClosureAllowed(ctx)) return;
        auto call = b_->wrap(first, NodeKind::CallExpr);
        parseTrailingClosures(ctx);
        b_->close(call, pos_);
        continue;
      }
      case TokenKind::Operator: {
        // An operator with a space before it is binary, so the postfix chain ends.
        if (t.has(kTokenSpaceBefore)) return;
        std::string_view op = textOf(t);
        if (op == "?") {
          auto mark = b_->wrap(first, NodeKind::OptionalChaining);
          bump();
          b_->close(mark, pos_);
          continue;
        }
        if (op == "!") {
          auto mark = b_->wrap(first, NodeKind::ForceUnwrap);
          bump();
          b_->close(mark, pos_);
          continue;
        }
        // Other postfix operators have a space after them or are followed by `.`.
        if (t.has(kTokenSpaceAfter) || peek().kind == TokenKind::Period) {
          auto mark = b_->wrap(first, NodeKind::PostfixOperatorExpr);
          b_->setAux(mark.node, t.start, t.end);
          bump();
          b_->close(mark, pos_);
          continue;
        }
        // An operator touching both sides, as in `a+b`, is left for parseBinaryOperator.
        return;
      }
      default:
        return;
    }
  }
}

bool Parser::trailingClosureAllowed(ExprContext ctx) const {
  if (!at(TokenKind::LBrace)) return false;
  if (ctx.noTrailingClosure) {
    // `if list.contains { $0 > 1 } { ... }`: a closure followed by a brace on the same line
    // is a trailing closure even in a condition. Looked for within a short distance.
    int depth = 0;
    // Depth starts at 0 and the `{` at pos_ raises it to 1; the scan covers at most 128 tokens and
    // returns true only when another `{` follows the matching `}` on the same line.
    for (uint32_t i = pos_; i < pos_ + 128; ++i) {
      const Token& t = tokenAt(i);
      if (t.kind == TokenKind::EndOfFile) return false;
      if (t.kind == TokenKind::LBrace) ++depth;
      if (t.kind == TokenKind::RBrace && --depth == 0) {
        const Token& next = tokenAt(i + 1);
        return next.kind == TokenKind::LBrace && !next.has(kTokenNewlineBefore);
      }
    }
    return false;
  }
  // `var x = y { didSet { } }`: observers, not a closure.
  const Token& next = peek();
  // A brace opening willSet/didSet belongs to the variable, not to a call.
  if (isKeywordToken(next, Keyword::WillSet) || isKeywordToken(next, Keyword::DidSet)) {
    return false;
  }
  return true;
}

// `{ ... }` and then `label: { ... }` closures after a call.
void Parser::parseTrailingClosures(ExprContext ctx) {
  if (!trailingClosureAllowed(ctx)) return;
  parseClosure();
  // The group node is opened only at the first labelled closure, so calls with one closure have
  // none.
  TreeBuilder::Mark group{kNoNode, 0};
  for (;;) {
    // A label is a name or `_`, then `:`, then `{`; the two bumps below consume the label and the
    // colon.
    bool labelled = (isNameToken(cur()) || atKeyword(Keyword::Underscore)) &&
                    peek().kind == TokenKind::Colon && peek(2).kind == TokenKind::LBrace;
    if (!labelled) break;
    if (group.node == kNoNode) group = open(NodeKind::AdditionalTrailingClosures);
    auto closure = open(NodeKind::AdditionalTrailingClosure);
    b_->setFlag(closure.node, kFlagHasLabel);
    b_->setAux(closure.node, cur().start, cur().end);
    bump();
    bump();
    parseClosure();
    close(closure);
  }
  if (group.node != kNoNode) close(group);
}

void Parser::parseArgumentList(TokenKind closer, ExprContext outer) {
  // Only pattern and binding are copied, so the noTrailingClosure flag of a condition does not
  // reach inside the parentheses.
  ExprContext inner;
  inner.pattern = outer.pattern;
  inner.binding = outer.binding;
  auto list = open(NodeKind::ArgumentList);
  bump();  // ( or [
  // Also stops at `}` and at the other kind of closer (`]` in a call, `)` in a subscript), so a
  // mismatch does not consume the enclosing list.
  while (!atEnd() && !at(closer) && !at(TokenKind::RBrace) &&
         !(closer == TokenKind::RParen ? at(TokenKind::RBracket) : at(TokenKind::RParen))) {
    uint32_t before = pos_;
    auto arg = open(NodeKind::Argument);
    if (atArgumentLabel()) {
      b_->setFlag(arg.node, kFlagHasLabel);
      b_->setAux(arg.node, cur().start, cur().end);
      bump();
      bump();
    }
    // A label with no value after it, as in `f(_:with:)`.
    bool labelOnly = at(TokenKind::Comma) || at(closer) || atArgumentLabel();
    if (!labelOnly) parseExpr(inner);
    close(arg);
    if (!accept(TokenKind::Comma)) {
      // Nothing consumed and no comma: the loop ends rather than spinning.
      if (pos_ == before) break;
      // `f(_:with:)` names a function: its labels follow one another without commas.
      if (!at(closer) && !(labelOnly && atArgumentLabel())) b_->damage(pos_);
    }
  }
  expect(closer);
  close(list);
}

void Parser::parsePrimary(ExprContext ctx) {
  const Token& t = cur();
  switch (t.kind) {
    case TokenKind::Identifier: {
      // A backticked word is always a reference, even when its text is a keyword.
      if (t.has(kTokenBackticked)) {
        leaf(NodeKind::DeclRef);
        return;
      }
      switch (t.keyword) {
        case Keyword::True:
        case Keyword::False:
          leaf(NodeKind::BooleanLiteral);
          return;
        case Keyword::Nil:
          leaf(NodeKind::NilLiteral);
          return;
        case Keyword::Super:
          leaf(NodeKind::OtherExpr);
          return;
        case Keyword::If:
          parseIf(NodeKind::IfExpr);
          return;
        case Keyword::Switch:
          parseSwitch(NodeKind::SwitchExpr);
          return;
        case Keyword::Underscore:
          // `_` is a wildcard only in a pattern.
          leaf(ctx.pattern ? NodeKind::WildcardPattern : NodeKind::DeclRef);
          return;
        case Keyword::Let:
        case Keyword::Var:
          // In a pattern, `let x` binds a plain name. A name followed by `(`, `.` or a touching
          // `?` goes through parseExpr with binding set, as do `let .some(x)` and `let (a, b)`.
          if (ctx.pattern) {
            auto mark = open(NodeKind::OtherPattern);
            bump();
            bool optional = peek().kind == TokenKind::Operator && !peek().has(kTokenSpaceBefore) &&
                            textOf(peek()) == "?";
            if (isNameToken(cur()) && peek().kind != TokenKind::LParen &&
                peek().kind != TokenKind::Period && !optional) {
              b_->leaf(NodeKind::IdentifierPattern, pos_);
              b_->setAux(b_->size() - 1, cur().start, cur().end);
              bump();
            } else {
              ExprContext bound = ctx;
              bound.binding = true;
              parseExpr(bound);
            }
            close(mark);
            return;
          }
          // Outside a pattern nothing is consumed, which the callers see as no progress.
          return;  // a declaration keyword cannot start an expression
        case Keyword::Is:
          if (ctx.pattern) {  // `case is T:`
            auto mark = open(NodeKind::OtherPattern);
            bump();
            parseType(NodeKind::TypeExpr);
            close(mark);
            return;
          }
          break;
        case Keyword::Some:
        case Keyword::Any:
          // `some P` and `any P` read as a type only when a word on the same line follows that is
          // not `as`, `is` or a statement keyword.
          if (peek().kind == TokenKind::Identifier && !peek().has(kTokenNewlineBefore) &&
              peek().keyword != Keyword::As && peek().keyword != Keyword::Is &&
              !isStatementKeyword(peek().keyword)) {
            parseType(NodeKind::TypeExpr);
            return;
          }
          break;
        default:
          // A statement keyword other than `default` ends the expression unconsumed.
          if (isStatementKeyword(t.keyword) && t.keyword != Keyword::Default) return;
          break;
      }
      // In a binding context, a name whose keyword is Keyword::None and that is not followed by
      // `(` or `.` becomes an IdentifierPattern.
      if (ctx.binding && t.keyword == Keyword::None && peek().kind != TokenKind::LParen &&
          peek().kind != TokenKind::Period) {
        b_->leaf(NodeKind::IdentifierPattern, pos_);
        b_->setAux(b_->size() - 1, t.start, t.end);
        bump();
        return;
      }
      leaf(NodeKind::DeclRef);
      if (atOperator("<") && !cur().has(kTokenSpaceBefore) && genericArgumentsAhead()) {
        // `Array<Int>()`: the name with its arguments is a type.
        uint32_t node = b_->size() - 1;
        b_->setKind(node, NodeKind::TypeExpr);
        skipGenericArguments();
        b_->extend(node, pos_);
      }
      return;
    }
    case TokenKind::DollarIdentifier:
      leaf(NodeKind::DeclRef);
      return;
    case TokenKind::Integer:
      leaf(NodeKind::IntegerLiteral);
      return;
    case TokenKind::Float:
      leaf(NodeKind::FloatLiteral);
      return;
    case TokenKind::StringBegin:
      parseString();
      return;
    case TokenKind::Regex:
      leaf(NodeKind::OtherExpr);
      return;
    case TokenKind::LParen:
      parseTuple(ctx);
      return;
    case TokenKind::LBracket:
      if (typeCollectionAhead()) {
        parseType(NodeKind::TypeExpr);  // `[Item].self`, `[String: Int]()`
      } else {
        parseCollection();
      }
      return;
    case TokenKind::LBrace:
      parseClosure();
      return;
    case TokenKind::Period: {
      // An implicit member with no base: `.red`, `.init`.
      auto member = open(NodeKind::MemberAccess);
      bump();
      if (isNameToken(cur()) || at(TokenKind::Integer)) {
        leaf(NodeKind::DeclRef);
      } else {
        b_->damage(pos_);
      }
      close(member);
      return;
    }
    case TokenKind::Backslash:
      parseKeyPath();
      return;
    case TokenKind::Pound:
      parseMacro(ctx);
      return;
    case TokenKind::Operator:
      // An operator used as a value: `reduce(0, +)`, `characters[...]` (the unbounded range).
      if (peek().kind == TokenKind::RParen || peek().kind == TokenKind::Comma ||
          peek().kind == TokenKind::RBracket) {
        leaf(NodeKind::DeclRef);
      }
      return;
    case TokenKind::At: {
      // An attributed closure or type: `@MainActor in`, `@Sendable () -> Void`.
      parseType(NodeKind::TypeExpr);
      return;
    }
    default:
      return;
  }
}

void Parser::parseTuple(ExprContext outer) {
  ExprContext inner;
  inner.pattern = outer.pattern;
  inner.binding = outer.binding;
  auto tuple = open(NodeKind::TupleExpr);
  bump();  // (
  while (!atEnd() && !at(TokenKind::RParen) && !at(TokenKind::RBrace) && !at(TokenKind::RBracket)) {
    uint32_t before = pos_;
    auto element = open(NodeKind::LabeledElement);
    // A label: `a: 1` or `_: x`.
    if (atLabel() || (atKeyword(Keyword::Underscore) && peek().kind == TokenKind::Colon)) {
      b_->setFlag(element.node, kFlagHasLabel);
      b_->setAux(element.node, cur().start, cur().end);
      bump();
      bump();
    }
    parseExpr(inner);
    close(element);
    if (!accept(TokenKind::Comma)) {
      if (pos_ == before) break;
      // Without a comma, anything but `)` is damage; the loop ends only when nothing was consumed.
      if (!at(TokenKind::RParen)) b_->damage(pos_);
    }
  }
  expect(TokenKind::RParen);
  close(tuple);
}

// `[a, b]` (ArrayExpr of LabeledElement) or `[k: v]` / `[:]` (DictionaryExpr, flat).
void Parser::parseCollection() {
  auto mark = open(NodeKind::ArrayExpr);
  bump();  // [
  // `[:]` is the empty dictionary.
  if (at(TokenKind::Colon) && peek().kind == TokenKind::RBracket) {
    b_->setKind(mark.node, NodeKind::DictionaryExpr);
    bump();
    bump();
    close(mark);
    return;
  }
  bool dictionary = false;
  bool firstElement = true;
  while (!atEnd() && !at(TokenKind::RBracket) && !at(TokenKind::RBrace) && !at(TokenKind::RParen)) {
    uint32_t before = pos_;
    uint32_t elementStart = b_->size();
    parseExpr();
    // Only the first element decides: a `:` after it makes the whole literal a dictionary. Keys
    // and values then stay flat as alternating siblings, with no element node.
    if (firstElement && at(TokenKind::Colon)) dictionary = true;
    firstElement = false;
    if (dictionary) {
      if (accept(TokenKind::Colon)) parseExpr();
    } else if (pos_ != before) {
      // Array elements are wrapped after parsing, from the node index saved before them.
      auto element = b_->wrap(elementStart, NodeKind::LabeledElement);
      b_->close(element, pos_);
    }
    if (!accept(TokenKind::Comma)) {
      if (pos_ == before) break;
      if (!at(TokenKind::RBracket)) b_->damage(pos_);
    }
  }
  if (dictionary) b_->setKind(mark.node, NodeKind::DictionaryExpr);
  expect(TokenKind::RBracket);
  close(mark);
}

void Parser::parseClosure() {
  auto closure = open(NodeKind::ClosureExpr);
  bump();  // {
  // The signature, when present, runs up to `in`; the rest is statements.
  if (closureSignatureAhead()) parseClosureSignature();
  parseStatementList();
  expect(TokenKind::RBrace);
  close(closure);
}

// Whether the tokens after `{` up to an `in` form a closure signature.
bool Parser::closureSignatureAhead() const {
  int depth = 0;
  // Scans at most 512 tokens. Example `{ a, b in`: the names and the comma pass, and `in` at depth
  // 0 gives true. In `{ x + 1 }` the `+` at depth 0 gives false.
  for (uint32_t i = pos_; i < pos_ + 512; ++i) {
    const Token& t = tokenAt(i);
    switch (t.kind) {
      case TokenKind::EndOfFile:
      case TokenKind::LBrace:
      case TokenKind::RBrace:
      case TokenKind::Semicolon:
      case TokenKind::StringBegin:
        return false;
      case TokenKind::LParen:
      case TokenKind::LBracket:
        ++depth;
        break;
      case TokenKind::RParen:
      case TokenKind::RBracket:
        // A closer with no opener means the scan has left the closure's first line of tokens.
        if (--depth < 0) return false;
        break;
      case TokenKind::Identifier:
        if (depth == 0 && isKeywordToken(t, Keyword::In)) return true;
        if (depth == 0 && isStatementKeyword(t.keyword) && !t.has(kTokenBackticked)) {
          return false;
        }
        break;
      case TokenKind::Operator: {
        if (depth > 0) break;
        std::string_view op = textOf(t);
        // Only operators that can appear in a signature at depth 0 are allowed: arrows, optionals,
        // generics, `&` compositions and variadics.
        if (op != "->" && op != "?" && op != "!" && op != "<" && op != ">" && op != "&" &&
            op != "...") {
          return false;
        }
        break;
      }
      default:
        break;
    }
  }
  return false;
}

// `[weak self] (a: Int, b) async throws -> R in`
void Parser::parseClosureSignature() {
  auto signature = open(NodeKind::ClosureSignature);
  while (at(TokenKind::At)) parseAttribute();
  if (at(TokenKind::LBracket)) {
    auto captures = open(NodeKind::Other);
    // A capture list such as `[weak self]` is skipped whole.
    skipBalanced();
    close(captures);
  }
  if (at(TokenKind::LParen)) {
    bump();
    while (!atEnd() && !at(TokenKind::RParen) && !atKeyword(Keyword::In)) {
      uint32_t before = pos_;
      auto param = open(NodeKind::Parameter);
      // A parameter's tokens run to `,`, `)` or `in`, with bracketed groups skipped whole.
      while (!atEnd() && !at(TokenKind::Comma) && !at(TokenKind::RParen) &&
             !atKeyword(Keyword::In)) {
        if (at(TokenKind::LParen) || at(TokenKind::LBracket)) {
          skipBalanced();
        } else if (atOperator("<") && !cur().has(kTokenSpaceBefore)) {
          skipGenericArguments();  // `Result<A, B>`: its comma separates no parameters
        } else {
          bump();
        }
      }
      close(param);
      if (!accept(TokenKind::Comma) && pos_ == before) break;
    }
    expect(TokenKind::RParen);
  } else {
    // Shorthand names without parentheses: `a, b in`.
    while (isNameToken(cur()) && !atKeyword(Keyword::In) && !atKeyword(Keyword::Async) &&
           !atKeyword(Keyword::Throws)) {
      leaf(NodeKind::Parameter);
      if (!accept(TokenKind::Comma)) break;
    }
  }
  while (atKeyword(Keyword::Async) || atKeyword(Keyword::Throws) || atKeyword(Keyword::Rethrows)) {
    bump();
    if (at(TokenKind::LParen) && !cur().has(kTokenSpaceBefore)) skipBalanced();
  }
  if (atOperator("->")) {
    bump();
    parseType(NodeKind::Other);
  }
  while (!atEnd() && !atKeyword(Keyword::In) && !at(TokenKind::RBrace)) bump();
  // `in` is lexed as an identifier, so that is the kind expected.
  expect(TokenKind::Identifier);  // in
  close(signature);
}

void Parser::parseString() {
  auto literal = open(NodeKind::StringLiteral);
  const Token& open = cur();
  std::string_view delimiter = textOf(open);
  uint32_t hashes = 0;
  while (hashes < delimiter.size() && delimiter[hashes] == '#') ++hashes;
  if (delimiter.size() - hashes >= 3) b_->setFlag(literal.node, kFlagMultilineString);
  if (hashes > 0) b_->setFlag(literal.node, kFlagRawString);
  // The aux range runs from the end of the opening delimiter to the start of the closing one.
  uint32_t contentStart = open.end;
  uint32_t contentEnd = open.end;
  bump();
  for (;;) {
    const Token& t = cur();
    if (t.kind == TokenKind::StringText) {
      b_->rawLeaf(NodeKind::StringSegment, t.start, t.end);
      contentEnd = t.end;
      bump();
    } else if (t.kind == TokenKind::InterpolationBegin) {
      auto interpolation = this->open(NodeKind::Interpolation);
      bump();
      while (!atEnd() && !at(TokenKind::RParen)) {
        uint32_t before = pos_;
        // An interpolation may carry labels: `\(x, format: f)`.
        if (atLabel()) {
          bump();
          bump();
        }
        parseExpr();
        if (!accept(TokenKind::Comma) && pos_ == before) break;
      }
      expect(TokenKind::RParen);
      close(interpolation);
      // After an interpolation, the content reaches the end of its `)`.
      contentEnd = tokens_[pos_ - 1].end;
    } else if (t.kind == TokenKind::StringEnd) {
      contentEnd = t.start;
      bump();
      break;
    } else {
      // Any other token means the literal was never closed.
      b_->damage(pos_);  // not closed
      break;
    }
  }
  b_->setAux(literal.node, contentStart, contentEnd);
  close(literal);
}

// `\Type.path`, `\.path?.more[0]`: one node.
void Parser::parseKeyPath() {
  auto mark = open(NodeKind::KeyPathExpr);
  bump();  // backslash
  // A root type must touch the backslash: `\Type.path`.
  if (isNameToken(cur()) && !cur().has(kTokenSpaceBefore)) {
    bump();
    if (atOperator("<") && genericArgumentsAhead()) skipGenericArguments();
  }
  for (;;) {
    // A token with a space before it ends the path, unless it is a period.
    if (cur().has(kTokenSpaceBefore) && !at(TokenKind::Period)) break;
    // A period on a new line is not part of the path.
    if (at(TokenKind::Period) && !cur().has(kTokenNewlineBefore)) {
      bump();
      if (isNameToken(cur()) || at(TokenKind::Integer)) bump();
    } else if (at(TokenKind::Operator) && (atOperator("?") || atOperator("!"))) {
      bump();
    } else if (at(TokenKind::LBracket) && !cur().has(kTokenSpaceBefore)) {
      skipBalanced();
    } else {
      break;
    }
  }
  close(mark);
}

// `#selector(f)`, `#Preview("x") { }`, `#expect(a == b)`, `#file`, `#available(...)`.
// `@available(iOS 17, *) #Preview { }`: attributes, then a freestanding macro.
bool Parser::attributedMacroAhead() const {
  uint32_t i = pos_;
  // Accepts only `@name` or `@name(...)` before the `#`; dotted or generic attributes make it
  // false.
  while (tokenAt(i).kind == TokenKind::At) {
    ++i;
    if (!isNameToken(tokenAt(i))) return false;
    ++i;
    if (tokenAt(i).kind == TokenKind::LParen && !tokenAt(i).has(kTokenSpaceBefore)) {
      int depth = 0;
      do {
        TokenKind k = tokenAt(i).kind;
        if (k == TokenKind::EndOfFile) return false;
        if (k == TokenKind::LParen) ++depth;
        if (k == TokenKind::RParen) --depth;
        ++i;
      } while (depth > 0);
    }
  }
  return tokenAt(i).kind == TokenKind::Pound;
}

void Parser::parseMacro(ExprContext ctx, bool attributed) {
  if (attributed) {
    auto macro = open(NodeKind::MacroExpansion);
    while (at(TokenKind::At)) parseAttribute();
    if (!at(TokenKind::Pound)) {  // the attributes took more than the look-ahead saw: `@a({)#`
      b_->damage(pos_);
      close(macro);
      return;
    }
    const Token& t = cur();
    // The macro name's span leaves out the leading `#`.
    b_->setAux(macro.node, t.start + 1, t.end);
    bump();
    // Arguments count only when they start on the same line.
    if (at(TokenKind::LParen) && !cur().has(kTokenNewlineBefore)) {
      parseArgumentList(TokenKind::RParen);
    }
    parseTrailingClosures(ctx);
    close(macro);
    return;
  }
  const Token& t = cur();
  // The name is the token's text without its `#`.
  std::string_view name = textOf(t).substr(1);
  if (name.empty()) {  // a `#` that names nothing: a region of its own, as it is an operand
    b_->damage(pos_);
    leaf(NodeKind::UnexpectedText);
    return;
  }
  // Availability conditions become an Other node with their arguments skipped.
  if (name == "available" || name == "unavailable") {
    auto mark = open(NodeKind::Other);
    bump();
    if (at(TokenKind::LParen)) skipBalanced();
    close(mark);
    return;
  }
  auto macro = open(NodeKind::MacroExpansion);
  b_->setAux(macro.node, t.start + 1, t.end);
  bump();
  // Literal forms keep their arguments as skipped tokens.
  if (name == "colorLiteral" || name == "imageLiteral" || name == "fileLiteral") {
    if (at(TokenKind::LParen)) skipBalanced();
    close(macro);
    return;
  }
  if (name == "selector" || name == "keyPath") {
    if (at(TokenKind::LParen)) {
      bump();
      // An optional `getter:` or `setter:` label comes before the single expression.
      if (isNameToken(cur()) && peek().kind == TokenKind::Colon) {  // `getter:`, `setter:`
        bump();
        bump();
      }
      parseExpr();
      expect(TokenKind::RParen);
    }
    close(macro);
    return;
  }
  // Generic arguments must touch the name: `#m<T>(...)`.
  if (atOperator("<") && !cur().has(kTokenSpaceBefore) && genericArgumentsAhead()) {
    skipGenericArguments();
  }
  if (at(TokenKind::LParen) && !cur().has(kTokenNewlineBefore)) {
    parseArgumentList(TokenKind::RParen);
  }
  parseTrailingClosures(ctx);
  close(macro);
}

}  // namespace kestrivane::syntax::native
