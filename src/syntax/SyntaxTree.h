#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/NodeKind.h"

namespace kestrivane::syntax {

class SyntaxTree;

// 1-based line, 1-based column counted in UTF-8 bytes.
struct SourcePosition {
  int64_t line = 1;
  int64_t column = 1;
  bool operator==(const SourcePosition&) const = default;
};

// Storage of one node. Nodes live in pre-order in one vector, so the subtree of node i is
// the index range [i, subtreeEnd) and every descendant search is a linear scan.
struct NodeData {
  NodeKind kind;
  uint8_t flags;        // kind-specific bits (see NodeFlag)
  uint32_t parent;      // index of the parent; kNoNode for the root
  uint32_t subtreeEnd;  // one past the last descendant
  uint32_t fullStart;   // start including leading trivia
  uint32_t start;       // start after leading trivia
  uint32_t end;         // end before trailing trivia
  uint32_t fullEnd;     // end including trailing trivia
  uint32_t auxStart;    // kind-specific text span (name, label, operator), see accessors
  uint32_t auxLength;
};

inline constexpr uint32_t kNoNode = 0xffffffffu;

enum NodeFlag : uint8_t {
  kFlagMultilineString = 1,  // """ ... """
  kFlagRawString = 2,        // #" ... "#
  kFlagHasLabel = 4,         // Argument / AdditionalTrailingClosure with a label
  kFlagIsLet = 8,            // VariableDecl introduced by `let`
};

// A light handle to one node of a tree: a tree pointer and an index. Cheap to copy.
// Kind-specific accessors return a null node (or an empty text) when they do not apply.
class SyntaxNode {
 public:
  SyntaxNode() = default;
  SyntaxNode(const SyntaxTree* tree, uint32_t index) : tree_(tree), index_(index) {}

  explicit operator bool() const { return tree_ != nullptr && index_ != kNoNode; }
  bool operator==(const SyntaxNode& other) const = default;

  const SyntaxTree& tree() const { return *tree_; }
  uint32_t index() const { return index_; }
  NodeKind kind() const { return data().kind; }
  bool is(NodeKind kind) const { return *this && data().kind == kind; }
  // Expression kinds in the sense of the rule vocabulary (see isExpressionKind).
  bool isExpression() const { return *this && isExpressionKind(data().kind); }

  // Byte offsets into the file text.
  uint32_t fullStart() const { return data().fullStart; }  // position (with leading trivia)
  uint32_t start() const { return data().start; }          // position after leading trivia
  uint32_t end() const { return data().end; }              // end before trailing trivia
  uint32_t fullEnd() const { return data().fullEnd; }      // end with trailing trivia

  std::string_view text() const;         // fullStart..fullEnd: trivia included
  std::string_view trimmedText() const;  // start..end

  SyntaxNode parent() const;
  SyntaxNode firstChild() const;
  SyntaxNode nextSibling() const;
  size_t childCount() const;
  SyntaxNode child(size_t n) const;  // n-th child or null

  class ChildIterator;
  struct ChildRange;
  ChildRange children() const;
  // All descendants in pre-order (source order), the node itself excluded.
  struct DescendantRange;
  DescendantRange descendants() const;
  // True when `other` lies inside this node's subtree (this node excluded).
  bool isAncestorOf(SyntaxNode other) const;

  // --- CallExpr: `callee(args) { trailing } label: { more }`
  SyntaxNode calledExpression() const;
  SyntaxNode argumentList() const;  // ArgumentList node, or null when there are no parentheses
  std::vector<SyntaxNode> arguments() const;  // the Argument nodes, in order
  SyntaxNode firstArgument() const;           // first Argument, or null
  SyntaxNode trailingClosure() const;         // ClosureExpr written after the parentheses
  std::vector<SyntaxNode> additionalTrailingClosures() const;  // AdditionalTrailingClosure

  // --- Argument (`label: expr` or `expr`), AdditionalTrailingClosure (`label: { }`)
  bool hasLabel() const { return *this && (data().flags & kFlagHasLabel); }
  std::string_view label() const;  // empty when there is none
  SyntaxNode expression() const;   // the argument's value / the closure; also TryExpr, AwaitExpr

  // --- DeclRef: `Button`, `self`, `Self`, `closeButton`
  std::string_view baseName() const;

  // --- MemberAccess: `base.member` or `.member` (no base)
  SyntaxNode base() const;  // null for the implicit `.member`
  std::string_view memberName() const;
  SyntaxNode memberNameNode() const;  // the DeclRef holding the member name

  // --- StringLiteral
  // Source text between the opening and closing delimiters, exactly as written.
  std::string_view contentText() const;
  std::vector<SyntaxNode> segments() const;  // StringSegment and Interpolation nodes
  bool isMultilineString() const { return *this && (data().flags & kFlagMultilineString); }
  bool isRawString() const { return *this && (data().flags & kFlagRawString); }

  // --- PrefixOperatorExpr / PostfixOperatorExpr / BinaryOperator / AssignmentOperator /
  //     CastOperator (`as`, `as?`, `as!`, `is`): the operator as written
  std::string_view operatorText() const;
  SyntaxNode operand() const;  // Prefix/PostfixOperatorExpr, OptionalChaining, ForceUnwrap

  // --- SequenceExpr: operands and operators as written, before precedence
  std::vector<SyntaxNode> elements() const;

  // --- VariableDecl
  bool isLet() const { return *this && (data().flags & kFlagIsLet); }
  std::vector<SyntaxNode> bindings() const;  // PatternBinding nodes

