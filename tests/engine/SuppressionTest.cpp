/*
 * Tests for suppression comments: each test writes a source with directives at chosen lines, runs
 * SuppressionParser::parse on it, and gives the directives to a SuppressionFilter. The filter then
 * says whether a rule id found at a line is silenced, or drops the silenced findings from a list.
 * One test checks that the parser returns the kind, id and 1-based line of each directive. Another
 * checks that LF, CR LF and lone CR files get the same line numbers.
 */
#include "engine/Suppression.h"

#include <map>

#include <gtest/gtest.h>

namespace kestrivane {
namespace {

// Used as the ruleId of findings; the directive texts spell the same ids, so a match depends only
// on the parser and filter.
constexpr const char* kLabel = "A11Y.SWIFTUI.MISSING_LABEL";
constexpr const char* kFont = "A11Y.SWIFTUI.FIXED_FONT";

// Builds a source whose line N holds `lines[N - 1]`.
std::string sourceOf(const std::vector<std::string>& lines, const std::string& newline = "\n") {
  // Every line, the last one too, is followed by the separator, so a CR LF source ends in CR LF.
  std::string text;
  for (const auto& line : lines) text += line + newline;
  return text;
}

// Map keys are 1-based line numbers; every line not named holds a filler with no directive, so
// only the chosen lines can affect the filter.
std::vector<std::string> linesWith(std::map<int, std::string> content, int count = 45) {
  std::vector<std::string> lines(static_cast<size_t>(count), "let x = 1");
  for (auto& [line, text] : content) lines[static_cast<size_t>(line - 1)] = text;
  return lines;
}

// One scenario: the lines to place, the rule and line of the finding to ask about, and the
// expected answer; name labels a failure.
struct Case {
  const char* name;
  std::map<int, std::string> lines;
  std::string ruleId;
  int64_t findingLine;
  bool suppressed;
};

// Together the cases show that a directive counts from its own line on and stays in force until a
// later one. The last directive at or above the finding that names the rule or "all" decides. Only
// a "//" or "///" comment counts, with "kestrivane:" right after the slashes. Text inside a string
// literal still counts. The id ends at whitespace, so "MISSING_LABEL," with its comma matches
// nothing.
TEST(SuppressionTest, DecidesFromTheDirectivesAboveTheFinding) {
  const std::vector<Case> cases{
      {"disable acts below",
       {{3, "// kestrivane:disable A11Y.SWIFTUI.MISSING_LABEL"}},
       kLabel,
       10,
       true},
      {"not above", {{3, "// kestrivane:disable A11Y.SWIFTUI.MISSING_LABEL"}}, kLabel, 2, false},
      {"other rule untouched",
       {{3, "// kestrivane:disable A11Y.SWIFTUI.MISSING_LABEL"}},
       kFont,
       10,
       false},
      {"enable after disable all",
       {{3, "// kestrivane:disable all"}, {8, "// kestrivane:enable A11Y.SWIFTUI.FIXED_FONT"}},
       kFont,
       12,
       false},
      {"disable all still silences others",
       {{3, "// kestrivane:disable all"}, {8, "// kestrivane:enable A11Y.SWIFTUI.FIXED_FONT"}},
       kLabel,
       12,
       true},
      {"disable all after enable",
       {{3, "// kestrivane:enable A11Y.SWIFTUI.FIXED_FONT"}, {8, "// kestrivane:disable all"}},
       kFont,
       12,
       true},
      {"trailing comment on the finding's line",
       {{5, "Button(\"x\") {} // kestrivane:disable A11Y.SWIFTUI.MISSING_LABEL"}},
       kLabel,
       5,
       true},
      {"stays in force",
       {{5, "foo() // kestrivane:disable A11Y.SWIFTUI.MISSING_LABEL"}},
       kLabel,
       40,
       true},
      {"no space after slashes",
       {{3, "//kestrivane:disable A11Y.SWIFTUI.MISSING_LABEL"}},
       kLabel,
       10,
       true},
      {"space after colon",
       {{3, "// kestrivane: disable A11Y.SWIFTUI.MISSING_LABEL"}},
       kLabel,
       10,
       false},
      {"comma list names one odd id",
       {{3, "// kestrivane:disable A11Y.SWIFTUI.MISSING_LABEL, A11Y.SWIFTUI.FIXED_FONT"}},
       kLabel,
       10,
       false},
      {"only the first directive of a line",
       {{3, "// kestrivane:disable A11Y.SWIFTUI.FIXED_FONT // kestrivane:disable all"}},
       kLabel,
       10,
       false},
      {"doc comment", {{3, "/// kestrivane:disable all"}}, kLabel, 10, true},
      {"inside a string literal",
       {{3, "let s = \"// kestrivane:disable all now\""}},
       kLabel,
       10,
       true},
      {"block comment", {{3, "/* kestrivane:disable all */"}}, kLabel, 10, false},
      {"capitals", {{3, "// KESTRIVANE:DISABLE all"}}, kLabel, 10, false},
      {"missing id", {{3, "// kestrivane:disable"}}, kLabel, 10, false},
      {"case-sensitive id",
       {{3, "// kestrivane:disable a11y.swiftui.missing_label"}},
       kLabel,
       10,
       false},
      {"directive below", {{20, "// kestrivane:disable all"}}, kLabel, 10, false},
  };
  for (const auto& c : cases) {
    // The 45 filler lines leave room for the finding lines used here, up to 40.
    const auto directives = SuppressionParser::parse(sourceOf(linesWith(c.lines)));
    const SuppressionFilter filter(directives);
    EXPECT_EQ(filter.isSuppressed(c.ruleId, c.findingLine), c.suppressed) << c.name;
  }
}

TEST(SuppressionTest, ParsesKindIdAndLine) {
  const auto directives = SuppressionParser::parse(
      sourceOf({"import SwiftUI", "// kestrivane:disable all", "x // kestrivane:enable  A.B\tc"}));
  // Directives come back in text order, each with the 1-based line it sits on.
  const std::vector<SuppressionDirective> expected{{SuppressionDirective::Kind::disable, "all", 2},
                                                   {SuppressionDirective::Kind::enable, "A.B", 3}};
  EXPECT_EQ(directives, expected);
}

// Disable at 3 and enable all at 6 give a silenced range of 3 to 5 inclusive; the four checks
// probe both edges.
TEST(SuppressionTest, CrLfFilesNumberLinesLikeFindingLocations) {
  const auto lines = linesWith(
      {{3, "// kestrivane:disable A11Y.SWIFTUI.MISSING_LABEL"}, {6, "// kestrivane:enable all"}},
      8);
  for (const std::string newline : {"\n", "\r\n", "\r"}) {
    const auto directives = SuppressionParser::parse(sourceOf(lines, newline));
    // Asserted so that the indexing below stays in range; the message prints the separator's size
    // because raw CR or LF would not show.
    ASSERT_EQ(directives.size(), 2u) << "newline size " << newline.size();
    EXPECT_EQ(directives[0].line, 3);
    EXPECT_EQ(directives[1].line, 6);
    const SuppressionFilter filter(directives);
    EXPECT_FALSE(filter.isSuppressed(kLabel, 2));
    EXPECT_TRUE(filter.isSuppressed(kLabel, 3));
    EXPECT_TRUE(filter.isSuppressed(kLabel, 5));
    EXPECT_FALSE(filter.isSuppressed(kLabel, 6));
  }
}

// Start and end line are both `line`, so the finding sits on that line whichever of them the
// filter reads; the other fields are fixed.
Finding findingAt(const std::string& id, int64_t line) {
  return Finding::make(id, "t", "d", Severity::major, 1.0, IssueCategory::semantics, Platform::ios,
                       Framework::swiftui, Location{"/p/A.swift", line, 1, line, 2}, Evidence{},
                       Fix{}, std::chrono::system_clock::now());
}

TEST(SuppressionTest, FilterKeepsUnsuppressedFindingsInOrder) {
  const SuppressionFilter filter(SuppressionParser::parse(
      sourceOf(linesWith({{4, "// kestrivane:disable " + std::string(kLabel)}}))));
  const auto kept = filter.filter(
      {findingAt(kFont, 9), findingAt(kLabel, 9), findingAt(kLabel, 2), findingAt(kFont, 1)});
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].location().startLine, 9);
  EXPECT_EQ(kept[1].id(), kLabel);
  EXPECT_EQ(kept[1].location().startLine, 2);
  EXPECT_EQ(kept[2].location().startLine, 1);
}

}  // namespace
}  // namespace kestrivane
