#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "syntax/SyntaxTree.h"
#include "syntax/Token.h"

namespace kestrivane::syntax {

// Builds the pre-order node array of a SyntaxTree while a parser consumes tokens. A node is
// opened before its first token and closed after its last one; its spans come from those
// tokens, so a node that received no token is dropped when it closes. A node discovered
// after its first child (a call around its callee, a sequence around its first operand) is
// inserted in front of that child with wrap(). Parents are derived from subtree sizes at the
// end, so an insertion never has to renumber anything.
class TreeBuilder {
 public:
  struct Mark {
    uint32_t node;
    uint32_t token;  // index of the next token when the node was opened
  };

  TreeBuilder(const std::vector<Token>& tokens, std::string source);

  // `next` is the index of the parser's next token.
  Mark open(NodeKind kind, uint32_t next);
  void close(Mark mark, uint32_t next);
  // Opens a node enclosing the (closed) nodes from index `first` on.
  Mark wrap(uint32_t first, NodeKind kind);
  // A node of exactly one token.
  void leaf(NodeKind kind, uint32_t token);
  // A leaf spanning [start, end) with no trivia (string segments).
  void rawLeaf(NodeKind kind, uint32_t start, uint32_t end);

  std::string_view source() const { return tree_->source(); }
  void reserve(size_t tokens) { nodes_.reserve(tokens + 16); }
  // Moves the end of a closed node to the last consumed token (a node grown afterwards).
  void extend(uint32_t node, uint32_t next) {
    const Token& last = tokens_[next - 1];
    nodes_[node].end = last.end;
    nodes_[node].fullEnd = last.trailingEnd;
  }
  uint32_t size() const { return static_cast<uint32_t>(nodes_.size()); }
  void setFlag(uint32_t node, uint8_t flag) { nodes_[node].flags |= flag; }
  void setKind(uint32_t node, NodeKind kind) { nodes_[node].kind = kind; }
  NodeKind kindOf(uint32_t node) const { return nodes_[node].kind; }
  void setAux(uint32_t node, uint32_t start, uint32_t end) {
    nodes_[node].auxStart = start;
    nodes_[node].auxLength = end - start;
  }
  // A missing token, or the first token of an unexpected region, at the token `next`.
  void damage(uint32_t next) {
    if (damage_++ == 0) firstDamage_ = tokens_[next].start;
  }
  // One skipped token: it joins the unexpected region right before it when nothing lies in
  // between (no other node, no closed parent), so a run of skipped tokens is one region
  // counted once.
  void unexpected(uint32_t token);
  // Marks the node just closed as an unexpected region that later skipped tokens may join.
  void endUnexpectedRegion(uint32_t node, uint32_t next) {
    openRegion_ = node;
    openRegionNext_ = next;
    openRegionCloses_ = closes_;
  }
  int damageCount() const { return damage_; }

  // Finishes the root (index 0) and hands over the tree.
  std::unique_ptr<SyntaxTree> finish(uint32_t consumedTokens);

 private:
  struct BuildNode {
    NodeKind kind;
    uint8_t flags;
    uint32_t size;  // nodes in the subtree, itself included
    uint32_t fullStart;
    uint32_t start;
    uint32_t end;
    uint32_t fullEnd;
    uint32_t auxStart;
    uint32_t auxLength;
  };

  const std::vector<Token>& tokens_;
  std::unique_ptr<SyntaxTree> tree_;
  std::vector<BuildNode> nodes_;
  int damage_ = 0;
  uint32_t firstDamage_ = kNoNode;
  // The last unexpected region, the token after it, and closes_ when it ended; closes_
  // counts the nodes closed (or wrapped) since, which would stand between it and a new one.
  uint32_t openRegion_ = kNoNode;
  uint32_t openRegionNext_ = 0;
  uint64_t openRegionCloses_ = 0;
  uint64_t closes_ = 0;
};

}  // namespace kestrivane::syntax
