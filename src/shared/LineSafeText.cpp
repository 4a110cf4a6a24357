/*
 * Escapes control bytes as visible text, returning an unchanged copy when there are none.
 */
#include "shared/LineSafeText.h"

#include <algorithm>

namespace kestrivane {

namespace {

bool isControl(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

}  // namespace

std::string lineSafe(std::string_view text) {
  // A copy is made with no per-byte work in the common case.
  if (std::none_of(text.begin(), text.end(), [](char c) { return isControl(c); })) {
    return std::string(text);
  }
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string safe;
  safe.reserve(text.size() + 8);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!isControl(byte)) {
      safe += c;
    } else if (c == '\n') {
      safe += "\\n";
    } else if (c == '\t') {
      safe += "\\t";
    } else if (c == '\r') {
      safe += "\\r";
    } else {
      safe += "\\u{";
      if (byte >= 0x10) safe += kHexDigits[byte >> 4];
      safe += kHexDigits[byte & 0xf];
      safe += '}';
    }
  }
  return safe;
}

}  // namespace kestrivane
