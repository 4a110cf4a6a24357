/*
 * Makes file names safe to store as UTF-8 text and reversible. Each byte that does not start a
 * valid character, and each backslash, becomes "\xHH" with upper-case hex digits, while valid
 * characters are copied as they are. Input that is already valid UTF-8 is returned unchanged.
 * Unescaping decodes the "\xHH" sequences and keeps the result only when it is invalid UTF-8,
 * because only such names were ever escaped.
 */
#include "shared/InvalidUtf8Escape.h"

#include <unicode/utf8.h>

#include "shared/Unicode.h"

namespace kestrivane {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendByteEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0f];
}

// Accepts upper-case hex digits only, as written by appendByteEscape, so "\xab" stays literal
// text.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string escapeInvalidUtf8(std::string_view bytes) {
  if (unicode::isValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  int32_t offset = 0;
  const auto length = static_cast<int32_t>(bytes.size());
  while (offset < length) {
    const int32_t start = offset;
    UChar32 c;
    // ICU's U8_NEXT advances `offset` past one character and sets `c` negative when the sequence
    // is ill-formed. For example, 'a', 0xFF, 'b' becomes "a\xFFb".
    U8_NEXT(bytes.data(), offset, length, c);
    if (c < 0) {
      // Only the first byte of a broken sequence: the next one may start a valid character.
      offset = start + 1;
      appendByteEscape(out, static_cast<unsigned char>(bytes[static_cast<size_t>(start)]));
    } else if (c == '\\') {
      // Escaping the backslash as "\x5C" keeps a literal "\x41" in an invalid name from being
      // decoded to "A" on the way back.
      appendByteEscape(out, '\\');
    } else {
      out.append(bytes.substr(static_cast<size_t>(start), static_cast<size_t>(offset - start)));
    }
  }
  return out;
}

std::string unescapeInvalidUtf8(std::string_view text) {
  if (text.find("\\x") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The check `i + 3 < size` requires both hex digits to be present. A shorter tail is copied as
    // it stands.
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      const int high = hexValue(text[i + 2]);
      const int low = hexValue(text[i + 3]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  // A name that is valid UTF-8 is never escaped. So if decoding yields valid text, the input was
  // literal: a valid name "\x41" decodes to "A" and is therefore returned as "\x41".
  return unicode::isValidUtf8(out) ? std::string(text) : out;
}

}  // namespace kestrivane
