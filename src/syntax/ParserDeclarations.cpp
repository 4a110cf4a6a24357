/*
 * Parses declarations and lists of items into a tree, driving a builder (`b_`) through paired
 * `open`/`close` marks and recording errors with `damage`. `parseItems` loops over items;
 * `parseItem` uses the look-ahead `declarationKeywordAt` to choose between `parseDeclaration`, a
 * statement, an attributed macro or an expression. `parseDeclaration` first consumes exactly the
 * attributes and modifiers the look-ahead walked over, then branches on the introducing keyword.
 * Generic parameters, where clauses and many types are skipped as token runs rather than built
 * into detailed nodes. Loops over lists compare the position before and after each turn, so a
 * token that nothing accepts cannot stall them.
 */
#include <string_view>

#include "syntax/Parser.h"

namespace kestrivane::syntax::native {

// ---------------------------------------------------------------------------------------
// Items: declarations, statements and expressions in lists

void Parser::parseItems(bool inBraces) {
  // Inside braces the loop returns at `}` without consuming it, leaving it for the caller's
  // `expect`.
  while (!atEnd()) {
    if (at(TokenKind::RBrace)) {
      if (inBraces) return;
      unexpectedToken();  // a stray closing brace at the top level
      continue;
    }
    // Empty statements (`;`) are consumed and leave no node.
    if (accept(TokenKind::Semicolon)) continue;
    // If parseItem consumed nothing, the token is reported here so the next turn does not see the
    // same token again.
    uint32_t before = pos_;
    parseItem();
    if (pos_ == before) unexpectedToken();  // every turn makes progress
  }
}

void Parser::parseItem() {
  // The guard counts this nesting level for the length of the call; once too deep, the rest of the
  // nested region is skipped instead of recursing further.
  DepthGuard guard(*this);
  if (tooDeep()) {
    skipNested();
    return;
  }
  // This only looks ahead: nothing is consumed until parseDeclaration walks the attributes and
  // modifiers up to this index.
  uint32_t keyword = declarationKeywordAt(pos_);
  if (keyword != kNoNode) {
    parseDeclaration(keyword);
    return;
  }
  if (parseStatement()) return;
  // Attributes followed by `#`, such as `@available(...) #Preview`, fail the declaration
  // look-ahead and are handled as a freestanding macro.
  if (at(TokenKind::At) && attributedMacroAhead()) {
    parseMacro(ExprContext{}, /*attributed=*/true);
    return;
  }
  // A closing `)` or `]` cannot start an expression, so it is reported here rather than passed to
  // parseExpr, which would not consume it.
  if (at(TokenKind::RParen) || at(TokenKind::RBracket)) {
    unexpectedToken();
    return;
  }
  parseExpr();
}

void Parser::parseStatementList() {
  // The list node covers only the items; the surrounding braces belong to the caller's node.
  auto list = open(NodeKind::CodeBlockItemList);
  parseItems(/*inBraces=*/true);
  close(list);
}

void Parser::parseBracedStatements() {
  if (!accept(TokenKind::LBrace)) {
    // A missing `{` consumes nothing and opens no list; only the damage at the current token is
    // recorded.
    b_->damage(pos_);
    return;
  }
  parseStatementList();
  expect(TokenKind::RBrace);
}

void Parser::parseCodeBlock() {
  auto block = open(NodeKind::CodeBlock);
  parseBracedStatements();
  close(block);
}

// Whether a declaration starts at token i (after attributes and modifiers): the index of its
// introducing keyword, or kNoNode.
uint32_t Parser::declarationKeywordAt(uint32_t i) const {
  // Walks attributes, then modifiers, then the keyword. Example `@objc private(set) var x`:
  // `@objc` moves i by 2, `private(set)` is a modifier with a detail so i moves by 4, and the
  // index of `var` is returned.
  for (;;) {
    const Token& t = tokenAt(i);
    if (t.kind == TokenKind::At) {
      // `@name`, `@name.name`, `@name<T>`, `@name(...)`
      uint32_t j = i + 1;
      // An `@` with no name after it is not an attribute, so no declaration starts here.
      if (!isNameToken(tokenAt(j))) return kNoNode;
      ++j;
      while (tokenAt(j).kind == TokenKind::Period && isNameToken(tokenAt(j + 1))) j += 2;
      // A custom attribute's name is a type: `@Validation<String, String>`.
      if (tokenAt(j).kind == TokenKind::Operator && textOf(tokenAt(j)) == "<") {
        // On success j is the token just after the closing `>`.
        j = genericArgumentsEnd(j);
        if (j == kNoNode) return kNoNode;
      }
      // Arguments must touch the name: in `@attr (x)` the parenthesis is left for what follows.
      if (tokenAt(j).kind == TokenKind::LParen && !tokenAt(j).has(kTokenSpaceBefore)) {
        // Depth starts at 0 and the first `(` raises it to 1; only parentheses are counted, and
        // reaching end of file means no declaration.
        int depth = 0;
        for (;; ++j) {
          TokenKind k = tokenAt(j).kind;
          if (k == TokenKind::EndOfFile) return kNoNode;
          if (k == TokenKind::LParen) ++depth;
          if (k == TokenKind::RParen && --depth == 0) break;
        }
        ++j;
      }
      i = j;
      continue;
    }
    // A backticked word is always a name, never a keyword or modifier.
    if (t.kind != TokenKind::Identifier || t.has(kTokenBackticked)) return kNoNode;
    const Token& next = tokenAt(i + 1);
    switch (t.keyword) {
      case Keyword::Let:
      case Keyword::Var:
      case Keyword::Func:
      case Keyword::Init:
      case Keyword::Deinit:
      case Keyword::Subscript:
      case Keyword::Typealias:
      case Keyword::Associatedtype:
      case Keyword::Import:
      case Keyword::Struct:
      case Keyword::Enum:
      case Keyword::Protocol:
      case Keyword::Extension:
      case Keyword::Precedencegroup:
        // `init` starts a declaration only before `(` or an operator (`init?`, `init<T>`);
        // otherwise it is an ordinary use such as `.init`.
        if (t.keyword == Keyword::Init && next.kind != TokenKind::LParen &&
            next.kind != TokenKind::Operator) {
          return kNoNode;
        }
        // `deinit` counts only when its `{` follows directly.
        if (t.keyword == Keyword::Deinit && next.kind != TokenKind::LBrace) return kNoNode;
        return i;
      case Keyword::Case:
        // An enum case: only outside switches, which read their own `case` labels.
        return i;
      case Keyword::Class:
      case Keyword::Actor:
      case Keyword::Macro:
      case Keyword::Operator:
        // `class Foo` or `actor Foo`: the next word is a plain name that neither is a modifier nor
        // begins a declaration. In `class func f` it begins one, so `class` goes on to the
        // modifier check below.
        if (next.kind == TokenKind::Identifier && !isModifierKeyword(next.keyword) &&
            declarationKeywordAt(i + 1) == kNoNode) {
          return i;
        }
        // `operator +` declares an operator whose name is an operator token.
        if (t.keyword == Keyword::Operator && next.kind == TokenKind::Operator) return i;
        if (t.keyword != Keyword::Class) return kNoNode;
        break;
      default:
        break;
    }
    if (!isModifierKeyword(t.keyword)) return kNoNode;
    // A modifier: `private(set)`, `nonisolated(unsafe)`, `unowned(safe)` carry a detail.
    uint32_t j = i + 1;
    // Only a single word in parentheses counts as a modifier's detail.
    if (next.kind == TokenKind::LParen && tokenAt(i + 2).kind == TokenKind::Identifier &&
        tokenAt(i + 3).kind == TokenKind::RParen) {
      j = i + 4;
    }
    const Token& after = tokenAt(j);
    // A modifier must be followed by another word or an attribute; for `private = 1` the word is
    // not a modifier of a declaration.
    if (after.kind != TokenKind::Identifier && after.kind != TokenKind::At) return kNoNode;
    i = j;
  }
}

// From the `<` at token i: the index of the token after the one holding the matching `>`, or
// kNoNode when no `>` closes the list within a short distance or before a brace.
uint32_t Parser::genericArgumentsEnd(uint32_t i) const {
  int depth = 0;
  // The scan gives up after 256 tokens from the `<`.
  for (uint32_t end = i + 256; i < end; ++i) {
    const Token& t = tokenAt(i);
    switch (t.kind) {
      case TokenKind::Operator: {
        std::string_view op = textOf(t);
        // The `>` in `->` belongs to a function type and closes nothing.
        if (op == "->") break;
        // Operators are counted character by character, since `>>` can close two lists. Example
        // `<Array<Int>>`: `<` brings the depth to 1, the second `<` to 2, and the two characters
        // of `>>` take it to 1 and then 0, so the token after `>>` is returned.
        for (char c : op) {
          if (c == '<') ++depth;
          if (c == '>' && --depth == 0) return i + 1;
        }
        break;
      }
      // Braces, `;` and end of input mean the `<` was a comparison, not a generic list.
      case TokenKind::LBrace:
      case TokenKind::RBrace:
      case TokenKind::Semicolon:
      case TokenKind::EndOfFile:
        return kNoNode;
      default:
        break;
    }
  }
  return kNoNode;
}

void Parser::parseAttribute() {
  // Consumes the same shape the look-ahead accepts, so the loop in parseDeclaration lands on the
  // keyword index.
  auto mark = open(NodeKind::Attribute);
  bump();  // @
  if (isNameToken(cur())) bump();
  while (at(TokenKind::Period) && isNameToken(peek())) {
    bump();
    bump();
  }
  if (atOperator("<")) skipGenericArguments();
  if (at(TokenKind::LParen) && !cur().has(kTokenSpaceBefore)) skipBalanced();
  close(mark);
}

void Parser::parseModifier() {
  // One modifier word plus an optional `(word)` detail, matching the look-ahead.
  auto mark = open(NodeKind::DeclModifier);
  bump();
  if (at(TokenKind::LParen) && peek().kind == TokenKind::Identifier &&
      peek(2).kind == TokenKind::RParen) {
    bump();
    bump();
    bump();
  }
  close(mark);
}

// A balanced bracketed region starting at the current `(`, `[`, `{` (consumed whole).
void Parser::skipBalanced() {
  int depth = 0;
  // The opening bracket is counted on the first turn. All three bracket kinds share one depth, and
  // if input ends first the damage is recorded at the end position.
  do {
    TokenKind k = cur().kind;
    if (k == TokenKind::LParen || k == TokenKind::LBracket || k == TokenKind::LBrace) ++depth;
    if (k == TokenKind::RParen || k == TokenKind::RBracket || k == TokenKind::RBrace) --depth;
    bump();
  } while (depth > 0 && !atEnd());
  if (depth > 0) b_->damage(pos_);
}

void Parser::skipToLineEnd() {
  // Stops at the first token on a new line, at `;` or at `}`; bracketed groups are skipped whole,
  // so line breaks inside them do not end the scan.
  while (!atEnd() && !cur().has(kTokenNewlineBefore) && !at(TokenKind::Semicolon) &&
         !at(TokenKind::RBrace)) {
    if (at(TokenKind::LBrace) || at(TokenKind::LParen) || at(TokenKind::LBracket)) {
      skipBalanced();
    } else {
      bump();
    }
  }
}

void Parser::parseDeclaration(uint32_t keywordIndex) {
  const Token& keyword = tokens_[keywordIndex];
  // Introducers without a dedicated kind, such as typealias, subscript and case, get OtherDecl.
  NodeKind kind = NodeKind::OtherDecl;
  switch (keyword.keyword) {
    case Keyword::Let:
    case Keyword::Var:
      kind = NodeKind::VariableDecl;
      break;
    case Keyword::Func:
      kind = NodeKind::FunctionDecl;
      break;
    case Keyword::Init:
      kind = NodeKind::InitializerDecl;
      break;
    case Keyword::Class:
      kind = NodeKind::ClassDecl;
      break;
    case Keyword::Struct:
      kind = NodeKind::StructDecl;
      break;
    case Keyword::Enum:
      kind = NodeKind::EnumDecl;
      break;
    case Keyword::Protocol:
      kind = NodeKind::ProtocolDecl;
      break;
    case Keyword::Extension:
      kind = NodeKind::ExtensionDecl;
      break;
    default:
      break;
  }
  auto decl = open(kind);
  // The look-ahead has already checked that everything before the keyword is an attribute or
  // modifier, so this loop consumes exactly those tokens.
  while (pos_ < keywordIndex && !atEnd()) {
    if (at(TokenKind::At)) {
      parseAttribute();
    } else {
      parseModifier();
    }
  }
  // The current token is now the one at keywordIndex.
  Keyword k = cur().keyword;
  bump();  // the introducer
  switch (k) {
    case Keyword::Let:
    case Keyword::Var:
      if (k == Keyword::Let) b_->setFlag(decl.node, kFlagIsLet);
      parseVariable();
      break;
    case Keyword::Func: {
      // The name: identifier, backticked, or an operator.
      if (isNameToken(cur()) || at(TokenKind::Operator)) {
        // The aux range holds the source span of the declared name.
        b_->setAux(decl.node, cur().start, cur().end);
        bump();
      } else {
        b_->damage(pos_);
      }
      if (atOperator("<")) skipGenericParameters();
      parseFunctionSignature(false);
      if (at(TokenKind::LBrace)) parseCodeBlock();
      break;
    }
    case Keyword::Init:
      // The `?` or `!` of a failable initializer.
      if (at(TokenKind::Operator) && (atOperator("?") || atOperator("!"))) bump();
      if (atOperator("<")) skipGenericParameters();
      parseFunctionSignature(false);
      if (at(TokenKind::LBrace)) parseCodeBlock();
      break;
    case Keyword::Deinit:
      if (at(TokenKind::LBrace)) parseCodeBlock();
      break;
    case Keyword::Subscript:
      if (atOperator("<")) skipGenericParameters();
      parseFunctionSignature(true);
      // A subscript body may hold get/set accessors, so it goes through the accessor block rather
      // than a plain code block.
      if (at(TokenKind::LBrace)) parseAccessorBlock();
      break;
    case Keyword::Class:
    case Keyword::Struct:
    case Keyword::Enum:
    case Keyword::Protocol:
    case Keyword::Extension:
    case Keyword::Actor:
      if (k == Keyword::Extension) {
        // An extension names a whole type: `Foo.Bar`, `Array<Int>`, `[Item]`, `Int?`.
        uint32_t typeStart = pos_;
        skipType();
        // If skipType consumed nothing, no range is stored; otherwise `pos_ - 1` would point
        // before the type.
        if (pos_ > typeStart)
          b_->setAux(decl.node, tokens_[typeStart].start, tokens_[pos_ - 1].end);
      } else if (isNameToken(cur())) {
        b_->setAux(decl.node, cur().start, cur().end);
        bump();
      }
      parseNominal();
      break;
    case Keyword::Typealias:
      if (isNameToken(cur())) {
        b_->setAux(decl.node, cur().start, cur().end);
        bump();
      }
      if (atOperator("<")) skipGenericParameters();
      if (atOperator("=")) {
        bump();
        skipType();
      }
      if (atKeyword(Keyword::Where)) skipWhereRequirements();
      break;
    case Keyword::Case:
      parseEnumCase();
      // Records the span of the token right after `case`, the first case's name when one is
      // present.
      b_->setAux(decl.node, tokens_[keywordIndex + 1].start, tokens_[keywordIndex + 1].end);
      break;
    case Keyword::Macro:
      if (isNameToken(cur())) {
        b_->setAux(decl.node, cur().start, cur().end);
        bump();
      }
      if (atOperator("<")) skipGenericParameters();
      parseFunctionSignature(false);
      // A macro's definition after `=` is read as an expression.
      if (atOperator("=")) {
        bump();
        parseExpr();
      }
      break;
    case Keyword::Associatedtype:
      // `associatedtype A: P, Q = D where A.B == C`: the clause may continue on the lines
      // after, one requirement after each comma.
      if (isNameToken(cur())) {
        b_->setAux(decl.node, cur().start, cur().end);
        bump();
      }
      if (accept(TokenKind::Colon)) {
        do {
          skipType();
        } while (accept(TokenKind::Comma));
      }
      if (atOperator("=")) {
        bump();
        skipType();
      }
      if (atKeyword(Keyword::Where)) skipWhereRequirements();
      break;
    case Keyword::Import:
    case Keyword::Operator:
    case Keyword::Precedencegroup:
      // The name is recorded but not consumed here; skipToLineEnd consumes it along with the rest,
      // including a precedencegroup's `{ ... }` body, which it skips whole.
      if (k != Keyword::Import && isNameToken(cur())) {
        b_->setAux(decl.node, cur().start, cur().end);
      }
      skipToLineEnd();
      break;
    default:
      break;
  }
  close(decl);
}

void Parser::skipGenericParameters() {
  // An Other node wraps the generic parameter list so the skipped tokens stay inside one node.
  auto mark = open(NodeKind::Other);
  skipGenericArguments();
  close(mark);
}

void Parser::parseWhereClause() {
  auto mark = open(NodeKind::Other);
  skipWhereRequirements();
  close(mark);
}

// `where A.Output == [Item], A.Failure == Never, T: P & Q`: requirements separated by commas,
// as Swift reads a generic where clause, so a clause continues over as many lines as its
// commas say and ends after the first requirement with none after it (or at a `{` after a
// trailing comma).
void Parser::skipWhereRequirements() {
  // The caller has already checked for `where`.
  bump();  // where
  // A side of a same-type requirement: a type, or a value generic's integer (`N == -1`).
  auto side = [this] {
    // A negative value is two tokens, `-` and the integer, both consumed.
    if (atOperator("-") && peek().kind == TokenKind::Integer) bump();
    if (at(TokenKind::Integer)) {
      bump();
    } else {
      skipType();
    }
  };
  for (;;) {
    uint32_t before = pos_;
    side();  // the constrained type: `T`, `A.Output`, `repeat each T`
    if (accept(TokenKind::Colon)) {
      skipType();  // `T: P & Q`, `T: ~Copyable`
      // A layout constraint: `T: _Trivial(64)`.
      if (at(TokenKind::LParen) && !cur().has(kTokenSpaceBefore)) skipBalanced();
    } else if (atOperator("==")) {
      bump();
      side();
    } else if (pos_ != before) {
      b_->damage(pos_);  // a requirement has a `:` or `==`
    }
    // Example `where T: P, U == V {`: after `U == V` there is no comma, so the loop ends before
    // the brace. A step that consumed nothing also ends it.
    if (pos_ == before || !accept(TokenKind::Comma) || at(TokenKind::LBrace)) break;
  }
}

// `(params) async throws -> Result where ...`
void Parser::parseFunctionSignature(bool isSubscript) {
  // The parameter clause is optional; effects may then come in any order and repeat.
  if (at(TokenKind::LParen)) parseParameterClause();
  for (;;) {
    if (atKeyword(Keyword::Async) || atKeyword(Keyword::Rethrows) ||
        isKeywordToken(cur(), Keyword::Sending)) {
      bump();
    } else if (atKeyword(Keyword::Throws)) {
      bump();
      // A typed throw: `throws(E)` with the parenthesis touching.
      if (at(TokenKind::LParen) && !cur().has(kTokenSpaceBefore)) skipBalanced();
    } else {
      break;
    }
  }
  if (atOperator("->")) {
    bump();
    parseType(NodeKind::Other);
  }
  (void)isSubscript;
  if (atKeyword(Keyword::Where)) parseWhereClause();
}

void Parser::parseParameterClause() {
  bump();  // (
  // Stopping at `{` or `}` keeps an unclosed list from taking in the body after it.
  while (!atEnd() && !at(TokenKind::RParen) && !at(TokenKind::LBrace) && !at(TokenKind::RBrace)) {
    uint32_t before = pos_;
    auto param = open(NodeKind::Parameter);
    while (at(TokenKind::At)) parseAttribute();
    // Names, then `: Type`, then `...`, then `= default`.
    while (isNameToken(cur()) && !at(TokenKind::Colon)) bump();
    if (accept(TokenKind::Colon)) skipType();
    if (atOperator("...")) bump();
    if (atOperator("=")) {
      bump();
      parseExpr();
    }
    close(param);
    // Without a comma, anything but `)` is damage; the loop keeps going unless no token was
    // consumed.
    if (!accept(TokenKind::Comma)) {
      if (!at(TokenKind::RParen)) b_->damage(pos_);
      // A parameter that consumed nothing: one token is skipped so the loop advances.
      if (pos_ == before) bump();
      if (!at(TokenKind::RParen) && pos_ == before) break;
    }
  }
  expect(TokenKind::RParen);
}

void Parser::parseVariable() {
  // Bindings separated by commas: `let a = 1, b: Int`.
  for (;;) {
    parsePatternBinding();
    if (!accept(TokenKind::Comma)) break;
  }
}

void Parser::parseBindingPattern() {
  // Tuple patterns nest by recursion: `(a, (b, _))`.
  if (at(TokenKind::LParen)) {
    auto tuple = open(NodeKind::TuplePattern);
    bump();
    while (!atEnd() && !at(TokenKind::RParen) && !at(TokenKind::LBrace) && !at(TokenKind::RBrace)) {
      uint32_t before = pos_;
      parseBindingPattern();
      // Ends only when an element consumed nothing and no comma followed.
      if (!accept(TokenKind::Comma) && pos_ == before) break;
    }
    expect(TokenKind::RParen);
    close(tuple);
    return;
  }
  if (atKeyword(Keyword::Underscore)) {
    leaf(NodeKind::WildcardPattern);
    return;
  }
  if (isNameToken(cur())) {
    // The leaf is added at the current token, and its index is size() - 1, which is used to set
    // its name span.
    b_->leaf(NodeKind::IdentifierPattern, pos_);
    b_->setAux(b_->size() - 1, cur().start, cur().end);
    bump();
    return;
  }
  // Nothing is consumed on an unexpected token.
  b_->damage(pos_);
}

void Parser::parsePatternBinding() {
  auto binding = open(NodeKind::PatternBinding);
  parseBindingPattern();
  bool typed = false;
  if (at(TokenKind::Colon)) {
    auto annotation = open(NodeKind::TypeAnnotation);
    bump();
    parseType(NodeKind::Other);
    close(annotation);
    typed = true;
  }
  bool initialized = false;
  if (atOperator("=")) {
    auto init = open(NodeKind::Initializer);
    bump();
    parseExpr();
    close(init);
    initialized = true;
  }
  // A following `{` is an accessor block when there is a type (`var x: Int { 1 }`), when it starts
  // willSet/didSet, or when there is no initializer; otherwise it is left unconsumed.
  if (at(TokenKind::LBrace)) {
    const Token& next = peek();
    bool observers =
        isKeywordToken(next, Keyword::WillSet) || isKeywordToken(next, Keyword::DidSet);
    if (typed || observers || !initialized) parseAccessorBlock();
  }
  close(binding);
}

// `{ get { } set { } }`, `{ willSet { } didSet { } }`, `{ get set }` or a getter's statements.
void Parser::parseAccessorBlock() {
  auto block = open(NodeKind::AccessorBlock);
  bump();  // {
  // Skips attributes as two tokens each (`@name`) and tests for an accessor word or
  // mutating/nonmutating.
  auto isAccessorAt = [this](uint32_t i) {
    uint32_t j = i;
    while (tokenAt(j).kind == TokenKind::At) j += 2;
    const Token& t = tokenAt(j);
    if (t.kind != TokenKind::Identifier || t.has(kTokenBackticked)) return false;
    std::string_view word = textOf(t);
    if (t.keyword == Keyword::Mutating || t.keyword == Keyword::Nonmutating) return true;
    return word == "get" || word == "set" || word == "willSet" || word == "didSet" ||
           word == "_modify" || word == "_read" || word == "modify" || word == "read" ||
           word == "init" || word == "unsafeAddress" || word == "unsafeMutableAddress";
  };
  // The first token decides: an accessor list, or a getter written as plain statements.
  if (isAccessorAt(pos_)) {
    while (!atEnd() && !at(TokenKind::RBrace)) {
      uint32_t before = pos_;
      // A token that is not an accessor inside a list is reported and the loop goes on.
      if (!isAccessorAt(pos_)) {
        unexpectedToken();
        continue;
      }
      auto accessor = open(NodeKind::Other);
      while (at(TokenKind::At)) parseAttribute();
      if (atKeyword(Keyword::Mutating) || atKeyword(Keyword::Nonmutating)) bump();
      bump();  // the accessor word
      if (at(TokenKind::LParen)) skipBalanced();
      // Effects: `get async throws`, typed `get throws(DecodingFailure)`.
      while (atKeyword(Keyword::Async) || atKeyword(Keyword::Throws)) {
        bump();
        if (at(TokenKind::LParen) && !cur().has(kTokenNewlineBefore)) skipBalanced();
      }
      if (at(TokenKind::LBrace)) parseBracedStatements();
      // Accessors with no body (`get set`) have no node of their own.
      if (pos_ - before <= 1) {
        b_->close(accessor, accessor.token);  // drops it
      } else {
        close(accessor);
      }
      // Accessors may be separated by semicolons.
      accept(TokenKind::Semicolon);
    }
  } else {
    parseStatementList();
  }
  expect(TokenKind::RBrace);
  close(block);
}

// class / struct / enum / protocol / extension / actor after the name.
void Parser::parseNominal() {
  if (atOperator("<")) skipGenericParameters();
  if (at(TokenKind::Colon)) {
    auto clause = open(NodeKind::InheritanceClause);
    bump();
    for (;;) {
      // Inherited types are a comma list, each in its own InheritedType node.
      parseType(NodeKind::InheritedType);
      if (!accept(TokenKind::Comma)) break;
    }
    close(clause);
  }
  if (atKeyword(Keyword::Where)) parseWhereClause();
  if (at(TokenKind::LBrace)) parseMemberBlock();
}

void Parser::parseMemberBlock() {
  auto block = open(NodeKind::MemberBlock);
  bump();  // {
  // Members are ordinary items, so nested declarations parse the same way as at the top level.
  parseItems(/*inBraces=*/true);
  expect(TokenKind::RBrace);
  close(block);
}

// `case a(Int), b = 2` after the keyword.
void Parser::parseEnumCase() {
  for (;;) {
    if (isNameToken(cur())) bump();
    if (at(TokenKind::LParen)) {
      auto values = open(NodeKind::Other);
      bump();
      while (!atEnd() && !at(TokenKind::RParen) && !at(TokenKind::RBrace)) {
        uint32_t before = pos_;
        // An associated value's label: `x: Int` or `_ y: Int`; tokens are consumed through the
        // colon.
        if (isNameToken(cur()) && (peek().kind == TokenKind::Colon ||
                                   (isNameToken(peek()) && peek(2).kind == TokenKind::Colon))) {
          while (!at(TokenKind::Colon)) bump();
          bump();
        }
        parseType(NodeKind::Other);
        // An associated value may have a default after `=`.
        if (atOperator("=")) {
          bump();
          parseExpr();
        }
        if (!accept(TokenKind::Comma) && pos_ == before) break;
      }
      expect(TokenKind::RParen);
      close(values);
    }
    // A raw value such as `b = 2`.
    if (atOperator("=")) {
      bump();
      parseExpr();
    }
    // A comma continues with the next case of the same declaration.
    if (!accept(TokenKind::Comma)) break;
  }
}

}  // namespace kestrivane::syntax::native
