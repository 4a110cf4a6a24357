/*
 * Checks that unknown rule ids are collected from the directives both parsers find. Ids are
 * matched case-sensitively against the known set and reported in line order.
 */
#include "engine/DirectiveRuleIds.h"

#include <gtest/gtest.h>

namespace kestrivane {
namespace {

TEST(DirectiveRuleIdsTest, NamesEachUnknownIdOncePerLineInLineOrder) {
  const std::string source =
      "// kestrivane:disable A11Y.TYPO\n"
      "x()\n"
      "/// kestrivane:disable-next-line A11Y.KNOWN, A11Y.TYPO, A11Y.TYPO -- why\n"
      "y() // kestrivane:disable-line all\n"
      "// kestrivane:enable A11Y.OTHER\n"
      "// kestrivane:disable-next-line a11y.known\n";
  const RuleIdSet known{"A11Y.KNOWN"};
  const auto unknown = unknownDirectiveRuleIds(SuppressionParser::parse(source),
                                               LineSuppressionParser::parse(source), known);
  // A repeated id in one directive gives one entry, 'all' gives none, and the text after '--' is
  // ignored.
  EXPECT_EQ(unknown,
            (std::vector<UnknownDirectiveRuleId>{
                {1, "A11Y.TYPO"}, {3, "A11Y.TYPO"}, {5, "A11Y.OTHER"}, {6, "a11y.known"}}));
  EXPECT_EQ(unknownDirectiveRuleIdWarning("App/V.swift", unknown[0]),
            "Unknown rule id in suppression comment (ignored): A11Y.TYPO at App/V.swift:1");
}

}  // namespace
}  // namespace kestrivane
