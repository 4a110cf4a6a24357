/*
 * Escapes text for the HTML report. One shared loop turns the five markup characters into
 * character references and other control bytes into visible backslash escapes; appendText and
 * appendCode differ only in whether newlines and tabs pass through. escaped and breakable build on
 * appendText, and breakable escapes each piece between break points separately, so the <wbr> tags
 * it adds are never escaped themselves. base64 stands apart, encoding three bytes at a time with
 * '=' padding.
 */
#include "report/html/HtmlText.h"

#include <cstdint>

namespace kestrivane::html {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendEscaped(std::string& out, std::string_view text, bool keepLayout) {
  // Escapes only lengthen the text, so the input size is a lower bound on what gets appended.
  out.reserve(out.size() + text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Each case ends in continue, which skips the control-character test below for the five markup
    // characters.
    switch (c) {
      case '&':
        out += "&amp;";
        continue;
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      case '\'':
        out += "&#39;";
        continue;
      default:
        break;
    }
    // Bytes 0x80 and above pass unchanged, so multi-byte UTF-8 sequences reach the page intact.
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
    } else if (keepLayout && (c == '\n' || c == '\t')) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += "\\u{";
      if (byte >= 0x10) out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xf];
      out += '}';
    }
  }
}

}  // namespace

void appendText(std::string& out, std::string_view text) {
  appendEscaped(out, text, false);
}

std::string escaped(std::string_view text) {
  std::string out;
  appendText(out, text);
  return out;
}

std::string breakable(std::string_view text) {
  std::string out;
  size_t start = 0;
  // Stopping before the last character means a trailing separator gets no <wbr>: "a/b." becomes
  // "a/<wbr>b.". Empty text skips the loop and appends an empty tail.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '/' && text[i] != '.' && text[i] != '_') continue;
    appendText(out, text.substr(start, i + 1 - start));
    out += "<wbr>";
    start = i + 1;
  }
  appendText(out, text.substr(start));
  return out;
}

void appendCode(std::string& out, std::string_view code) {
  appendEscaped(out, code, true);
}

std::string base64(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Only whole three-byte groups are handled here; for example, five bytes give one group and
  // leave two for the tail.
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t chunk = (static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
                           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(chunk >> 18) & 0x3f];
    out += kAlphabet[(chunk >> 12) & 0x3f];
    out += kAlphabet[(chunk >> 6) & 0x3f];
    out += kAlphabet[chunk & 0x3f];
  }
  // One leftover byte yields two characters and "==", two yield three characters and "=". For
  // example, "ab" gives the chunk 0x616200, split as 24, 22 and 8, which is "YWI=".
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t chunk = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) chunk |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += kAlphabet[(chunk >> 18) & 0x3f];
    out += kAlphabet[(chunk >> 12) & 0x3f];
    out += rest == 2 ? kAlphabet[(chunk >> 6) & 0x3f] : '=';
    out += '=';
  }
  return out;
}

}  // namespace kestrivane::html
