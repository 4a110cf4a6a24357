/*
 * Holds a parsed file as a pre-order array of 16-byte nodes plus side tables. pack() turns wide
 * NodeData records into that array, storing each length or distance in 16 bits and spilling larger
 * values into escapes_, sorted by node then field. Text spans go to aux_, sorted by node, and
 * readers decode through field() and binary searches. The line table serves offset-to-position
 * lookups, aliasNames() overlays alternate names on the packed nodes, and walk() traverses any
 * subtree without recursion.
 */
#include "syntax/SyntaxTree.h"

#include <algorithm>

#include "syntax/NativeParser.h"

namespace kestrivane::syntax {

std::unique_ptr<SyntaxTree> SyntaxTree::parse(std::string source) {
  if (source.size() < kNoNode - 1) return parseNative(std::move(source));
  // Node offsets are 32-bit: a longer text keeps the source file node alone, marked severe.
  std::unique_ptr<SyntaxTree> tree(new SyntaxTree());
  tree->source_ = std::move(source);
  tree->lineStarts_ = {0};
  tree->unparsed_ = true;
  // The single root has an empty span and subtreeEnd 1, so it has no children and its text is
  // empty; its parent kNoNode packs as delta 1.
  tree->pack({NodeData{NodeKind::SourceFile, 0, kNoNode, 1, 0, 0, 0, 0, 0, 0}});
  return tree;
}

SourcePosition SyntaxTree::position(uint32_t offset) const {
  offset = std::min<uint32_t>(offset, static_cast<uint32_t>(source_.size()));
  auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
  size_t line = static_cast<size_t>(it - lineStarts_.begin());  // >= 1: lineStarts_[0] == 0
  return SourcePosition{static_cast<int64_t>(line),
                        static_cast<int64_t>(offset - lineStarts_[line - 1]) + 1};
}

void SyntaxTree::buildLineTable() {
  std::string_view text = source_;
  auto returns = static_cast<size_t>(std::count(text.begin(), text.end(), '\r'));
  size_t lines = 1 + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + returns;
  std::vector<uint32_t>& starts = lineStarts_;
  starts.reserve(lines);  // exact unless there are CR LF pairs
  starts.push_back(0);
  if (returns == 0) {
    for (size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
      starts.push_back(static_cast<uint32_t>(i + 1));
    }
  } else {
    // With CRs present, a line starts after every LF and after each CR not followed by LF, so CR
    // LF breaks only once: "a\r\nb\rc" yields starts 0, 3 and 5.
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
        starts.push_back(static_cast<uint32_t>(i + 1));
      }
    }
    starts.shrink_to_fit();
  }
}

// Binary search on (index, field). pack() appends escapes node by node and, within a node, in
// Field order, which matches the order this comparator expects.
uint32_t SyntaxTree::escaped(uint32_t index, Field which) const {
  auto it = std::lower_bound(escapes_.begin(), escapes_.end(), index,
                             [which](const Escape& e, uint32_t i) {
                               return e.index < i || (e.index == i && e.field < which);
                             });
  // pack() records every escaped value, so the entry is there.
  return it != escapes_.end() && it->index == index && it->field == which ? it->value : kEscape;
}

const SyntaxTree::AuxSpan* SyntaxTree::findAux(uint32_t index) const {
  auto it = std::lower_bound(aux_.begin(), aux_.end(), index,
                             [](const AuxSpan& a, uint32_t i) { return a.index < i; });
  return it != aux_.end() && it->index == index ? &*it : nullptr;
}

uint32_t SyntaxTree::auxStartSlow(uint32_t index) const {
  const AuxSpan* span = findAux(index);
  return span ? startOf(index) + field(index, kAuxOffset, span->offset) : 0;
}

uint32_t SyntaxTree::auxLengthSlow(uint32_t index) const {
  const AuxSpan* span = findAux(index);
  return span ? field(index, kAuxLength, span->length) : 0;
}

std::string_view SyntaxTree::auxText(uint32_t index) const {
  const AuxSpan* span = (nodes_[index].flags & kHasAux) ? findAux(index) : nullptr;
  if (!span) return std::string_view(source_).substr(0, 0);
  return std::string_view(source_).substr(startOf(index) + field(index, kAuxOffset, span->offset),
                                          field(index, kAuxLength, span->length));
}

