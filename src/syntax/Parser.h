#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/Lexer.h"
#include "syntax/NativeParser.h"
#include "syntax/SyntaxTree.h"
#include "syntax/TreeBuilder.h"

// The hand-written recursive-descent parser behind parseNative. Its methods are defined by
// grammar area: ParserDeclarations.cpp, ParserStatements.cpp, ParserExpressions.cpp and
// ParserTypes.cpp.
namespace kestrivane::syntax::native {

// What the expression being parsed may contain.
struct ExprContext {
  bool noTrailingClosure = false;  // `if`/`guard`/`while`/`for`/`switch` heads
  bool pattern = false;            // case patterns: `let x` binds, `_` is a wildcard
  bool binding = false;            // under `let`/`var` in a pattern: names are bound
};

bool isModifierKeyword(Keyword k);
// Keywords that start a statement or declaration and so can never be a name in a list.
bool isStatementKeyword(Keyword k);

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
  // An operator token is split only right after a `>` in it that closes a generic argument
  // list, so each `>` but a token's last is at most one split: room for all of them up front
  // keeps references to earlier tokens valid across the insertions (and splitOperator never
  // grows the vector).
  void reserveForSplits() {
    size_t room = 0;
    for (const Token& t : tokens_) {
      if (t.kind != TokenKind::Operator || t.end - t.start < 2) continue;
      std::string_view op = textOf(t);
      if (op == "->") continue;
      for (size_t k = 0; k + 1 < op.size(); ++k) room += op[k] == '>';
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
  uint32_t genericArgumentsEnd(uint32_t i) const;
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
  void skipWhereRequirements();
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
  bool typeAttributeTakesArguments(const Token& name) const;
  bool typeAttributeArgumentsAhead(bool required) const;

  std::vector<Token> tokens_;
  TreeBuilder builder_;
  TreeBuilder* b_;
  std::string_view text_;
  uint32_t pos_ = 0;
  int depth_ = 0;
  size_t splitMoves_ = 0;  // tokens moved by splitOperator
};

}  // namespace kestrivane::syntax::native
