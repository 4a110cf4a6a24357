#include "engine/KeptTrees.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrivane {
namespace {

using syntax::SyntaxTree;

TEST(KeptTreesTest, KeepsTreesWithinTheBudgetAndHandsEachOutOnce) {
  const std::string first = "let a = 1\n";     // 10 bytes
  const std::string second = "let bb = 22\n";  // 12 bytes
  KeptTrees kept(3, 20);
  kept.offer(0, SyntaxTree::parse(first));
  kept.offer(1, SyntaxTree::parse(second));  // past the budget: parsed again later
  kept.offer(2, SyntaxTree::parse(first));   // still fits: the budget counts what was kept

  const auto tree = kept.take(0, first);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->source(), first);
  EXPECT_EQ(kept.take(0, first), nullptr);  // handed out once
  EXPECT_EQ(kept.take(1, second), nullptr);
  EXPECT_NE(kept.take(2, first), nullptr);
  EXPECT_EQ(kept.take(7, first), nullptr);  // no such file
}

TEST(KeptTreesTest, ATreeOfOtherTextIsNotHandedOut) {
  // The file changed between the facts pass and the rules pass: its tree must be rebuilt.
  KeptTrees kept(1, 1000);
  kept.offer(0, SyntaxTree::parse("let a = 1\n"));
  EXPECT_EQ(kept.take(0, "let a = 2\n"), nullptr);
}

}  // namespace
}  // namespace kestrivane
