/*
 * Tests Fingerprint::generate, which builds the text "rule:R|file:F|line:L|col:C|title:T" and
 * returns its SHA-256 digest as lowercase hex. F is the last three '/'-separated pieces of the
 * path, with empty pieces dropped. Nothing in the values is escaped, so a '|' inside a value
 * simply becomes part of the hashed text.
 */
#include "shared/Fingerprint.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrivane {
namespace {

constexpr const char* kRule = "A11Y.SWIFTUI.MISSING_LABEL";
constexpr const char* kTitle = "Button missing accessibility label";

TEST(FingerprintTest, WorkedExampleIsSha256OfIdentityText) {
  // printf '%s' 'rule:A11Y.SWIFTUI.MISSING_LABEL|file:Sources/Views/LoginView.swift|line:12|
  // col:9|title:Button missing accessibility label' | sha256sum
  EXPECT_EQ(Fingerprint::generate(kRule, "/work/app/Sources/Views/LoginView.swift", 12, 9, kTitle),
            "a2518372ddfc6679f9705b8cd2ab05988f3c6255ed8ec2915d528b43e5d86da1");
  EXPECT_EQ(Fingerprint::sha256Hex(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(FingerprintTest, OnlyTheLastThreePathPiecesCount) {
  // Reference digest for the three-piece path that the cases below compare against.
  const std::string base = Fingerprint::generate(kRule, "Sources/Views/A.swift", 3, 5, kTitle);
  struct Case {
    const char* path;
    bool same;
  };
  // Leading directories, a trailing slash and doubled slashes leave the same three pieces, while
  // fewer or different pieces or backslash separators change the digest.
  const Case cases[] = {
      {"/elsewhere/Project/Sources/Views/A.swift", true},
      {"Sources/Views/A.swift/", true},
      {"Sources//Views///A.swift", true},
      {"//Sources/Views/A.swift", true},
      {"Views/A.swift", false},
      {"Other/Views/A.swift", false},
      {"Sources\\Views\\A.swift", false},  // a backslash is no separator
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fingerprint::generate(kRule, c.path, 3, 5, kTitle) == base, c.same) << c.path;
  }
}

TEST(FingerprintTest, EveryIdentityPartChangesTheDigest) {
  const std::string base = Fingerprint::generate(kRule, "A.swift", 3, 5, kTitle);
  EXPECT_NE(Fingerprint::generate("A11Y.UIKIT.BUTTON_MISSING_LABEL", "A.swift", 3, 5, kTitle),
            base);
  // Line and column each enter the text, so a change of one in either changes the digest.
  EXPECT_NE(Fingerprint::generate(kRule, "A.swift", 4, 5, kTitle), base);
  EXPECT_NE(Fingerprint::generate(kRule, "A.swift", 3, 6, kTitle), base);
  EXPECT_NE(Fingerprint::generate(kRule, "A.swift", 3, 5, "Other title"), base);
  // Nothing is escaped: the separator inside values shifts the text, it is not quoted.
  EXPECT_EQ(Fingerprint::generate("R", "a|b", -1, 0, "t|u"),
            Fingerprint::sha256Hex("rule:R|file:a|b|line:-1|col:0|title:t|u"));
}

TEST(FingerprintTest, IsSixtyFourLowerCaseHexDigits) {
  // Non-ASCII path and title still give exactly 64 characters from 0-9 and a-f.
  const std::string fingerprint = Fingerprint::generate(kRule, "ä/ö.swift", 1, 1, "Tïtle");
  ASSERT_EQ(fingerprint.size(), 64u);
  EXPECT_EQ(fingerprint.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace kestrivane
