/*
 * Checks RuleContext's line splitting and snippet ranges, and the finding helpers that cap snippet
 * length and trim text.
 */
#include "rules/framework/RuleContext.h"

#include <gtest/gtest.h>

#include "rules/framework/FindingBuilder.h"

namespace kestrivane {
namespace {

using Lines = std::vector<std::string_view>;

TEST(RuleContextTest, SplitsAtEverySingleSeparator) {
  struct Case {
    std::string source;
    Lines lines;
  };
  // Each separator ends a line by itself: CR LF leaves an empty line between its two characters,
  // and a trailing separator leaves a final empty line.
  const std::vector<Case> cases = {
      {"a\nb\n", {"a", "b", ""}},
      {"a\r\nb", {"a", "", "b"}},
      {"", {""}},
      {"a\vb\fc\rd", {"a", "b", "c", "d"}},
      {"a\xC2\x85"
       "b\xE2\x80\xA8"
       "c\xE2\x80\xA9"
       "d",
       {"a", "b", "c", "d"}},
      {"\xC3\xA9t\xC3\xA9", {"\xC3\xA9t\xC3\xA9"}},
  };
  for (const auto& c : cases) {
    RuleContext context("File.swift", c.source);
    EXPECT_EQ(context.sourceLines(), c.lines) << c.source;
  }
}

TEST(RuleContextTest, SnippetClampsItsRange) {
  RuleContext context("File.swift", "one\ntwo\nthree\nfour\nfive");
  // Lines count from one and both ends are inclusive; a start after the end, or past the last
  // line, gives empty text.
  EXPECT_EQ(context.snippet(0, 2), "one\ntwo");
  EXPECT_EQ(context.snippet(4, 100), "four\nfive");
  EXPECT_EQ(context.snippet(3, 2), "");
  EXPECT_EQ(context.snippet(6, 9), "");
}

TEST(FindingBuilderTest, CapsSnippetsByGraphemeClusters) {
  const std::string exact(200, 'x');
  EXPECT_EQ(capSnippet(exact, 200), exact);
  const std::string longer(250, 'x');
  EXPECT_EQ(capSnippet(longer, 200), std::string(200, 'x') + "...");
  // "e" + combining acute accent is one character of three bytes.
  std::string accented;
  for (int i = 0; i < 151; ++i) accented += "e\xCC\x81";
  // 150 three-byte clusters plus three dots make 453 bytes, so the cut keeps each accent with its
  // letter.
  const std::string cut = capSnippet(accented, 150);
  EXPECT_EQ(cut.size(), 150 * 3 + 3);
  EXPECT_TRUE(cut.ends_with("\xCC\x81..."));
}

TEST(FindingBuilderTest, TrimsWhitespaceAndLineSeparators) {
  EXPECT_EQ(trimWhitespace("\n\t  Button() \r\n"), "Button()");
  EXPECT_EQ(trimWhitespace("\xE2\x80\xA8x\xC2\x85"), "x");
  // Only the ends are trimmed, so a newline inside the text stays.
  EXPECT_EQ(trimWhitespace("// note\n  x"), "// note\n  x");
}

}  // namespace
}  // namespace kestrivane
