#pragma once

#include <cstdint>
#include <iterator>
#include <map>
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

// One node with every field spelled out: what `SyntaxTree::node` returns and what the
// lowering builds before the tree packs it. Nodes live in pre-order, so the subtree of node i
// is the index range [i, subtreeEnd) and every descendant search is a linear scan.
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

// How a tree stores one node: 16 bytes. Lengths and distances are 16-bit; a value of
// 0xffff or more is stored as 0xffff and kept whole in the tree's escape table. Differences
// are taken modulo 2^32, so every NodeData value round-trips exactly. The kind-specific span
// lives in a side table of the tree, since most nodes have none.
struct PackedNode {
  uint32_t start;
  uint16_t length;       // end - start
  uint16_t leading;      // start - fullStart
  uint16_t trailing;     // fullEnd - end
  uint16_t parentDelta;  // index - parent (1 for the root, whose parent is kNoNode)
  uint16_t subtreeSize;  // subtreeEnd - index
  NodeKind kind;
  uint8_t flags;  // NodeFlag bits, plus a private bit marking nodes with a span
};
static_assert(sizeof(PackedNode) == 16);

inline constexpr uint32_t kNoNode = 0xffffffffu;

enum NodeFlag : uint8_t {
  kFlagMultilineString = 1,  // """ ... """
  kFlagRawString = 2,        // #" ... "#
  kFlagHasLabel = 4,         // Argument / AdditionalTrailingClosure with a label
  kFlagIsLet = 8,            // VariableDecl introduced by `let`
  kFlagAliased = 16,         // DeclRef / TypeAnnotation read under another name (aliasNames)
};

