/*
 * Parses a double from a character range with std::from_chars semantics. Where the library has
 * floating-point from_chars it is called directly. Otherwise numberEnd finds the prefix from_chars
 * would accept, and strtod converts a copy of only that prefix. Failures follow from_chars_result:
 * invalid_argument with ptr at first, or result_out_of_range with ptr past the number and value
 * left unchanged.
 */
#include "shared/DecimalNumber.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace kestrivane {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool startsWithWord(const char* at, const char* last, const char* word) {
  for (; *word != '\0'; ++word, ++at) {
    // OR-ing 0x20 lowercases ASCII letters, so "INF" and "Inf" match the lowercase words passed
    // in; the at == last check stops the match at the range's end.
    if (at == last || (*at | 0x20) != *word) return false;
  }
  return true;
}

// The end of the longest prefix from_chars reads: an optional "-", then "inf", "infinity",
// "nan" (any case), or digits with an optional fraction and exponent.
const char* numberEnd(const char* first, const char* last) {
  const char* at = first;
  if (at != last && *at == '-') ++at;
  // "infinity" is tried before "inf", so the whole word is taken; "infin" matches only "inf" and
  // ends after 3 characters.
  if (startsWithWord(at, last, "infinity")) return at + 8;
  if (startsWithWord(at, last, "inf") || startsWithWord(at, last, "nan")) return at + 3;
  const char* digitsStart = at;
  while (at != last && isDigit(*at)) ++at;
  bool anyDigit = at != digitsStart;
  if (at != last && *at == '.') {
    const char* fraction = ++at;
    while (at != last && isDigit(*at)) ++at;
    anyDigit = anyDigit || at != fraction;
    if (!anyDigit) return first;
  }
  // A lone "-" or "." has no digits, so returning first reports no number.
  if (!anyDigit) return first;
  if (at != last && (*at == 'e' || *at == 'E')) {
    const char* exponent = at + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
    const char* exponentDigits = exponent;
    while (exponent != last && isDigit(*exponent)) ++exponent;
    // An exponent is taken only with at least one digit: for "1e+" the number ends after "1".
    if (exponent != exponentDigits) at = exponent;
  }
  return at;
}

}  // namespace

std::from_chars_result parseDoubleWithStrtod(const char* first, const char* last, double& value) {
  const char* end = numberEnd(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  // strtod needs a NUL-terminated string and must not read past last, hence the bounded copy.
  const std::string text(first, end);
  // strtod sets errno only on failure, so it is cleared first.
  errno = 0;
  const double parsed = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

std::from_chars_result parseDouble(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  return std::from_chars(first, last, value);
#else
  return parseDoubleWithStrtod(first, last, value);
#endif
}

}  // namespace kestrivane
