/*
 * Scans a literal once, rejecting it at the first whitespace and otherwise accepting it when some
 * '.' or '_' sits between two ASCII letters or digits and is not a decimal point.
 */
#include "rules/words/LocalizationKey.h"

namespace kestrivane::rules {

namespace {

bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isAsciiLetterOrDigit(char c) {
  return isAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// `.` or `_` at `i` joins two name parts; a dot between two digits is a number ("1.5").
bool joinsNameParts(std::string_view text, size_t i) {
  // A separator at either end joins nothing, as in "Save." or "_id".
  if (i == 0 || i + 1 >= text.size()) return false;
  const char before = text[i - 1];
  const char after = text[i + 1];
  if (!isAsciiLetterOrDigit(before) || !isAsciiLetterOrDigit(after)) return false;
  // "1.5" is a number, but "1_5" and "v.2" join parts; letters outside ASCII next to the separator
  // never join.
  return text[i] == '_' || !(isAsciiDigit(before) && isAsciiDigit(after));
}

}  // namespace

bool looksLikeLocalizationKey(std::string_view text) {
  bool joined = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Returning at once means "Delete all.items" is rejected even though it holds a joining dot.
    if (isAsciiSpace(c)) return false;
    if ((c == '.' || c == '_') && joinsNameParts(text, i)) joined = true;
  }
  return joined;
}

}  // namespace kestrivane::rules