  // --- PatternBinding
  SyntaxNode pattern() const;           // IdentifierPattern, TuplePattern, WildcardPattern, ...
  SyntaxNode typeAnnotation() const;    // TypeAnnotation or null
  SyntaxNode initializer() const;       // Initializer (`= value`) or null
  SyntaxNode initializerValue() const;  // the expression after `=`, or null
  SyntaxNode accessorBlock() const;     // AccessorBlock (`{ get }`, computed body) or null

  // --- TypeAnnotation: the type's text, trimmed (`UIButton!`)
  std::string_view typeText() const;

  // --- IdentifierPattern, ClassDecl, StructDecl, EnumDecl, ProtocolDecl, FunctionDecl,
  //     ExtensionDecl (extended type), TypeAliasDecl: the declared name
  std::string_view name() const;

  // --- ClassDecl / StructDecl / EnumDecl / ExtensionDecl / ProtocolDecl
  SyntaxNode inheritanceClause() const;            // InheritanceClause or null
  std::vector<SyntaxNode> inheritedTypes() const;  // InheritedType nodes (trimmedText = type)
  SyntaxNode memberBlock() const;                  // MemberBlock or null

  // --- FunctionDecl / InitializerDecl
  SyntaxNode body() const;  // CodeBlock or null
  // --- Declarations: modifier keywords and attributes written before the introducer
  std::vector<SyntaxNode> modifiers() const;         // DeclModifier and Attribute nodes
  bool hasModifier(std::string_view keyword) const;  // e.g. "override", "static"

  // --- ClosureExpr: the statements of its body (closure signature excluded)
  std::vector<SyntaxNode> statements() const;

  const NodeData& data() const;

 private:
  const SyntaxTree* tree_ = nullptr;
  uint32_t index_ = kNoNode;
};

class SyntaxNode::ChildIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = SyntaxNode;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = SyntaxNode;

  ChildIterator() = default;
  ChildIterator(const SyntaxTree* tree, uint32_t index) : tree_(tree), index_(index) {}
  SyntaxNode operator*() const { return SyntaxNode(tree_, index_); }
  ChildIterator& operator++();
  ChildIterator operator++(int) {
    auto copy = *this;
    ++*this;
    return copy;
  }
  bool operator==(const ChildIterator& other) const { return index_ == other.index_; }

 private:
  const SyntaxTree* tree_ = nullptr;
  uint32_t index_ = kNoNode;
};

struct SyntaxNode::ChildRange {
  ChildIterator first;
  ChildIterator last;
  ChildIterator begin() const { return first; }
  ChildIterator end() const { return last; }
};

struct SyntaxNode::DescendantRange {
  const SyntaxTree* tree;
  uint32_t from;  // first descendant index
  uint32_t to;    // one past the last
  struct Iterator {
    const SyntaxTree* tree;
    uint32_t index;
    SyntaxNode operator*() const { return SyntaxNode(tree, index); }
    Iterator& operator++() {
      ++index;
      return *this;
    }
    bool operator==(const Iterator& other) const { return index == other.index; }
  };
  Iterator begin() const { return {tree, from}; }
  Iterator end() const { return {tree, to}; }
};

// A parsed file: the original text, the lowered nodes and the line table.
// Node texts are slices of `source()`; the tree owns a copy of the text.
class SyntaxTree {
 public:
  // Parses any bytes; never fails. Parses that run past the time bound are marked severe
  // (the tree is then the source file node alone). Directive lines and comments are
  // blanked in the text tree-sitter sees; node texts always come from `source`.
  static std::unique_ptr<SyntaxTree> parse(std::string source);
  // The same with another time bound for tree-sitter (microseconds, 0 = none).
  static std::unique_ptr<SyntaxTree> parse(std::string source, uint64_t timeoutMicros);
  static constexpr uint64_t kDefaultTimeoutMicros = 3'000'000;

  std::string_view source() const { return source_; }
  SyntaxNode root() const { return SyntaxNode(this, 0); }
  size_t nodeCount() const { return nodes_.size(); }
  const NodeData& node(uint32_t index) const { return nodes_[index]; }

  // Location converter: byte offset -> 1-based line and UTF-8 byte column.
  // LF, CR and CR LF each count as one line break.
  SourcePosition position(uint32_t offset) const;

  // Missing tokens plus one per unexpected-text region, counted up to 21.
  int damageCount() const { return damageCount_; }
  // More than 20 damage marks, or a parse that ran out of time.
  bool hasSevereSyntaxIssues() const { return timedOut_ || damageCount_ > 20; }

  // Approximate heap bytes held by this tree, its copy of the source text included.
  size_t memoryUsage() const;

 private:
  friend class Lowering;
  SyntaxTree() = default;

  std::string source_;
  std::vector<NodeData> nodes_;
  std::vector<uint32_t> lineStarts_;  // offset of the first byte of every line
  int damageCount_ = 0;
  bool timedOut_ = false;
};

// A depth-first walk in source order that never visits parser-inserted (missing) nodes,
// because the lowered tree holds none. Explicit stack: depth is not limited by recursion.
enum class WalkAction { visitChildren, skipChildren };

class SyntaxVisitor {
 public:
  virtual ~SyntaxVisitor() = default;
  virtual WalkAction visit(SyntaxNode node) {
    (void)node;
    return WalkAction::visitChildren;
  }
  virtual void visitPost(SyntaxNode node) { (void)node; }
  void walk(SyntaxNode root);
};

// Tree-sitter parse with nothing else, for measuring the parser floor.
// Returns the number of tree-sitter nodes.
size_t parseOnly(std::string_view source);

}  // namespace kestrivane::syntax
