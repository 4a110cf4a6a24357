/*
 * Tests that parsing through the tree-sitter oracle keeps the full source text when it times out
 * and when preprocessor directive lines are present.
 */
#include <gtest/gtest.h>

#include <string>

#include "syntax/oracle/TreeSitterOracle.h"

namespace kestrivane::syntax {
namespace {

TEST(TreeSitterOracleTest, TimeoutEndsAsSevereWithTheWholeText) {
  std::string big;
  // Twenty thousand copies of a closure-heavy line make the input large enough that the small
  // limit passed below is surely hit.
  for (int i = 0; i < 20000; ++i) big += "let v = a.b(c: d) { e in f(g) }\n";
  auto tree = parseWithOracle(big, 1);
  EXPECT_TRUE(tree->hasSevereSyntaxIssues());
  EXPECT_EQ(tree->root().text(), big);
}

TEST(TreeSitterOracleTest, DirectiveLinesAreBlankedForTreeSitterOnly) {
  const std::string source = "let a = 1\n#if DEBUG\nlet b = 2\n#endif\n";
  auto tree = parseWithOracle(source);
  EXPECT_EQ(tree->damageCount(), 0);
  // The blanked #if and #endif lines yield no nodes, so only the two declarations remain as
  // children, while the root text still matches the source.
  ASSERT_EQ(tree->root().childCount(), 2u);
  EXPECT_EQ(tree->root().child(1).trimmedText(), "let b = 2");
  EXPECT_EQ(tree->root().text(), source);
}

}  // namespace
}  // namespace kestrivane::syntax
