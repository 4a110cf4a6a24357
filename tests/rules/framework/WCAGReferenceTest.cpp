/*
 * Checks the WCAG reference catalogue: the order of levels and their text round trip, the
 * formatted label, and the catalogue's thirteen entries with their levels and links. Each
 * reference comes from an accessor that returns the same object on every call.
 */
#include "rules/framework/WCAGReference.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kestrivane {
namespace {

TEST(WCAGReferenceTest, LevelsOrderAndTexts) {
  EXPECT_LT(WCAGLevel::a, WCAGLevel::aaa);
  EXPECT_GE(WCAGLevel::aa, WCAGLevel::aa);
  EXPECT_EQ(wcagLevelFromText("AA"), WCAGLevel::aa);
  // Parsing is exact and case-sensitive, and only the three level names are read back.
  EXPECT_FALSE(wcagLevelFromText("aa").has_value());
  EXPECT_FALSE(wcagLevelFromText("AAAA").has_value());
  for (WCAGLevel level : {WCAGLevel::a, WCAGLevel::aa, WCAGLevel::aaa}) {
    EXPECT_EQ(wcagLevelFromText(toText(level)), level);
  }
  EXPECT_EQ(toText(WCAGReferences::contrastMinimum().principle), "Perceivable");
  EXPECT_EQ(toText(WCAGPrinciple::robust), "Robust");
}

TEST(WCAGReferenceTest, FormattedText) {
  // The label is the criterion number and name, followed by the level in parentheses.
  EXPECT_EQ(WCAGReferences::nonTextContent().formatted(), "WCAG 1.1.1 Non-text Content (Level A)");
  EXPECT_EQ(WCAGReferences::targetSize().formatted(), "WCAG 2.5.5 Target Size (Level AAA)");
  EXPECT_EQ(WCAGReferences::orientation().formatted(), "WCAG 1.3.4 Orientation (Level AA)");
  EXPECT_EQ(WCAGReferences::nameRoleValue().formatted(), "WCAG 4.1.2 Name, Role, Value (Level A)");
}

TEST(WCAGReferenceTest, CatalogueHoldsThirteenDistinctCriteria) {
  const auto& all = WCAGReferences::all();
  ASSERT_EQ(all.size(), 13u);
  std::set<std::string> criteria;
  std::set<std::string> aaa;
  std::set<std::string> outside21;
  for (const WCAGReference* reference : all) {
    criteria.insert(reference->criterion);
    if (reference->level == WCAGLevel::aaa) aaa.insert(reference->criterion);
    const std::string prefix = "https://www.w3.org/WAI/WCAG21/Understanding/";
    // rfind from position 0 is a prefix test, so only 2.5.8 links to the 2.2 pages instead of the
    // 2.1 pages.
    if (reference->url.rfind(prefix, 0) != 0) outside21.insert(reference->criterion);
    EXPECT_TRUE(reference->url.ends_with(".html")) << reference->url;
  }
  EXPECT_EQ(criteria.size(), 13u);
  EXPECT_EQ(aaa, (std::set<std::string>{"2.3.3", "2.5.5"}));
  EXPECT_EQ(outside21, (std::set<std::string>{"2.5.8"}));
  EXPECT_EQ(WCAGReferences::targetSizeMinimum().url,
            "https://www.w3.org/WAI/WCAG22/Understanding/target-size-minimum.html");
  // Equal addresses show that the accessor returns one shared object.
  EXPECT_EQ(&WCAGReferences::keyboard(), &WCAGReferences::keyboard());
}

}  // namespace
}  // namespace kestrivane
