#include "syntax/NativeParser.h"

#include <string_view>
#include <vector>

#include "syntax/Lexer.h"
#include "syntax/TreeBuilder.h"

namespace kestrivane::syntax {

namespace {

// What the expression being parsed may contain.
struct ExprContext {
  bool noTrailingClosure = false;  // `if`/`guard`/`while`/`for`/`switch` heads
  bool pattern = false;            // case patterns: `let x` binds, `_` is a wildcard
  bool binding = false;            // under `let`/`var` in a pattern: names are bound
};

bool isModifierKeyword(Keyword k) {
  switch (k) {
    case Keyword::Public:
    case Keyword::Private:
    case Keyword::Fileprivate:
    case Keyword::Internal:
    case Keyword::Package:
    case Keyword::Open:
    case Keyword::Static:
    case Keyword::Final:
    case Keyword::Override:
    case Keyword::Mutating:
    case Keyword::Nonmutating:
    case Keyword::Lazy:
    case Keyword::Weak:
    case Keyword::Unowned:
    case Keyword::Dynamic:
    case Keyword::Optional:
    case Keyword::Required:
    case Keyword::Convenience:
    case Keyword::Indirect:
    case Keyword::Prefix:
    case Keyword::Postfix:
    case Keyword::Infix:
    case Keyword::Nonisolated:
    case Keyword::Isolated:
    case Keyword::Consuming:
    case Keyword::Borrowing:
    case Keyword::Distributed:
    case Keyword::Class:
      return true;
    default:
      return false;
  }
}

// Keywords that start a statement or declaration and so can never be a name in a list.
bool isStatementKeyword(Keyword k) {
  switch (k) {
    case Keyword::Let:
    case Keyword::Var:
    case Keyword::Func:
    case Keyword::Struct:
    case Keyword::Enum:
    case Keyword::Protocol:
    case Keyword::Extension:
    case Keyword::Import:
    case Keyword::Typealias:
    case Keyword::If:
    case Keyword::Guard:
    case Keyword::For:
    case Keyword::While:
    case Keyword::Repeat:
    case Keyword::Switch:
    case Keyword::Case:
    case Keyword::Default:
    case Keyword::Do:
    case Keyword::Return:
    case Keyword::Throw:
    case Keyword::Break:
    case Keyword::Continue:
    case Keyword::Defer:
    case Keyword::In:
    case Keyword::Else:
    case Keyword::Where:
    case Keyword::Catch:
      return true;
    default:
      return false;
  }
}

class Parser {
 public:
  explicit Parser(std::string source) : builder_(tokens_, std::move(source)), b_(&builder_) {
    text_ = builder_.source();
    lex(text_, tokens_);
    builder_.reserve(tokens_.size());
    reserveForSplits();
  }

  std::unique_ptr<SyntaxTree> run() {
    b_->open(NodeKind::SourceFile, 0);
    parseItems(/*inBraces=*/false);
    return b_->finish(pos_);
  }

 private:
  // --- Tokens
  const Token& cur() const { return tokens_[pos_]; }
  const Token& peek(uint32_t n = 1) const {
    uint32_t i = pos_ + n;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
  }
  const Token& tokenAt(uint32_t i) const {
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
  }
  bool at(TokenKind kind) const { return cur().kind == kind; }
  bool atKeyword(Keyword k) const {
    return cur().kind == TokenKind::Identifier && cur().keyword == k &&
           !cur().has(kTokenBackticked);
  }
  bool atEnd() const { return cur().kind == TokenKind::EndOfFile; }
  std::string_view textOf(const Token& t) const { return text_.substr(t.start, t.end - t.start); }
  bool atOperator(std::string_view op) const {
    return at(TokenKind::Operator) && textOf(cur()) == op;
  }
  bool isKeywordToken(const Token& t, Keyword k) const {
    return t.kind == TokenKind::Identifier && t.keyword == k && !t.has(kTokenBackticked);
  }
  void bump() {
    if (!atEnd()) ++pos_;
  }
  bool accept(TokenKind kind) {
    if (!at(kind)) return false;
    bump();
    return true;
  }
  void expect(TokenKind kind) {
    if (!accept(kind)) b_->damage(pos_);
  }
  TreeBuilder::Mark open(NodeKind kind) { return b_->open(kind, pos_); }
  void close(TreeBuilder::Mark mark) { b_->close(mark, pos_); }
  void leaf(NodeKind kind) {
    b_->leaf(kind, pos_);
    bump();
  }
  // One token as an unexpected region, or added to the region right before it. Only where
  // the token is an item of a list, never an operand that postfix parsing may wrap.
  void unexpectedToken() {
    b_->unexpected(pos_);
    bump();
  }

