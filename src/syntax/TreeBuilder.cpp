/*
 * Fills a flat pre-order node vector as a parser opens, closes, wraps and adds leaf nodes, then
 * hands it to the SyntaxTree in packed form. While building, each node keeps only its subtree
 * size. finish() derives parents and subtree ends from those sizes in one pass, using a stack of
 * open ancestors.
 */
#include "syntax/TreeBuilder.h"

#include <algorithm>

namespace kestrivane::syntax {

TreeBuilder::TreeBuilder(const std::vector<Token>& tokens, std::string source)
    : tokens_(tokens), tree_(new SyntaxTree()) {
  tree_->source_ = std::move(source);
}

TreeBuilder::Mark TreeBuilder::open(NodeKind kind, uint32_t next) {
  const Token& t = tokens_[next];
  nodes_.push_back(BuildNode{kind, 0, 0, t.fullStart, t.start, t.start, t.start, 0, 0});
  return Mark{size() - 1, next};
}

void TreeBuilder::close(Mark mark, uint32_t next) {
  if (next == mark.token) {
    nodes_.resize(mark.node);  // no token of its own: only missing parts
    return;
  }
  // closes_ lets unexpected() see that a node was closed after the last unexpected region, so a
  // later skipped token will not join that region.
  ++closes_;
  BuildNode& n = nodes_[mark.node];
  const Token& last = tokens_[next - 1];
  n.end = last.end;
  n.fullEnd = last.trailingEnd;
  n.size = size() - mark.node;
}

TreeBuilder::Mark TreeBuilder::wrap(uint32_t first, NodeKind kind) {
  const BuildNode& child = nodes_[first];
  BuildNode n{kind, 0, 0, child.fullStart, child.start, child.start, child.start, 0, 0};
  nodes_.insert(nodes_.begin() + first, n);
  ++closes_;
  return Mark{first, 0};
}

void TreeBuilder::unexpected(uint32_t token) {
  // Example: tokens 7 and 8 are skipped in a row. Token 7 makes a new UnexpectedText leaf and
  // records it with next 8. Token 8 finds that leaf last, next equal to 8 and closes_ unchanged,
  // so extend() stretches the leaf and damage stays counted once.
  bool joins = openRegion_ == size() - 1 && openRegionNext_ == token &&
               openRegionCloses_ == closes_ && nodes_[openRegion_].kind == NodeKind::UnexpectedText;
  if (joins) {
    extend(openRegion_, token + 1);
  } else {
    damage(token);
    leaf(NodeKind::UnexpectedText, token);
  }
  endUnexpectedRegion(size() - 1, token + 1);
}

void TreeBuilder::leaf(NodeKind kind, uint32_t token) {
  const Token& t = tokens_[token];
  nodes_.push_back(BuildNode{kind, 0, 1, t.fullStart, t.start, t.end, t.trailingEnd, 0, 0});
}

void TreeBuilder::rawLeaf(NodeKind kind, uint32_t start, uint32_t end) {
  nodes_.push_back(BuildNode{kind, 0, 1, start, start, end, end, 0, 0});
}

std::unique_ptr<SyntaxTree> TreeBuilder::finish(uint32_t consumedTokens) {
  auto sourceSize = static_cast<uint32_t>(tree_->source_.size());
  BuildNode& root = nodes_[0];
  root.fullStart = 0;
  root.fullEnd = sourceSize;
  if (consumedTokens == 0) {
    // With no token consumed, the root is empty and sits at the end of the source, after all
    // trivia.
    root.start = root.end = sourceSize;
  } else {
    root.end = tokens_[consumedTokens - 1].end;
  }
  root.size = size();
  std::vector<NodeData> wide(nodes_.size());
  std::vector<uint32_t> open;  // ancestors of the current node
  for (uint32_t i = 0; i < size(); ++i) {
    const BuildNode& b = nodes_[i];
    while (!open.empty() && i >= wide[open.back()].subtreeEnd) open.pop_back();
    uint32_t parent = open.empty() ? kNoNode : open.back();
    wide[i] = NodeData{b.kind,  b.flags, parent,    i + b.size, b.fullStart,
                       b.start, b.end,   b.fullEnd, b.auxStart, b.auxLength};
    // A leaf can contain nothing, so it is never pushed as an ancestor.
    if (b.size > 1) open.push_back(i);
  }
  tree_->buildLineTable();
  tree_->damageCount_ = std::min(damage_, 21);
  tree_->firstDamageOffset_ = firstDamage_;
  tree_->pack(wide);
  return std::move(tree_);
}

}  // namespace kestrivane::syntax
