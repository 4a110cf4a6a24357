/*
 * Answers structural and kind-specific questions about one node by reading the tree's pre-order
 * array through its index. Every subtree is a contiguous index range, so the first child is the
 * next index and the next sibling starts where the current subtree ends. children(), childCount()
 * and child() therefore step along siblings without any stored child lists. The kind-specific
 * accessors check the node's kind, then either pick direct children of a given kind through the
 * local helpers or read the tree's per-node text span or alias. When an accessor does not apply,
 * it yields a null node or an empty view instead of failing.
 */
#include <algorithm>

#include "syntax/SyntaxTree.h"

namespace kestrivane::syntax {

namespace {

// Strips spaces, tabs, CR and LF from both ends, so "  Int \n" becomes "Int"; an empty or
// all-blank text becomes an empty view.
std::string_view trimWhitespace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

}  // namespace

NodeData SyntaxNode::data() const {
  return tree_->node(index_);
}

std::string_view SyntaxNode::text() const {
  if (!*this) return {};
  uint32_t from = fullStart();
  return tree_->source().substr(from, fullEnd() - from);
}

std::string_view SyntaxNode::trimmedText() const {
  if (!*this) return {};
  uint32_t from = start();
  return tree_->source().substr(from, end() - from);
}

SyntaxNode SyntaxNode::parent() const {
  if (!*this) return {};
  uint32_t up = tree_->parentOf(index_);
  if (up == kNoNode) return {};
  return SyntaxNode(tree_, up);
}

SyntaxNode SyntaxNode::firstChild() const {
  // In pre-order a child, if any, sits right after its parent, so a node whose subtree ends at
  // index_ + 1 is a leaf; for example, node 4 with subtreeEnd 5 has no children.
  if (!*this || index_ + 1 >= tree_->subtreeEndOf(index_)) return {};
  return SyntaxNode(tree_, index_ + 1);
}

// The next sibling begins where this subtree ends, unless that index already lies outside the
// parent's subtree. Example: parent 2 ends at 9 and node 3 ends at 6, so node 3's sibling is 6;
// node 6 ends at 9 and has none. The root has no parent and so no sibling.
SyntaxNode SyntaxNode::nextSibling() const {
  if (!*this) return {};
  uint32_t up = tree_->parentOf(index_);
  if (up == kNoNode) return {};
  uint32_t next = tree_->subtreeEndOf(index_);
  if (next >= tree_->subtreeEndOf(up)) return {};
  return SyntaxNode(tree_, next);
}

// Counting walks the sibling chain, so this and child(n) cost time linear in the number of
// children, not in the subtree size.
size_t SyntaxNode::childCount() const {
  size_t count = 0;
  for (SyntaxNode c = firstChild(); c; c = c.nextSibling()) ++count;
  return count;
}

SyntaxNode SyntaxNode::child(size_t n) const {
  SyntaxNode c = firstChild();
  for (; c && n > 0; --n) c = c.nextSibling();
  return c;
}

// Advancing asks the node for its next sibling and marks the end with kNoNode. Equality compares
// only indices, so this meets the end iterator that children() builds, and advancing an end
// iterator leaves it at the end.
SyntaxNode::ChildIterator& SyntaxNode::ChildIterator::operator++() {
  SyntaxNode next = SyntaxNode(tree_, index_).nextSibling();
  index_ = next ? next.index() : kNoNode;
  return *this;
}

SyntaxNode::ChildRange SyntaxNode::children() const {
  SyntaxNode first = firstChild();
  return ChildRange{ChildIterator(tree_, first ? first.index() : kNoNode),
                    ChildIterator(tree_, kNoNode)};
}

SyntaxNode::DescendantRange SyntaxNode::descendants() const {
  if (!*this) return DescendantRange{tree_, 0, 0};
  return DescendantRange{tree_, index_ + 1, tree_->subtreeEndOf(index_)};
}

// A pure index range test with no parent walk; handles from different trees are never related, and
// a node is not its own ancestor.
bool SyntaxNode::isAncestorOf(SyntaxNode other) const {
  return *this && other && tree_ == other.tree_ && other.index_ > index_ &&
         other.index_ < tree_->subtreeEndOf(index_);
}

namespace {

SyntaxNode childOfKind(SyntaxNode node, NodeKind kind) {
  if (!node) return {};
  for (SyntaxNode c : node.children()) {
    if (c.kind() == kind) return c;
  }
  return {};
}

// All direct children of the kind, in source order; a null parent, passed in when a caller's child
// lookup failed, gives an empty vector.
std::vector<SyntaxNode> childrenOfKind(SyntaxNode node, NodeKind kind) {
  std::vector<SyntaxNode> result;
  if (!node) return result;
  for (SyntaxNode c : node.children()) {
    if (c.kind() == kind) result.push_back(c);
  }
  return result;
}

SyntaxNode firstExpressionChild(SyntaxNode node) {
  if (!node) return {};
  for (SyntaxNode c : node.children()) {
    if (c.isExpression()) return c;
  }
  return {};
}

std::string_view auxText(const SyntaxNode& node) {
  return node.tree().auxText(node.index());
}

bool isCallLike(NodeKind kind) {
  return kind == NodeKind::CallExpr || kind == NodeKind::SubscriptCall ||
         kind == NodeKind::MacroExpansion;
}

}  // namespace

// Only CallExpr and SubscriptCall have a callee, which is the first child when that child is an
// expression; a MacroExpansion gets a null node here.
SyntaxNode SyntaxNode::calledExpression() const {
  if (!is(NodeKind::CallExpr) && !is(NodeKind::SubscriptCall)) return {};
  SyntaxNode first = firstChild();
  if (!first || !first.isExpression()) return {};
  return first;
}

SyntaxNode SyntaxNode::argumentList() const {
  if (!*this || !isCallLike(kind())) return {};
  return childOfKind(*this, NodeKind::ArgumentList);
}

std::vector<SyntaxNode> SyntaxNode::arguments() const {
  return childrenOfKind(argumentList(), NodeKind::Argument);
}

SyntaxNode SyntaxNode::firstArgument() const {
  return childOfKind(argumentList(), NodeKind::Argument);
}

// Skipping the callee keeps a closure that is itself called from being taken for a trailing
// closure. For MacroExpansion the callee is null, so any ClosureExpr child counts.
SyntaxNode SyntaxNode::trailingClosure() const {
  if (!*this || !isCallLike(kind())) return {};
  SyntaxNode callee = calledExpression();
  for (SyntaxNode c : children()) {
    if (c.kind() == NodeKind::ClosureExpr && c != callee) return c;
  }
  return {};
}

std::vector<SyntaxNode> SyntaxNode::additionalTrailingClosures() const {
  if (!*this || !isCallLike(kind())) return {};
  return childrenOfKind(childOfKind(*this, NodeKind::AdditionalTrailingClosures),
                        NodeKind::AdditionalTrailingClosure);
}

std::string_view SyntaxNode::label() const {
  if (!hasLabel()) return {};
  return auxText(*this);
}

// An AdditionalTrailingClosure's value is its ClosureExpr child; for any other node, such as
// Argument, TryExpr or Initializer, it is the first child of an expression kind.
SyntaxNode SyntaxNode::expression() const {
  if (!*this) return {};
  if (kind() == NodeKind::AdditionalTrailingClosure)
    return childOfKind(*this, NodeKind::ClosureExpr);
  return firstExpressionChild(*this);
}

std::string_view SyntaxNode::baseName() const {
  if (!is(NodeKind::DeclRef)) return {};
  if (hasFlag(kFlagAliased)) return tree_->aliasOf(index_);
  return trimmedText();
}

SyntaxNode SyntaxNode::base() const {
  if (!is(NodeKind::MemberAccess)) return {};
  SyntaxNode first = firstChild();
  if (!first || !first.nextSibling()) return {};  // only the member name: implicit `.member`
  return first;
}

// The member name is the last child, found by walking all children; if that child is not a DeclRef
// the result is null and memberName() reads empty.
SyntaxNode SyntaxNode::memberNameNode() const {
  if (!is(NodeKind::MemberAccess)) return {};
  SyntaxNode last;
  for (SyntaxNode c : children()) last = c;
  return last.is(NodeKind::DeclRef) ? last : SyntaxNode();
}

std::string_view SyntaxNode::memberName() const {
  return memberNameNode().baseName();
}

std::string_view SyntaxNode::contentText() const {
  if (!is(NodeKind::StringLiteral)) return {};
  return auxText(*this);
}

std::vector<SyntaxNode> SyntaxNode::segments() const {
  std::vector<SyntaxNode> result;
  if (!is(NodeKind::StringLiteral)) return result;
  for (SyntaxNode c : children()) {
    if (c.kind() == NodeKind::StringSegment || c.kind() == NodeKind::Interpolation) {
      result.push_back(c);
    }
  }
  return result;
}

// Prefix and postfix expressions contain their operand, so their operator comes from the text
// span; the standalone operator kinds are just their own trimmed text.
std::string_view SyntaxNode::operatorText() const {
  if (!*this) return {};
  switch (kind()) {
    case NodeKind::PrefixOperatorExpr:
    case NodeKind::PostfixOperatorExpr:
      return auxText(*this);
    case NodeKind::AssignmentOperator:
    case NodeKind::BinaryOperator:
    case NodeKind::CastOperator:
      return trimmedText();
    default:
      return {};
  }
}

SyntaxNode SyntaxNode::operand() const {
  if (!*this) return {};
  switch (kind()) {
    case NodeKind::PrefixOperatorExpr:
    case NodeKind::PostfixOperatorExpr:
    case NodeKind::OptionalChaining:
    case NodeKind::ForceUnwrap:
      return firstExpressionChild(*this);
    default:
      return {};
  }
}

// Returns every child of the ExprList, operators included, in written order; a sequence without an
// ExprList gives an empty vector.
std::vector<SyntaxNode> SyntaxNode::elements() const {
  std::vector<SyntaxNode> result;
  if (!is(NodeKind::SequenceExpr)) return result;
  SyntaxNode list = childOfKind(*this, NodeKind::ExprList);
  if (!list) return result;
  for (SyntaxNode c : list.children()) result.push_back(c);
  return result;
}

std::vector<SyntaxNode> SyntaxNode::bindings() const {
  if (!is(NodeKind::VariableDecl)) return {};
  return childrenOfKind(*this, NodeKind::PatternBinding);
}

SyntaxNode SyntaxNode::pattern() const {
  if (!is(NodeKind::PatternBinding)) return {};
  for (SyntaxNode c : children()) {
    switch (c.kind()) {
      case NodeKind::IdentifierPattern:
      case NodeKind::TuplePattern:
      case NodeKind::WildcardPattern:
      case NodeKind::OtherPattern:
        return c;
      default:
        break;
    }
  }
  return {};
}

SyntaxNode SyntaxNode::typeAnnotation() const {
  if (!is(NodeKind::PatternBinding)) return {};
  return childOfKind(*this, NodeKind::TypeAnnotation);
}

SyntaxNode SyntaxNode::initializer() const {
  if (!is(NodeKind::PatternBinding)) return {};
  return childOfKind(*this, NodeKind::Initializer);
}

SyntaxNode SyntaxNode::initializerValue() const {
  return initializer().expression();
}

SyntaxNode SyntaxNode::accessorBlock() const {
  if (!is(NodeKind::PatternBinding)) return {};
  return childOfKind(*this, NodeKind::AccessorBlock);
}

// An alias wins; otherwise one leading colon and the surrounding blanks are dropped, so ":
// UIButton!" reads "UIButton!".
std::string_view SyntaxNode::typeText() const {
  if (!is(NodeKind::TypeAnnotation)) return {};
  if (hasFlag(kFlagAliased)) return tree_->aliasOf(index_);
  std::string_view text = trimmedText();
  if (!text.empty() && text.front() == ':') text.remove_prefix(1);
  return trimWhitespace(text);
}

std::string_view SyntaxNode::name() const {
  if (!*this) return {};
  switch (kind()) {
    case NodeKind::IdentifierPattern:
    case NodeKind::ClassDecl:
    case NodeKind::StructDecl:
    case NodeKind::EnumDecl:
    case NodeKind::ProtocolDecl:
    case NodeKind::ExtensionDecl:
    case NodeKind::FunctionDecl:
    case NodeKind::OtherDecl:
    case NodeKind::MacroExpansion:
      return auxText(*this);
    default:
      return {};
  }
}

// These lookups do not check the kind: any node with a matching direct child answers, and a null
// node gives null.
SyntaxNode SyntaxNode::inheritanceClause() const {
  return childOfKind(*this, NodeKind::InheritanceClause);
}

std::vector<SyntaxNode> SyntaxNode::inheritedTypes() const {
  return childrenOfKind(inheritanceClause(), NodeKind::InheritedType);
}

SyntaxNode SyntaxNode::memberBlock() const {
  return childOfKind(*this, NodeKind::MemberBlock);
}

SyntaxNode SyntaxNode::body() const {
  return childOfKind(*this, NodeKind::CodeBlock);
}

std::vector<SyntaxNode> SyntaxNode::modifiers() const {
  std::vector<SyntaxNode> result;
  if (!*this) return result;
  for (SyntaxNode c : children()) {
    if (c.kind() == NodeKind::DeclModifier || c.kind() == NodeKind::Attribute) {
      result.push_back(c);
    }
  }
  return result;
}

// Only DeclModifier children are compared, never attributes; "private(set)" matches "private" but
// not "set".
bool SyntaxNode::hasModifier(std::string_view keyword) const {
  if (!*this) return false;
  for (SyntaxNode c : children()) {
    if (c.kind() != NodeKind::DeclModifier) continue;
    std::string_view text = c.trimmedText();
    // `private(set)` is the modifier `private` with a detail.
    text = text.substr(0, text.find('('));
    if (trimWhitespace(text) == keyword) return true;
  }
  return false;
}

// A CodeBlockItemList answers with its own children; any other node uses its CodeBlockItemList
// child, and without one the result is empty.
std::vector<SyntaxNode> SyntaxNode::statements() const {
  if (!*this) return {};
  SyntaxNode list = kind() == NodeKind::CodeBlockItemList
                        ? *this
                        : childOfKind(*this, NodeKind::CodeBlockItemList);
  std::vector<SyntaxNode> result;
  if (!list) return result;
  for (SyntaxNode c : list.children()) result.push_back(c);
  return result;
}

}  // namespace kestrivane::syntax