  // A name in a position where keywords may serve as names (labels, members).
  bool isNameToken(const Token& t) const {
    return t.kind == TokenKind::Identifier || t.kind == TokenKind::DollarIdentifier;
  }
  // `label:` with the colon right after a name (argument and element labels).
  bool atLabel() const { return isNameToken(cur()) && peek().kind == TokenKind::Colon; }

  // A contextual keyword used as a prefix of an operand on the same line.
  bool isContextualPrefix(const Token& t) const {
    std::string_view word = textOf(t);
    if (word != "copy" && word != "consume" && word != "each" && word != "repeat") return false;
    const Token& next = peek();
    if (next.has(kTokenNewlineBefore) || !next.has(kTokenSpaceBefore)) return false;
    if (next.kind == TokenKind::LParen) return word == "repeat";
    if (next.kind == TokenKind::DollarIdentifier) return true;
    if (next.kind != TokenKind::Identifier) return false;
    // `repeat each xs`: the pack expansion of a pack reference.
    if (word == "repeat" && next.keyword == Keyword::Each) return true;
    return next.keyword == Keyword::None || next.keyword == Keyword::Self;
  }

  bool atArgumentLabel() const {
    return atLabel() || (atKeyword(Keyword::Underscore) && peek().kind == TokenKind::Colon);
  }

  // --- Depth guard
  struct DepthGuard {
    Parser& p;
    explicit DepthGuard(Parser& parser) : p(parser) { ++p.depth_; }
    ~DepthGuard() { --p.depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
  };
  bool tooDeep() const { return depth_ > kMaxNestingDepth; }

  // --- Splitting `>>`
  // An operator token is split only where a `>` in it closes a generic argument list, so
  // each `>` of an operator token is at most one split: room for all of them up front keeps
  // references to earlier tokens valid across the insertions.
  void reserveForSplits() {
    size_t room = 0;
    for (const Token& t : tokens_) {
      if (t.kind != TokenKind::Operator || t.end - t.start < 2) continue;
      std::string_view op = textOf(t);
      for (char c : op) room += c == '>';
    }
    tokens_.reserve(tokens_.size() + room);
  }
  // Splits the operator token at index i after `length` characters into two tokens bound to
  // each other. False, leaving the token whole, once the insertions would have moved more
  // than a few times the file's tokens, so that hostile input stays linear.
  bool splitOperator(uint32_t i, uint32_t length) {
    size_t moved = tokens_.size() - i;
    if (tokens_.size() == tokens_.capacity() || splitMoves_ + moved > 8 * tokens_.size()) {
      return false;
    }
    splitMoves_ += moved;
    Token head = tokens_[i];
    Token rest = head;
    head.end = head.trailingEnd = head.start + length;
    head.flags = static_cast<uint8_t>(head.flags & ~kTokenSpaceAfter);
    rest.fullStart = rest.start = head.end;
    rest.flags = static_cast<uint8_t>(rest.flags & kTokenSpaceAfter);
    tokens_[i] = head;
    tokens_.insert(tokens_.begin() + i + 1, rest);
    return true;
  }
  // Everything up to the closing bracket of the construct being parsed, as one region.
  void skipNested() {
    auto mark = open(NodeKind::UnexpectedText);
    b_->damage(pos_);
    int depth = 0;
    while (!atEnd()) {
      TokenKind k = cur().kind;
      if (k == TokenKind::LParen || k == TokenKind::LBracket || k == TokenKind::LBrace ||
          k == TokenKind::InterpolationBegin) {
        ++depth;
      } else if (k == TokenKind::RParen || k == TokenKind::RBracket || k == TokenKind::RBrace) {
        if (depth == 0) break;
        --depth;
      }
      bump();
    }
    close(mark);
    if (b_->size() == mark.node + 1) b_->endUnexpectedRegion(mark.node, pos_);
  }

