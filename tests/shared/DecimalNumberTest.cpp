/*
 * Compares parseDoubleWithStrtod with std::from_chars on texts covering signs, exponents, digit
 * separators, hex, spaces, infinities, NaN, out-of-range values and trailing units. The error
 * codes must match first. Unless the text was rejected, the count of characters read must match.
 * When both succeed with a value that is not NaN, the values must match too.
 */
#include "shared/DecimalNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrivane {
namespace {

// The strtod reading (the one libc++ builds use) accepts, rejects and stops exactly where
// from_chars does, with the same value.
TEST(DecimalNumberTest, StrtodReadingMatchesFromChars) {
  const char* const texts[] = {"0",       "-0",       "1.5",
                               "-2.25e3", "6.02E+23", "1e-5",
                               ".5",      "5.",       "1_000",
                               "0x1p3",   "+1",       " 1",
                               "",        "-",        ".",
                               "e5",      "1e",       "1e+",
                               "1.5.2",   "inf",      "-Infinity",
                               "nan",     "1e400",    "12abc",
                               "1e-400",  "44.0pt",   "3.14159265358979323846"};
  for (const std::string text : texts) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    double expected = -1;
    double actual = -1;
    const auto reference = std::from_chars(first, last, expected);
    const auto ours = parseDoubleWithStrtod(first, last, actual);
    EXPECT_EQ(ours.ec, reference.ec) << "'" << text << "'";
    // On invalid_argument from_chars sets ptr to first, so there is no end position worth
    // comparing.
    if (reference.ec == std::errc::invalid_argument) continue;
    EXPECT_EQ(ours.ptr - first, reference.ptr - first) << "'" << text << "'";
    // expected == expected is false only for NaN, which equals nothing, so NaN results skip the
    // value check. Out-of-range results skip it too, because from_chars leaves the value unchanged
    // then.
    if (reference.ec == std::errc() && expected == expected) {
      EXPECT_EQ(actual, expected) << "'" << text << "'";
    }
  }
}

}  // namespace
}  // namespace kestrivane