void SyntaxTree::aliasNames(const NameAliases& aliases) {
  constexpr auto kNotAliased = static_cast<uint8_t>(~kFlagAliased);
  // Old flags are cleared first so that the baseName() and typeText() lookups below read the
  // written spelling rather than a previous alias, and so that a new call replaces the old
  // aliases.
  for (const auto& entry : aliases_) nodes_[entry.first].flags &= kNotAliased;
  aliases_.clear();
  if (aliases.empty()) return;
  const auto count = static_cast<uint32_t>(nodes_.size());
  // Scanning in index order keeps aliases_ sorted by index, which aliasOf's binary search relies
  // on; the flags are set only after the scan.
  for (uint32_t index = 0; index < count; ++index) {
    const SyntaxNode node(this, index);
    if (node.is(NodeKind::DeclRef)) {
      if (auto found = aliases.find(node.baseName()); found != aliases.end()) {
        aliases_.emplace_back(index, found->second);
      }
    } else if (node.is(NodeKind::TypeAnnotation)) {
      std::string_view type = node.typeText();
      std::string_view mark;  // `!` or `?` of an optional, kept after the alias
      // Example: with A mapped to B, a TypeAnnotation reading "A?" is recorded as "B?".
      if (type.ends_with('!') || type.ends_with('?')) {
        mark = type.substr(type.size() - 1);
        type.remove_suffix(1);
      }
      if (auto found = aliases.find(type); found != aliases.end()) {
        aliases_.emplace_back(index, found->second + std::string(mark));
      }
    }
  }
  for (const auto& entry : aliases_) nodes_[entry.first].flags |= kFlagAliased;
}

std::string_view SyntaxTree::aliasOf(uint32_t index) const {
  auto it = std::lower_bound(aliases_.begin(), aliases_.end(), index,
                             [](const auto& entry, uint32_t i) { return entry.first < i; });
  return it != aliases_.end() && it->first == index ? std::string_view(it->second)
                                                    : std::string_view();
}

void SyntaxTree::addEscape(uint32_t index, Field which, uint32_t value) {
  escapes_.push_back(Escape{index, which, value});
}

void SyntaxTree::pack(const std::vector<NodeData>& wide) {
  const auto count = static_cast<uint32_t>(wide.size());
  nodes_.resize(count);
  escapes_.clear();
  aux_.clear();
  aux_.reserve(count / 8);  // about one node in nine has a span
  // Values below 0xffff are stored as they are. 0xffff itself and anything larger store the marker
  // and keep the whole value in escapes_, so the marker never doubles as a real value. A length of
  // 70000 is stored as 0xffff plus the escape {i, kLength, 70000}.
  auto narrow = [this](uint32_t index, Field which, uint32_t value) -> uint16_t {
    if (value < kEscape) [[likely]]
      return static_cast<uint16_t>(value);
    addEscape(index, which, value);
    return kEscape;
  };
  // Plain pointers: the rare escape calls cannot make the compiler reload them.
  const NodeData* in = wide.data();
  PackedNode* out = nodes_.data();
  for (uint32_t i = 0; i < count; ++i) {
    const NodeData& d = in[i];
    PackedNode& p = out[i];
    p.start = d.start;
    p.length = narrow(i, kLength, d.end - d.start);
    p.leading = narrow(i, kLeading, d.start - d.fullStart);
    p.trailing = narrow(i, kTrailing, d.fullEnd - d.end);
    p.parentDelta = narrow(i, kParentDelta, i - d.parent);
    p.subtreeSize = narrow(i, kSubtreeSize, d.subtreeEnd - i);
    p.kind = d.kind;
    p.flags = d.flags;
    // Only nodes with a nonzero aux start or length get a span entry, and its offset is stored
    // relative to the node's start.
    if (d.auxStart != 0 || d.auxLength != 0) {
      p.flags |= kHasAux;
      aux_.push_back(AuxSpan{i, narrow(i, kAuxOffset, d.auxStart - d.start),
                             narrow(i, kAuxLength, d.auxLength)});
    }
  }
  escapes_.shrink_to_fit();
  aux_.shrink_to_fit();
}

size_t SyntaxTree::memoryUsageWithoutText() const {
  size_t bytes = sizeof(SyntaxTree) + nodes_.capacity() * sizeof(PackedNode) +
                 escapes_.capacity() * sizeof(Escape) + aux_.capacity() * sizeof(AuxSpan) +
                 lineStarts_.capacity() * sizeof(uint32_t) +
                 aliases_.capacity() * sizeof(decltype(aliases_)::value_type);
  return bytes;
}

size_t SyntaxTree::memoryUsage() const {
  return memoryUsageWithoutText() + source_.capacity();
}

// Walks the subtree in pre-order over indices. Before visiting index i, it closes every open node
// whose subtree ends at or before i, innermost first, and a skipped node jumps to its subtree end
// and gets visitPost at once. Example: root 0 (end 3) with leaves 1 and 2 visits 0 and 1, posts 1,
// visits 2, then posts 2 and 0.
void SyntaxVisitor::walk(SyntaxNode root) {
  if (!root) return;
  const SyntaxTree& tree = root.tree();
  std::vector<uint32_t> open;  // entered nodes whose after-visit is still due
  uint32_t end = tree.subtreeEndOf(root.index());
  uint32_t i = root.index();
  while (i < end) {
    while (!open.empty() && i >= tree.subtreeEndOf(open.back())) {
      visitPost(SyntaxNode(&tree, open.back()));
      open.pop_back();
    }
    SyntaxNode node(&tree, i);
    if (visit(node) == WalkAction::skipChildren) {
      i = tree.subtreeEndOf(i);
      visitPost(node);
    } else {
      open.push_back(i);
      ++i;
    }
  }
  while (!open.empty()) {
    visitPost(SyntaxNode(&tree, open.back()));
    open.pop_back();
  }
}

}  // namespace kestrivane::syntax
