#include "shared/LineSafeText.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrivane {
namespace {

TEST(LineSafeTextTest, ControlCharactersBecomeVisibleEscapes) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"/p/Plain View.swift", "/p/Plain View.swift"},
      {"New\nLine", "New\\nLine"},
      {"a\tb\rc", "a\\tb\\rc"},
      {"\x1b[31mred", "\\u{1B}[31mred"},
      {std::string("nul\0end", 7), "nul\\u{0}end"},
      {"\x01\x1f\x7f", "\\u{1}\\u{1F}\\u{7F}"},
      {"back\\slash", "back\\slash"},  // kept: only controls change
      {"\xC3\xBC\xE8\xA7\x86 \xC2\x85", "\xC3\xBC\xE8\xA7\x86 \xC2\x85"},  // UTF-8 untouched
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(lineSafe(c.text), c.expected) << c.expected;
}

}  // namespace
}  // namespace kestrivane
