#include "shared/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrivane::unicode {
namespace {

TEST(UnicodeTest, GraphemePrefixCountsClustersNotBytes) {
  struct Case {
    std::string text;
    size_t count;
    std::string expected;
  };
  const Case cases[] = {
      {"abcdef", 3, "abc"},
      {"ab", 5, "ab"},
      {"a\r\nb", 2, "a\r\n"},  // CR LF is one cluster
      {"a\r\n", 2, "a\r\n"},
      {"ab\xCC\x81"
       "c",
       2, "ab\xCC\x81"},  // a combining accent joins the last cluster
      {"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"},
      {"abc\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
       "d",
       4, "abc\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"},
      {"", 3, ""},
      {"abc", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(graphemePrefix(c.text, c.count), c.expected) << c.text << " / " << c.count;
  }
}

TEST(UnicodeTest, ValidUtf8AcceptsWellFormedTextOnly) {
  const std::string ascii = "let value = 1 // plain ASCII, longer than one word";
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {ascii, true},
      {ascii + "\xC3\xA9" + ascii, true},
      {"1234567\xE2\x82\xAC"
       "89",
       true},  // a sequence across an eight-byte boundary
      {"\xF0\x9F\x91\x8D", true},
      {ascii + "\xC3", false},  // cut short at the end
      {"1234567\xE2\x82", false},
      {ascii + "\x80" + ascii, false},  // a lone continuation byte
      {"\xC0\xAF", false},              // overlong
      {"\xED\xA0\x80", false},          // a surrogate
      {"\xF4\x90\x80\x80", false},      // above U+10FFFF
      {std::string("a\0b", 3), true},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
}

}  // namespace
}  // namespace kestrivane::unicode
