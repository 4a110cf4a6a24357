/*
 * Checks the one-line suppression directives of Swift sources. LineSuppressionParser::parse turns
 * source text into directives, LineSuppressionFilter answers whether a rule id is silenced on a
 * 1-based line, and swiftLineComments yields the line comments that the parser reads. The cases
 * pin down which comments count as directives (plain and doc line comments outside strings, raw
 * strings and nested block comments), how ids and reasons are split, and how line breaks are
 * counted. A further case shows that the range parser SuppressionParser finds nothing in these
 * forms.
 */
#include "engine/LineSuppression.h"

#include <gtest/gtest.h>

#include "engine/Suppression.h"
#include "engine/SwiftLineComments.h"

namespace kestrivane {
namespace {

constexpr const char* kLabel = "A11Y.SWIFTUI.MISSING_LABEL";
constexpr const char* kFont = "A11Y.SWIFTUI.FIXED_FONT";

// One expectation: whether ruleId is silenced on the given 1-based line.
struct Query {
  const char* ruleId;
  int64_t line;
  bool suppressed;
};

struct Case {
  const char* name;
  std::string source;
  std::vector<Query> queries;
};

TEST(LineSuppressionTest, DirectivesSilenceExactlyTheirLine) {
  const Case cases[] = {
      {"next line only",
       "// kestrivane:disable-next-line A11Y.SWIFTUI.MISSING_LABEL\nButton {}\nButton {}\n",
       {{kLabel, 2, true}, {kLabel, 3, false}, {kLabel, 1, false}, {kFont, 2, false}}},
      {"a list, with and without spaces",
       "  // kestrivane:disable-next-line A11Y.SWIFTUI.MISSING_LABEL,A11Y.SWIFTUI.FIXED_FONT\n"
       "x\n// kestrivane:disable-next-line A, A11Y.SWIFTUI.FIXED_FONT\ny\n",
       {{kLabel, 2, true}, {kFont, 2, true}, {kFont, 4, true}, {kLabel, 4, false}}},
      {"all",
       "//kestrivane:disable-next-line all -- generated preview\nx\n",
       {{kLabel, 2, true}, {kFont, 2, true}, {kFont, 3, false}}},
      {"same line, after code",
       "Button {} // kestrivane:disable-line A11Y.SWIFTUI.MISSING_LABEL -- has a label in UIKit\n"
       "Button {}\n",
       {{kLabel, 1, true}, {kLabel, 2, false}, {kFont, 1, false}}},
      {"CR LF and CR line breaks count one line each",
       "a\r\n// kestrivane:disable-next-line A11Y.SWIFTUI.MISSING_LABEL\r\nb\rc\r\n",
       {{kLabel, 3, true}, {kLabel, 4, false}}},
      {"inside a string literal: not a directive",
       "let s = \"// kestrivane:disable-line A11Y.SWIFTUI.MISSING_LABEL\"\n"
       "let t = \"\"\"\n// kestrivane:disable-next-line all\n\"\"\"\nx\n",
       {{kLabel, 1, false}, {kLabel, 4, false}}},
      {"after a string literal with slashes and an interpolation",
       "let u = \"http://x \\(f(\"//\"))\" // kestrivane:disable-line all\n",
       {{kLabel, 1, true}}},
      {"inside raw strings and nested block comments: not a directive",
       "let r = #\"\\\" // kestrivane:disable-line all\"#\n"
       "/* /* */ // kestrivane:disable-next-line all\n*/ x\n",
       {{kLabel, 1, false}, {kLabel, 3, false}}},
      {"a reason alone or no id: not a directive",
       "// kestrivane:disable-next-line -- why\nx\n// kestrivane:disable-next-line\nx\n",
       {{kLabel, 2, false}, {kLabel, 4, false}}},
      {"a doc comment carries a directive as a line comment does",
       "/// kestrivane:disable-next-line A11Y.SWIFTUI.MISSING_LABEL -- decorative\nx\n"
       "Button {} ///kestrivane:disable-line all\n//// kestrivane:disable-next-line all\nx\n",
       {{kLabel, 2, true}, {kFont, 2, false}, {kFont, 3, true}, {kLabel, 5, false}}},
  };
  for (const Case& c : cases) {
    const LineSuppressionFilter filter(LineSuppressionParser::parse(c.source));
    for (const Query& query : c.queries) {
      EXPECT_EQ(filter.isSuppressed(query.ruleId, query.line), query.suppressed)
          << c.name << ": " << query.ruleId << " on line " << query.line;
    }
  }
}

TEST(LineSuppressionTest, ReadsIdsAndReason) {
  const auto parsed = LineSuppressionParser::parse(
      "x // kestrivane:disable-line A11Y.X --  decorative -- really\n"
      "// kestrivane:disable-next-line A11Y.Y,, A11Y.Z extra\n");
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(
      parsed[0],
      (LineSuppression{LineSuppression::Scope::sameLine, {"A11Y.X"}, "decorative -- really", 1}));
  EXPECT_EQ(parsed[1].ruleIds, (std::vector<std::string>{"A11Y.Y", "A11Y.Z"}));
  EXPECT_EQ(parsed[1].targetLine(), 3);
}

// The one-line forms leave the range directives as they were: neither opens a range.
TEST(LineSuppressionTest, RangeDirectivesIgnoreTheOneLineForms) {
  const std::string source =
      "// kestrivane:disable-next-line A11Y.SWIFTUI.MISSING_LABEL\nx\n"
      "y // kestrivane:disable-line A11Y.SWIFTUI.MISSING_LABEL\n";
  EXPECT_TRUE(SuppressionParser::parse(source).empty());
}

TEST(LineSuppressionTest, LineCommentsSkipLiteralsAndBlockComments) {
  const std::string source =
      "a // one\n"
      "\"//\" /* // */ // two\n"
      "#\"\"\"\n// not\n\"\"\"# //three\n"
      "\"unterminated // still a string\n"
      "// four";
  std::vector<std::pair<int64_t, std::string>> comments;
  for (const auto& comment : swiftLineComments(source)) {
    comments.emplace_back(comment.line, std::string(comment.text));
  }
  EXPECT_EQ(comments, (std::vector<std::pair<int64_t, std::string>>{
                          {1, " one"}, {2, " two"}, {5, "three"}, {7, " four"}}));
}

}  // namespace
}  // namespace kestrivane