// Name -> the name it is read as (see SyntaxTree::aliasNames).
using NameAliases = std::map<std::string, std::string, std::less<>>;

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
  inline NodeKind kind() const;
  bool is(NodeKind kind) const { return *this && this->kind() == kind; }
  // Expression kinds in the sense of the rule vocabulary (see isExpressionKind).
  bool isExpression() const { return *this && isExpressionKind(kind()); }

  // Byte offsets into the file text.
  inline uint32_t fullStart() const;  // position (with leading trivia)
  inline uint32_t start() const;      // position after leading trivia
  inline uint32_t end() const;        // end before trailing trivia
  inline uint32_t fullEnd() const;    // end with trailing trivia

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
  bool hasLabel() const { return hasFlag(kFlagHasLabel); }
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
  bool isMultilineString() const { return hasFlag(kFlagMultilineString); }
  bool isRawString() const { return hasFlag(kFlagRawString); }

  // --- PrefixOperatorExpr / PostfixOperatorExpr / BinaryOperator / AssignmentOperator /
  //     CastOperator (`as`, `as?`, `as!`, `is`): the operator as written
  std::string_view operatorText() const;
  SyntaxNode operand() const;  // Prefix/PostfixOperatorExpr, OptionalChaining, ForceUnwrap

  // --- SequenceExpr: operands and operators as written, before precedence
  std::vector<SyntaxNode> elements() const;

  // --- VariableDecl
  bool isLet() const { return hasFlag(kFlagIsLet); }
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

  // All fields at once, unpacked.
  NodeData data() const;

 private:
  inline bool hasFlag(NodeFlag flag) const;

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
  // Parses any bytes with the native parser (parseNative); never fails, takes time linear
  // in the text. A text too long for 32-bit offsets is not parsed: it is marked severe and
  // the tree is the source file node alone.
  static std::unique_ptr<SyntaxTree> parse(std::string source);

  std::string_view source() const { return source_; }
  // Reads every name in `aliases` as the name it maps to: a DeclRef spelled `from` (callee,
  // reference or member name) has the baseName `to`, and a type annotation spelled `from`,
  // `from!` or `from?` has the typeText `to` with the same mark. Node texts stay as written.
  // Call before the tree is read; a later call replaces the earlier aliases.
  void aliasNames(const NameAliases& aliases);
  // The name node `index` is read as; only for nodes flagged kFlagAliased.
  std::string_view aliasOf(uint32_t index) const;
  SyntaxNode root() const { return SyntaxNode(this, 0); }
  size_t nodeCount() const { return nodes_.size(); }
  // One node unpacked. Always inlined, so that `node(i).kind` costs no more than kindOf(i);
  // the single-field accessors below say the same more directly.
  [[gnu::always_inline]] NodeData node(uint32_t index) const {
    return NodeData{kindOf(index),      flagsOf(index),    parentOf(index), subtreeEndOf(index),
                    fullStartOf(index), startOf(index),    endOf(index),    fullEndOf(index),
                    auxStartOf(index),  auxLengthOf(index)};
  }
  NodeKind kindOf(uint32_t index) const { return nodes_[index].kind; }
  uint8_t flagsOf(uint32_t index) const {
    return static_cast<uint8_t>(nodes_[index].flags & ~kHasAux);
  }
  uint32_t parentOf(uint32_t index) const {
    return index - field(index, kParentDelta, nodes_[index].parentDelta);
  }
  uint32_t subtreeEndOf(uint32_t index) const {
    return index + field(index, kSubtreeSize, nodes_[index].subtreeSize);
  }
  uint32_t startOf(uint32_t index) const { return nodes_[index].start; }
  uint32_t fullStartOf(uint32_t index) const {
    return nodes_[index].start - field(index, kLeading, nodes_[index].leading);
  }
  uint32_t endOf(uint32_t index) const {
    return nodes_[index].start + field(index, kLength, nodes_[index].length);
  }
  uint32_t fullEndOf(uint32_t index) const {
    return endOf(index) + field(index, kTrailing, nodes_[index].trailing);
  }
  // The kind-specific span (name, label, operator, string content); 0, 0 when unset.
  uint32_t auxStartOf(uint32_t index) const {
    return (nodes_[index].flags & kHasAux) ? auxStartSlow(index) : 0;
  }
  uint32_t auxLengthOf(uint32_t index) const {
    return (nodes_[index].flags & kHasAux) ? auxLengthSlow(index) : 0;
  }
  std::string_view auxText(uint32_t index) const;  // that span as text

  // Location converter: byte offset -> 1-based line and UTF-8 byte column.
  // LF, CR and CR LF each count as one line break.
  SourcePosition position(uint32_t offset) const;

  // Missing tokens plus one per unexpected-text region, counted up to 21.
  int damageCount() const { return damageCount_; }
  // Byte offset of the first damage the native parser met (kNoNode when none, or unknown).
  uint32_t firstDamageOffset() const { return firstDamageOffset_; }
  // More than 20 damage marks, or a text that was not parsed (too long, or the reference
  // parser ran out of time).
  bool hasSevereSyntaxIssues() const { return unparsed_ || damageCount_ > 20; }

  // Bytes held by this tree: the object itself, the packed nodes, the escape and span
  // tables and the line table, plus the buffer of its copy of the source text.
  size_t memoryUsage() const;
  // The same without the text buffer: what the tree adds on top of the file it was given.
  size_t memoryUsageWithoutText() const;

 private:
  friend class Lowering;
  friend class TreeBuilder;
  SyntaxTree() = default;

  // Fills lineStarts_ from source_.
  void buildLineTable();

  static constexpr uint16_t kEscape = 0xffff;
  // Set in the stored flags of nodes with an entry in aux_ (NodeFlag values stay below it).
  static constexpr uint8_t kHasAux = 0x80;
  enum Field : uint8_t {
    kLength,
    kLeading,
    kTrailing,
    kParentDelta,
    kSubtreeSize,
    kAuxOffset,
    kAuxLength
  };
  struct Escape {
    uint32_t index;
    Field field;
    uint32_t value;
  };
  // Escaped like the node fields: offset = auxStart - start of the node.
  struct AuxSpan {
    uint32_t index;
    uint16_t offset;
    uint16_t length;
  };

  uint32_t field(uint32_t index, Field which, uint16_t stored) const {
    return stored != kEscape ? stored : escaped(index, which);
  }
  [[gnu::pure]] uint32_t escaped(uint32_t index, Field which) const;
  const AuxSpan* findAux(uint32_t index) const;
  [[gnu::pure]] uint32_t auxStartSlow(uint32_t index) const;
  [[gnu::pure]] uint32_t auxLengthSlow(uint32_t index) const;
  // Replaces the nodes with the packed form of `wide` (one linear pass).
  void pack(const std::vector<NodeData>& wide);
  [[gnu::noinline]] void addEscape(uint32_t index, Field which, uint32_t value);

  std::string source_;
  std::vector<PackedNode> nodes_;
  // Values that do not fit their 16-bit field, sorted by node index, then field.
  std::vector<Escape> escapes_;
  std::vector<AuxSpan> aux_;  // nodes with a kind-specific span, sorted by index
  std::vector<std::pair<uint32_t, std::string>> aliases_;  // sorted by index (aliasNames)
  std::vector<uint32_t> lineStarts_;                       // offset of the first byte of every line
  int damageCount_ = 0;
  uint32_t firstDamageOffset_ = kNoNode;
  bool unparsed_ = false;
};

inline NodeKind SyntaxNode::kind() const {
  return tree_->kindOf(index_);
}
inline uint32_t SyntaxNode::fullStart() const {
  return tree_->fullStartOf(index_);
}
inline uint32_t SyntaxNode::start() const {
  return tree_->startOf(index_);
}
inline uint32_t SyntaxNode::end() const {
  return tree_->endOf(index_);
}
inline uint32_t SyntaxNode::fullEnd() const {
  return tree_->fullEndOf(index_);
}
inline bool SyntaxNode::hasFlag(NodeFlag flag) const {
  return *this && (tree_->flagsOf(index_) & flag);
}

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

}  // namespace kestrivane::syntax