  // --- Items
  void parseItems(bool inBraces);
  void parseItem();
  void parseStatementList();     // CodeBlockItemList up to `}` (not consumed)
  void parseBracedStatements();  // `{ statements }`
  void parseCodeBlock();         // CodeBlock(`{` CodeBlockItemList `}`)
  uint32_t declarationKeywordAt(uint32_t i) const;
  void parseDeclaration(uint32_t keywordIndex);
  void parseAttribute();
  void parseModifier();
  void parseVariable();
  void parsePatternBinding();
  void parseAccessorBlock();
  void parseBindingPattern();
  void parseFunctionSignature(bool isSubscript);
  void parseParameterClause();
  void parseNominal();
  void parseMemberBlock();
  void parseEnumCase();
  void skipGenericParameters();
  void parseWhereClause();
  void skipBalanced();
  void skipToLineEnd();

  // --- Statements
  bool parseStatement();
  void parseIf(NodeKind kind);
  void parseConditions();
  void parseGuard();
  void parseFor();
  void parseWhile();
  void parseRepeat();
  void parseSwitch(NodeKind kind);
  void parseDo();
  void parseCatchClause();

  // --- Expressions
  void parseExpr(ExprContext ctx = {});
  void parseUnary(ExprContext ctx);
  void parsePostfix(ExprContext ctx);
  void parsePrimary(ExprContext ctx);
  enum class OperatorParse { none, binary, cast };
  OperatorParse parseBinaryOperator(ExprContext ctx);
  void parseArgumentList(TokenKind close, ExprContext outer = {});
  void parseTrailingClosures(ExprContext ctx);
  bool trailingClosureAllowed(ExprContext ctx) const;
  void parseClosure();
  bool closureSignatureAhead() const;
  void parseClosureSignature();
  void parseString();
  void parseTuple(ExprContext outer);
  void parseCollection();
  void parseKeyPath();
  void parseMacro(ExprContext ctx, bool attributed = false);
  bool attributedMacroAhead() const;
  bool genericArgumentsAhead() const;
  bool typeCollectionAhead() const;
  void skipGenericArguments();
  void parseType(NodeKind kind);
  void skipType();
  void skipTypeAtom();

