/*
 * Parses sources in which a string body, a comment, a declared name, a parent-to-child index gap
 * or a subtree size goes past 65535, and checks each value read back against offsets counted from
 * the source. firstOfKind finds the node under test by kind. expectConsistentShape runs last in
 * most tests and checks every node's links and its unpacked NodeData copy against the per-field
 * accessors.
 */
#include <gtest/gtest.h>

#include <string>

#include "syntax/SyntaxTree.h"

// Nodes store lengths and distances in 16 bits; larger values live in a side table.
// These sources push every such field past 65535 and check the values read back.
namespace kestrivane::syntax {
namespace {

// 70000 is above 65535, the largest value 16 bits can hold, so any field that holds it needs the
// side table.
constexpr uint32_t kWide = 70000;

// Returns the first match in descendants() order, or a default SyntaxNode, which tests treat as
// false through ASSERT_TRUE, when no node has that kind.
SyntaxNode firstOfKind(const SyntaxTree& tree, NodeKind kind) {
  for (SyntaxNode n : tree.root().descendants()) {
    if (n.is(kind)) return n;
  }
  return {};
}

// Each node is the child of its parent exactly once, and the unpacked copy agrees with the
// single-field accessors.
void expectConsistentShape(const SyntaxTree& tree) {
  // Each non-root node is counted once per parent that lists it, so a sound tree gives nodeCount()
  // - 1; a node listed twice or dropped changes the total.
  size_t childLinks = 0;
  for (uint32_t i = 0; i < tree.nodeCount(); ++i) {
    SyntaxNode node(&tree, i);
    for (SyntaxNode c : node.children()) {
      ++childLinks;
      ASSERT_EQ(c.parent(), node);
      ASSERT_TRUE(node.isAncestorOf(c));
    }
    NodeData d = tree.node(i);
    ASSERT_EQ(d.kind, node.kind());
    // The root has no parent, so its stored parent must be kNoNode.
    ASSERT_EQ(d.parent, node.parent() ? node.parent().index() : kNoNode);
    ASSERT_EQ(d.subtreeEnd, tree.subtreeEndOf(i));
    ASSERT_EQ(d.fullStart, node.fullStart());
    ASSERT_EQ(d.start, node.start());
    ASSERT_EQ(d.end, node.end());
    ASSERT_EQ(d.fullEnd, node.fullEnd());
  }
  EXPECT_EQ(childLinks, tree.nodeCount() - 1);
}

TEST(PackedNodeTest, NodeAndStringContentLongerThanSixteenBits) {
  std::string body(kWide, 'a');
  // `let s = "` is 9 bytes: the opening quote is at offset 8, the body starts at 9, and the
  // closing quote ends the literal at 8 + 70000 + 2 = 70010.
  std::string source = "let s = \"" + body + "\"\nlet t = 1\n";
  auto tree = SyntaxTree::parse(source);
  SyntaxNode literal = firstOfKind(*tree, NodeKind::StringLiteral);
  ASSERT_TRUE(literal);
  EXPECT_EQ(literal.start(), 8u);
  EXPECT_EQ(literal.end(), 8u + kWide + 2);
  EXPECT_EQ(literal.contentText(), body);
  // Comparing data pointers shows contentText is a view into the tree's source at offset 9, not a
  // separate string.
  EXPECT_EQ(literal.contentText().data(), tree->source().data() + 9);
  SyntaxNode segment = literal.firstChild();
  ASSERT_TRUE(segment.is(NodeKind::StringSegment));
  EXPECT_EQ(segment.trimmedText(), body);
  SyntaxNode first = tree->root().child(0);
  // The first declaration's trimmed text stops at the closing quote, before the newline.
  EXPECT_EQ(first.trimmedText(), source.substr(0, 8 + kWide + 2));
  SyntaxNode second = tree->root().child(1);
  EXPECT_EQ(second.trimmedText(), "let t = 1");
  EXPECT_EQ(second.start(), source.find("let t"));
  expectConsistentShape(*tree);
}

TEST(PackedNodeTest, FarParentsAndLargeSubtrees) {
  const uint32_t elements = 40000;  // two nodes each: the array spans more than 65535 nodes
  std::string source = "let a = [";
  for (uint32_t i = 0; i < elements; ++i) source += "1, ";
  source += "2]\nlet b = 3\n";
  auto tree = SyntaxTree::parse(source);
  SyntaxNode array = firstOfKind(*tree, NodeKind::ArrayExpr);
  ASSERT_TRUE(array);
  // 40000 `1, ` elements plus the final `2` make 40001 children.
  EXPECT_EQ(array.childCount(), elements + 1);
  SyntaxNode last = array.child(elements);
  ASSERT_TRUE(last.is(NodeKind::LabeledElement));
  // The 40000 elements before it take two nodes each, so the last element sits about 80000 indices
  // after its array.
  EXPECT_GT(last.index() - array.index(), 65535u);
  EXPECT_EQ(last.parent(), array);
  EXPECT_EQ(last.trimmedText(), "2");
  EXPECT_FALSE(last.nextSibling());
  EXPECT_EQ(last.firstChild().parent(), last);
  // The array text starts at `[` at offset 8 and spans 1 + 3 * 40000 + 2 bytes for `[`, the
  // elements and `2]`, which is 3 * elements + 3.
  EXPECT_EQ(array.trimmedText(), source.substr(8, 3 * elements + 3));
  // The declaration after the array is the next top-level node, so subtree ends are right.
  SyntaxNode next = tree->root().child(0).nextSibling();
  ASSERT_TRUE(next.is(NodeKind::VariableDecl));
  EXPECT_EQ(next.trimmedText(), "let b = 3");
  EXPECT_EQ(next.parent(), tree->root());

  struct SkipArrays : SyntaxVisitor {
    size_t visited = 0;
    WalkAction visit(SyntaxNode n) override {
      ++visited;
      return n.is(NodeKind::ArrayExpr) ? WalkAction::skipChildren : WalkAction::visitChildren;
    }
  } walker;
  walker.walk(tree->root());
  // The ArrayExpr itself is visited, but its 40001 elements of two nodes each are skipped: 2 *
  // elements + 2 nodes.
  EXPECT_EQ(walker.visited, tree->nodeCount() - (2 * elements + 2));
  expectConsistentShape(*tree);
}

TEST(PackedNodeTest, TriviaLongerThanSixteenBits) {
  std::string block = "/* " + std::string(kWide, 'b') + " */";
  std::string line = "// " + std::string(kWide, 'c');
  std::string source = "a() " + block + "\n" + line + "\nb()\n";
  auto tree = SyntaxTree::parse(source);
  ASSERT_EQ(tree->root().childCount(), 2u);
  SyntaxNode a = tree->root().child(0);
  SyntaxNode b = tree->root().child(1);
  EXPECT_EQ(a.trimmedText(), "a()");
  // `a() ` is 4 bytes, so a's full range takes in the space and the block comment and stops before
  // the newline.
  EXPECT_EQ(a.fullEnd(), 4 + block.size());  // the block comment on its line trails `a()`
  EXPECT_EQ(b.fullStart(), a.fullEnd());
  EXPECT_EQ(b.start(), source.find("b()"));
  // b's leading trivia starts at the newline after the block comment and takes in the whole line
  // comment.
  EXPECT_EQ(b.text(), "\n" + line + "\nb()");
  EXPECT_EQ(b.trimmedText(), "b()");
  expectConsistentShape(*tree);
}

TEST(PackedNodeTest, NameFarFromTheNodeStartAndLongerThanSixteenBits) {
  std::string name = "tapped" + std::string(kWide, 'x');
  // The name follows an attribute of over 70000 bytes, so its offset from the function's start
  // needs more than 16 bits too.
  std::string source = "@Wrapped(\"" + std::string(kWide, 'w') + "\") func " + name + "() {}\n";
  auto tree = SyntaxTree::parse(source);
  SyntaxNode function = firstOfKind(*tree, NodeKind::FunctionDecl);
  ASSERT_TRUE(function);
  EXPECT_EQ(function.start(), 0u);
  EXPECT_EQ(function.name(), name);
  EXPECT_EQ(function.name().data(), tree->source().data() + source.find("tapped"));
  // The stored name length is 6 + 70000 = 70006.
  EXPECT_EQ(tree->node(function.index()).auxLength, name.size());
  expectConsistentShape(*tree);
}

TEST(PackedNodeTest, MemoryUsageCountsTheTextSeparately) {
  std::string source = "let a = f(x, y: \"z\")\n";
  auto tree = SyntaxTree::parse(source);
  size_t withoutText = tree->memoryUsageWithoutText();
  // Lower bound: one PackedNode per node.
  EXPECT_GE(withoutText, tree->nodeCount() * sizeof(PackedNode));
  // The full figure adds at least the source bytes on top of the node storage.
  EXPECT_GE(tree->memoryUsage(), withoutText + source.size());
}

}  // namespace
}  // namespace kestrivane::syntax
