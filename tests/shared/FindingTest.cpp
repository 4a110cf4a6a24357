/*
 * Tests the Finding value type. Finding::make computes the fingerprint and clamps confidence to
 * 0..1. The full constructor also clamps but keeps the fingerprint it is given, and restore keeps
 * confidence as written. The with- methods rebuild a finding and keep its fingerprint and creation
 * time. findingLess and normalized order findings by file, then numeric line, then rule id, and
 * keep input order for ties; severity order and the text conversions are checked last.
 */
#include "shared/Finding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/Fingerprint.h"

namespace kestrivane {
namespace {

// Always uses start column 7 and end column 20, so the fingerprint varies only with id, file, line
// and title; the single snippet spans the given line.
Finding makeFinding(std::string id, std::string file, int64_t line, double confidence = 0.8,
                    std::string title = "Title") {
  return Finding::make(std::move(id), std::move(title), "Description", Severity::major, confidence,
                       IssueCategory::semantics, Platform::ios, Framework::swiftui,
                       Location{std::move(file), line, 7, line, 20},
                       Evidence{"Summary", {Snippet{"Button()", line, line}}},
                       Fix{"Add a label", std::nullopt, {}}, Timestamp{});
}

TEST(FindingTest, ConstructorsClampConfidence) {
  struct Case {
    double given;
    double stored;
  };
  // Values outside 0..1 clamp to the nearest bound (1.2 becomes 1.0, -0.3 becomes 0.0), while
  // in-range and boundary values pass through unchanged, for both constructors.
  const Case cases[] = {{1.2, 1.0}, {-0.3, 0.0}, {0.85, 0.85}, {0.0, 0.0}, {1.0, 1.0}};
  for (const Case& c : cases) {
    EXPECT_EQ(makeFinding("R", "f", 1, c.given).confidence(), c.stored) << c.given;
    Finding full("R", "T", "D", Severity::info, c.given, IssueCategory::focus, Platform::ios,
                 Framework::uikit, Location{}, Evidence{}, Fix{}, "fp");
    EXPECT_EQ(full.confidence(), c.stored) << c.given;
  }
}

TEST(FindingTest, RuleConstructorComputesFingerprintFullConstructorKeepsIt) {
  Finding finding = makeFinding("A11Y.SWIFTUI.MISSING_LABEL", "/x/Sources/Views/A.swift", 12);
  // Only the trailing path pieces enter the fingerprint, so "/x/Sources/Views/A.swift" hashes like
  // "Sources/Views/A.swift"; the column 7 comes from makeFinding.
  EXPECT_EQ(finding.fingerprint(), Fingerprint::generate("A11Y.SWIFTUI.MISSING_LABEL",
                                                         "Sources/Views/A.swift", 12, 7, "Title"));

  Location moved{"Elsewhere/B.swift", 12, 7, 12, 20};
  // withLocation swaps the location but keeps the fingerprint computed for the old path, whereas a
  // fresh make at the new path gives a different one, as checked below.
  Finding rebuilt = finding.withLocation(moved);
  EXPECT_EQ(rebuilt.location(), moved);
  EXPECT_EQ(rebuilt.fingerprint(), finding.fingerprint());
  EXPECT_EQ(rebuilt.createdAt(), finding.createdAt());
  EXPECT_NE(makeFinding("A11Y.SWIFTUI.MISSING_LABEL", "Elsewhere/B.swift", 12).fingerprint(),
            finding.fingerprint());

  Finding regraded = finding.withSeverity(Severity::blocker);
  EXPECT_EQ(regraded.severity(), Severity::blocker);
  EXPECT_EQ(regraded.fingerprint(), finding.fingerprint());
  // Setting the severity back yields a finding equal to the original, so withSeverity changes no
  // other field.
  EXPECT_EQ(regraded.withSeverity(Severity::major), finding);
}

TEST(FindingTest, RestoreKeepsStoredConfidence) {
  Finding finding =
      Finding::restore("R", "T", "D", Severity::info, 1.5, IssueCategory::focus, Platform::ios,
                       Framework::uikit, Location{}, Evidence{}, Fix{}, "fp", Timestamp{});
  // restore stores 1.5 unclamped, so values read back from stored data are never altered.
  EXPECT_EQ(finding.confidence(), 1.5);
}

TEST(FindingTest, OrderingIsFileThenLineThenRule) {
  const Finding uikitLine5 = makeFinding("A11Y.UIKIT.BUTTON_MISSING_LABEL", "b.swift", 5);
  const Finding swiftuiLine5 = makeFinding("A11Y.SWIFTUI.MISSING_LABEL", "b.swift", 5);
  const Finding line30 = makeFinding("A11Y.UIKIT.Z", "b.swift", 30);
  const Finding line200 = makeFinding("A11Y.A", "b.swift", 200);
  const Finding otherFile = makeFinding("A11Y.Z", "a.swift", 9999);

  // Same file and line, so rule ids decide as text: "A11Y.SWIFTUI..." sorts before
  // "A11Y.UIKIT...".
  EXPECT_TRUE(findingLess(swiftuiLine5, uikitLine5));
  EXPECT_FALSE(findingLess(uikitLine5, swiftuiLine5));
  EXPECT_TRUE(findingLess(line30, line200));  // numeric, not text, order of lines
  EXPECT_TRUE(findingLess(otherFile, swiftuiLine5));
  EXPECT_FALSE(findingLess(swiftuiLine5, swiftuiLine5));

  std::vector<Finding> sorted = normalized({line200, uikitLine5, otherFile, line30, swiftuiLine5});
  std::vector<Finding> expected{otherFile, swiftuiLine5, uikitLine5, line30, line200};
  EXPECT_EQ(sorted, expected);
}

TEST(FindingTest, NormalizedIsStableForEqualKeys) {
  // Same file, line and rule: only the title (and column-independent data) differs.
  std::vector<Finding> input{
      makeFinding("R", "a.swift", 3, 0.8, "third"), makeFinding("R", "a.swift", 3, 0.8, "first"),
      makeFinding("R", "a.swift", 1, 0.8, "top"), makeFinding("R", "a.swift", 3, 0.8, "second")};
  std::vector<Finding> sorted = normalized(input);
  ASSERT_EQ(sorted.size(), 4u);
  EXPECT_EQ(sorted[0].title(), "top");
  EXPECT_EQ(sorted[1].title(), "third");
  EXPECT_EQ(sorted[2].title(), "first");
  EXPECT_EQ(sorted[3].title(), "second");
}

TEST(FindingTest, SeverityOrderAndTexts) {
  // A more severe level compares lower: blocker is less than info.
  EXPECT_LT(Severity::blocker, Severity::info);
  EXPECT_FALSE(Severity::info < Severity::minor);
  // isAtOrAbove is inclusive: a severity equal to the threshold passes, a less severe one (minor
  // against major) does not.
  EXPECT_TRUE(isAtOrAbove(Severity::major, Severity::major));
  EXPECT_TRUE(isAtOrAbove(Severity::blocker, Severity::major));
  EXPECT_FALSE(isAtOrAbove(Severity::minor, Severity::major));
  EXPECT_EQ(toText(IssueCategory::dynamicType), "dynamic_type");
  EXPECT_EQ(toText(IssueCategory::customControls), "custom_controls");
  // Category text is snake_case only, the camelCase form is refused, and severity text matching is
  // case-sensitive.
  EXPECT_FALSE(issueCategoryFromText("dynamicType").has_value());
  EXPECT_EQ(severityFromText("minor"), Severity::minor);
  EXPECT_FALSE(severityFromText("Minor").has_value());
}

}  // namespace
}  // namespace kestrivane