  std::vector<Token> tokens_;
  TreeBuilder builder_;
  TreeBuilder* b_;
  std::string_view text_;
  uint32_t pos_ = 0;
  int depth_ = 0;
  size_t splitMoves_ = 0;  // tokens moved by splitOperator
};

// ---------------------------------------------------------------------------------------
// Items: declarations, statements and expressions in lists

void Parser::parseItems(bool inBraces) {
  while (!atEnd()) {
    if (at(TokenKind::RBrace)) {
      if (inBraces) return;
      unexpectedToken();  // a stray closing brace at the top level
      continue;
    }
    if (accept(TokenKind::Semicolon)) continue;
    uint32_t before = pos_;
    parseItem();
    if (pos_ == before) unexpectedToken();  // every turn makes progress
  }
}

void Parser::parseItem() {
  DepthGuard guard(*this);
  if (tooDeep()) {
    skipNested();
    return;
  }
  uint32_t keyword = declarationKeywordAt(pos_);
  if (keyword != kNoNode) {
    parseDeclaration(keyword);
    return;
  }
  if (parseStatement()) return;
  if (at(TokenKind::At) && attributedMacroAhead()) {
    parseMacro(ExprContext{}, /*attributed=*/true);
    return;
  }
  if (at(TokenKind::RParen) || at(TokenKind::RBracket)) {
    unexpectedToken();
    return;
  }
  parseExpr();
}

void Parser::parseStatementList() {
  auto list = open(NodeKind::CodeBlockItemList);
  parseItems(/*inBraces=*/true);
  close(list);
}

void Parser::parseBracedStatements() {
  if (!accept(TokenKind::LBrace)) {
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
  for (;;) {
    const Token& t = tokenAt(i);
    if (t.kind == TokenKind::At) {
      // `@name`, `@name.name`, `@name<T>`, `@name(...)`
      uint32_t j = i + 1;
      if (!isNameToken(tokenAt(j))) return kNoNode;
      ++j;
      while (tokenAt(j).kind == TokenKind::Period && isNameToken(tokenAt(j + 1))) j += 2;
      if (tokenAt(j).kind == TokenKind::LParen && !tokenAt(j).has(kTokenSpaceBefore)) {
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
        if (t.keyword == Keyword::Init && next.kind != TokenKind::LParen &&
            next.kind != TokenKind::Operator) {
          return kNoNode;
        }
        if (t.keyword == Keyword::Deinit && next.kind != TokenKind::LBrace) return kNoNode;
        return i;
      case Keyword::Case:
        // An enum case: only outside switches, which read their own `case` labels.
        return i;
      case Keyword::Class:
      case Keyword::Actor:
      case Keyword::Macro:
      case Keyword::Operator:
        if (next.kind == TokenKind::Identifier && !isModifierKeyword(next.keyword) &&
            declarationKeywordAt(i + 1) == kNoNode) {
          return i;
        }
        if (t.keyword == Keyword::Operator && next.kind == TokenKind::Operator) return i;
        if (t.keyword != Keyword::Class) return kNoNode;
        break;
      default:
        break;
    }
    if (!isModifierKeyword(t.keyword)) return kNoNode;
    // A modifier: `private(set)`, `nonisolated(unsafe)`, `unowned(safe)` carry a detail.
    uint32_t j = i + 1;
    if (next.kind == TokenKind::LParen && tokenAt(i + 2).kind == TokenKind::Identifier &&
        tokenAt(i + 3).kind == TokenKind::RParen) {
      j = i + 4;
    }
    const Token& after = tokenAt(j);
    if (after.kind != TokenKind::Identifier && after.kind != TokenKind::At) return kNoNode;
    i = j;
  }
}

void Parser::parseAttribute() {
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
  do {
    TokenKind k = cur().kind;
    if (k == TokenKind::LParen || k == TokenKind::LBracket || k == TokenKind::LBrace) ++depth;
    if (k == TokenKind::RParen || k == TokenKind::RBracket || k == TokenKind::RBrace) --depth;
    bump();
  } while (depth > 0 && !atEnd());
  if (depth > 0) b_->damage(pos_);
}

void Parser::skipToLineEnd() {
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
  while (pos_ < keywordIndex && !atEnd()) {
    if (at(TokenKind::At)) {
      parseAttribute();
    } else {
      parseModifier();
    }
  }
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
      if (atKeyword(Keyword::Where)) skipToLineEnd();
      break;
    case Keyword::Case:
      parseEnumCase();
      b_->setAux(decl.node, tokens_[keywordIndex + 1].start, tokens_[keywordIndex + 1].end);
      break;
    case Keyword::Macro:
      if (isNameToken(cur())) {
        b_->setAux(decl.node, cur().start, cur().end);
        bump();
      }
      if (atOperator("<")) skipGenericParameters();
      parseFunctionSignature(false);
      if (atOperator("=")) {
        bump();
        parseExpr();
      }
      break;
    case Keyword::Associatedtype:
    case Keyword::Import:
    case Keyword::Operator:
    case Keyword::Precedencegroup:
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
  auto mark = open(NodeKind::Other);
  skipGenericArguments();
  close(mark);
}

void Parser::parseWhereClause() {
  auto mark = open(NodeKind::Other);
  bump();  // where
  while (!atEnd() && !at(TokenKind::LBrace) && !at(TokenKind::RBrace) &&
         !at(TokenKind::Semicolon)) {
    if (cur().has(kTokenNewlineBefore) && declarationKeywordAt(pos_) != kNoNode) break;
    if (at(TokenKind::LParen) || at(TokenKind::LBracket)) {
      skipBalanced();
    } else {
      bump();
    }
  }
  close(mark);
}

// `(params) async throws -> Result where ...`
void Parser::parseFunctionSignature(bool isSubscript) {
  if (at(TokenKind::LParen)) parseParameterClause();
  for (;;) {
    if (atKeyword(Keyword::Async) || atKeyword(Keyword::Rethrows) ||
        isKeywordToken(cur(), Keyword::Sending)) {
      bump();
    } else if (atKeyword(Keyword::Throws)) {
      bump();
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
    if (!accept(TokenKind::Comma)) {
      if (!at(TokenKind::RParen)) b_->damage(pos_);
      if (pos_ == before) bump();
      if (!at(TokenKind::RParen) && pos_ == before) break;
    }
  }
  expect(TokenKind::RParen);
}

void Parser::parseVariable() {
  for (;;) {
    parsePatternBinding();
    if (!accept(TokenKind::Comma)) break;
  }
}

void Parser::parseBindingPattern() {
  if (at(TokenKind::LParen)) {
    auto tuple = open(NodeKind::TuplePattern);
    bump();
    while (!atEnd() && !at(TokenKind::RParen) && !at(TokenKind::LBrace) && !at(TokenKind::RBrace)) {
      uint32_t before = pos_;
      parseBindingPattern();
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
    b_->leaf(NodeKind::IdentifierPattern, pos_);
    b_->setAux(b_->size() - 1, cur().start, cur().end);
    bump();
    return;
  }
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
  if (isAccessorAt(pos_)) {
    while (!atEnd() && !at(TokenKind::RBrace)) {
      uint32_t before = pos_;
      if (!isAccessorAt(pos_)) {
        unexpectedToken();
        continue;
      }
      auto accessor = open(NodeKind::Other);
      while (at(TokenKind::At)) parseAttribute();
      if (atKeyword(Keyword::Mutating) || atKeyword(Keyword::Nonmutating)) bump();
      bump();  // the accessor word
      if (at(TokenKind::LParen)) skipBalanced();
      while (atKeyword(Keyword::Async) || atKeyword(Keyword::Throws)) bump();
      if (at(TokenKind::LBrace)) parseBracedStatements();
      // Accessors with no body (`get set`) have no node of their own.
      if (pos_ - before <= 1) {
        b_->close(accessor, accessor.token);  // drops it
      } else {
        close(accessor);
      }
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
        if (isNameToken(cur()) && (peek().kind == TokenKind::Colon ||
                                   (isNameToken(peek()) && peek(2).kind == TokenKind::Colon))) {
          while (!at(TokenKind::Colon)) bump();
          bump();
        }
        parseType(NodeKind::Other);
        if (atOperator("=")) {
          bump();
          parseExpr();
        }
        if (!accept(TokenKind::Comma) && pos_ == before) break;
      }
      expect(TokenKind::RParen);
      close(values);
    }
    if (atOperator("=")) {
      bump();
      parseExpr();
    }
    if (!accept(TokenKind::Comma)) break;
  }
}

// ---------------------------------------------------------------------------------------
// Statements

bool Parser::parseStatement() {
  const Token& t = cur();
  if (t.kind != TokenKind::Identifier || t.has(kTokenBackticked)) return false;
  // `label: for ...`
  if (t.keyword == Keyword::None && peek().kind == TokenKind::Colon) {
    Keyword next = peek(2).keyword;
    if (next == Keyword::For || next == Keyword::While || next == Keyword::Repeat ||
        next == Keyword::If || next == Keyword::Switch || next == Keyword::Do) {
      // The label is a token of the statement.
      auto mark = open(NodeKind::Statement);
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
        default:
          parseDo();
          break;
      }
      close(mark);
      return true;
    }
  }
  switch (t.keyword) {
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
      if (t.keyword == Keyword::Throw) {
        leaf(NodeKind::Other);
      } else {
        bump();
      }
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
  ctx.noTrailingClosure = true;
  for (;;) {
    if (atKeyword(Keyword::Let) || atKeyword(Keyword::Var)) {
      bump();
      if (at(TokenKind::LParen)) {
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
    b_->damage(pos_);
  }
  parseBracedStatements();
  close(mark);
}

void Parser::parseFor() {
  bump();  // for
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
  if (!accept(TokenKind::LBrace)) {
    b_->damage(pos_);
    close(mark);
    return;
  }
  while (!atEnd() && !at(TokenKind::RBrace)) {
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
        if (pos_ == itemStart) bump();
      }
      close(region);
      close(caseMark);
      if (pos_ == before) unexpectedToken();
      continue;
    }
    expect(TokenKind::Colon);
    auto list = open(NodeKind::CodeBlockItemList);
    while (!atEnd() && !at(TokenKind::RBrace) && !atKeyword(Keyword::Case) &&
           !atKeyword(Keyword::Default) &&
           !(at(TokenKind::At) && isKeywordToken(peek(2), Keyword::Default))) {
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
  while (!at(TokenKind::LBrace) && !atEnd() && !at(TokenKind::RBrace)) {
    uint32_t before = pos_;
    parseExpr(patternCtx);
    if (atKeyword(Keyword::Where)) {
      bump();
      parseExpr(patternCtx);
    }
    if (!accept(TokenKind::Comma) && pos_ == before) break;
  }
  parseBracedStatements();
  close(mark);
}

// ---------------------------------------------------------------------------------------
// Expressions

// Operands and operators as written, kept flat: a SequenceExpr when there is an operator.
void Parser::parseExpr(ExprContext ctx) {
  uint32_t first = b_->size();
  uint32_t startToken = pos_;
  parseUnary(ctx);
  if (pos_ == startToken) return;
  bool sequence = false;
  for (;;) {
    OperatorParse parsed = parseBinaryOperator(ctx);
    if (parsed == OperatorParse::none) break;
    sequence = true;
    if (parsed == OperatorParse::cast) continue;  // the type was the operand
    uint32_t before = pos_;
    parseUnary(ctx);
    if (pos_ == before) {
      b_->damage(pos_);  // an operator with no operand after it
      break;
    }
  }
  if (!sequence) return;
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
    if (op == "?" && spaceBefore) {
      auto ternary = open(NodeKind::TernaryOperator);
      bump();
      parseExpr(ctx);
      expect(TokenKind::Colon);
      close(ternary);
      return OperatorParse::binary;
    }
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
    if (t.keyword == Keyword::As && at(TokenKind::Operator) && !cur().has(kTokenSpaceBefore) &&
        (atOperator("?") || atOperator("!"))) {
      bump();
    }
    close(cast);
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
  if (t.kind == TokenKind::Operator && !t.has(kTokenSpaceAfter)) {
    std::string_view op = textOf(t);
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
        if (isNameToken(cur()) || at(TokenKind::Integer)) {
          leaf(NodeKind::DeclRef);
        } else {
          b_->damage(pos_);
        }
        b_->close(member, pos_);
        if (atOperator("<") && !cur().has(kTokenSpaceBefore) && genericArgumentsAhead()) {
          skipGenericArguments();
          b_->extend(first, pos_);
        }
        continue;
      }
      case TokenKind::LParen:
      case TokenKind::LBracket: {
        if (t.has(kTokenNewlineBefore)) return;
        bool subscript = t.kind == TokenKind::LBracket;
        auto call = b_->wrap(first, subscript ? NodeKind::SubscriptCall : NodeKind::CallExpr);
        parseArgumentList(subscript ? TokenKind::RBracket : TokenKind::RParen, ctx);
        if (!subscript) parseTrailingClosures(ctx);
        b_->close(call, pos_);
        continue;
      }
      case TokenKind::LBrace: {
        if (!trailingClosureAllowed(ctx)) return;
        auto call = b_->wrap(first, NodeKind::CallExpr);
        parseTrailingClosures(ctx);
        b_->close(call, pos_);
        continue;
      }
      case TokenKind::Operator: {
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
        if (t.has(kTokenSpaceAfter) || peek().kind == TokenKind::Period) {
          auto mark = b_->wrap(first, NodeKind::PostfixOperatorExpr);
          b_->setAux(mark.node, t.start, t.end);
          bump();
          b_->close(mark, pos_);
          continue;
        }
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
  if (isKeywordToken(next, Keyword::WillSet) || isKeywordToken(next, Keyword::DidSet)) {
    return false;
  }
  return true;
}

// `{ ... }` and then `label: { ... }` closures after a call.
void Parser::parseTrailingClosures(ExprContext ctx) {
  if (!trailingClosureAllowed(ctx)) return;
  parseClosure();
  TreeBuilder::Mark group{kNoNode, 0};
  for (;;) {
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
  ExprContext inner;
  inner.pattern = outer.pattern;
  inner.binding = outer.binding;
  auto list = open(NodeKind::ArgumentList);
  bump();  // ( or [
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
    bool labelOnly = at(TokenKind::Comma) || at(closer) || atArgumentLabel();
    if (!labelOnly) parseExpr(inner);
    close(arg);
    if (!accept(TokenKind::Comma)) {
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
          leaf(ctx.pattern ? NodeKind::WildcardPattern : NodeKind::DeclRef);
          return;
        case Keyword::Let:
        case Keyword::Var:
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
          if (peek().kind == TokenKind::Identifier && !peek().has(kTokenNewlineBefore) &&
              peek().keyword != Keyword::As && peek().keyword != Keyword::Is &&
              !isStatementKeyword(peek().keyword)) {
            parseType(NodeKind::TypeExpr);
            return;
          }
          break;
        default:
          if (isStatementKeyword(t.keyword) && t.keyword != Keyword::Default) return;
          break;
      }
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
      // An operator used as a value: `reduce(0, +)`.
      if (peek().kind == TokenKind::RParen || peek().kind == TokenKind::Comma) {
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
    if (firstElement && at(TokenKind::Colon)) dictionary = true;
    firstElement = false;
    if (dictionary) {
      if (accept(TokenKind::Colon)) parseExpr();
    } else if (pos_ != before) {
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
  if (closureSignatureAhead()) parseClosureSignature();
  parseStatementList();
  expect(TokenKind::RBrace);
  close(closure);
}

// Whether the tokens after `{` up to an `in` form a closure signature.
bool Parser::closureSignatureAhead() const {
  int depth = 0;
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
    skipBalanced();
    close(captures);
  }
  if (at(TokenKind::LParen)) {
    bump();
    while (!atEnd() && !at(TokenKind::RParen) && !atKeyword(Keyword::In)) {
      uint32_t before = pos_;
      auto param = open(NodeKind::Parameter);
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
        if (atLabel()) {
          bump();
          bump();
        }
        parseExpr();
        if (!accept(TokenKind::Comma) && pos_ == before) break;
      }
      expect(TokenKind::RParen);
      close(interpolation);
      contentEnd = tokens_[pos_ - 1].end;
    } else if (t.kind == TokenKind::StringEnd) {
      contentEnd = t.start;
      bump();
      break;
    } else {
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
  if (isNameToken(cur()) && !cur().has(kTokenSpaceBefore)) {
    bump();
    if (atOperator("<") && genericArgumentsAhead()) skipGenericArguments();
  }
  for (;;) {
    if (cur().has(kTokenSpaceBefore) && !at(TokenKind::Period)) break;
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
    const Token& t = cur();
    b_->setAux(macro.node, t.start + 1, t.end);
    bump();
    if (at(TokenKind::LParen) && !cur().has(kTokenNewlineBefore)) {
      parseArgumentList(TokenKind::RParen);
    }
    parseTrailingClosures(ctx);
    close(macro);
    return;
  }
  const Token& t = cur();
  std::string_view name = textOf(t).substr(1);
  if (name.empty()) {  // a `#` that names nothing: a region of its own, as it is an operand
    b_->damage(pos_);
    leaf(NodeKind::UnexpectedText);
    return;
  }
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
  if (name == "colorLiteral" || name == "imageLiteral" || name == "fileLiteral") {
    if (at(TokenKind::LParen)) skipBalanced();
    close(macro);
    return;
  }
  if (name == "selector" || name == "keyPath") {
    if (at(TokenKind::LParen)) {
      bump();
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
  if (atOperator("<") && !cur().has(kTokenSpaceBefore) && genericArgumentsAhead()) {
    skipGenericArguments();
  }
  if (at(TokenKind::LParen) && !cur().has(kTokenNewlineBefore)) {
    parseArgumentList(TokenKind::RParen);
  }
  parseTrailingClosures(ctx);
  close(macro);
}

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
        if (t.keyword != Keyword::None && t.keyword != Keyword::Any &&
            t.keyword != Keyword::CapitalSelf && t.keyword != Keyword::Some) {
          return false;
        }
        break;
      case TokenKind::Period:
      case TokenKind::Colon:
      case TokenKind::Comma:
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
      if (atOperator("<") && !cur().has(kTokenSpaceBefore)) skipGenericArguments();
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
      if (isNameToken(cur())) bump();
      if (at(TokenKind::LParen) && !cur().has(kTokenSpaceBefore)) skipBalanced();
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
    if (atOperator("<") && !cur().has(kTokenSpaceBefore)) skipGenericArguments();
    return;
  }
  b_->damage(pos_);
}

}  // namespace

std::unique_ptr<SyntaxTree> parseNative(std::string source) {
  return Parser(std::move(source)).run();
}

}  // namespace kestrivane::syntax
