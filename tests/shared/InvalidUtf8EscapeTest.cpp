/*
 * Tests escapeInvalidUtf8, which writes every byte that is not part of valid UTF-8 as \xHH with
 * uppercase hex. When there are such bytes it also writes backslashes as \x5C, so
 * unescapeInvalidUtf8 restores the exact bytes. Text that is already valid, backslashes included,
 * is left unchanged. A second test checks that FindingsIO escapes a location's file name this way.
 */
#include "shared/InvalidUtf8Escape.h"

#include <gtest/gtest.h>

#include "shared/FindingsIO.h"
#include "shared/Unicode.h"

namespace kestrivane {
namespace {

TEST(InvalidUtf8EscapeTest, EscapesOnlyWhatIsNotUtf8AndReadsItBack) {
  struct Case {
    std::string bytes;
    std::string written;
  };
  // A truncated sequence and an encoded surrogate count as invalid byte by byte, while a NUL byte
  // is valid UTF-8 and kept.
  const Case cases[] = {
      {"App/Café.swift", "App/Café.swift"},              // valid: unchanged
      {"App\\x41\\Menu.swift", "App\\x41\\Menu.swift"},  // valid, backslashes and all
      {"Caf\xE9.swift", "Caf\\xE9.swift"},               // a Latin-1 byte
      {"a\\b\xFF", "a\\x5Cb\\xFF"},                      // its backslash escaped too
      {"\xE2\x82", "\\xE2\\x82"},                        // a character cut short
      {"\xE2\x82"
       "A\xC3\xA9",
       "\\xE2\\x82Aé"},                     // then valid text
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // an encoded surrogate
      {std::string("x\0\x80", 3), std::string("x\0\\x80", 6)},
  };
  for (const Case& c : cases) {
    // Each case must match the expected text, be valid UTF-8 itself, and read back to the original
    // bytes.
    const std::string written = escapeInvalidUtf8(c.bytes);
    EXPECT_EQ(written, c.written);
    EXPECT_TRUE(unicode::isValidUtf8(written)) << c.written;
    EXPECT_EQ(unescapeInvalidUtf8(written), c.bytes) << c.written;
  }
}

TEST(InvalidUtf8EscapeTest, AFindingsDocumentKeepsTheFileNameRecoverable) {
  const Finding finding = Finding::restore(
      "R", "T", "D", Severity::info, 0.5, IssueCategory::focus, Platform::ios, Framework::uikit,
      Location{"App/Caf\xE9.swift", 1, 1, 1, 2}, Evidence{}, Fix{}, "fp", Timestamp{});
  const std::string document = FindingsIO::encodeToString({finding});
  // In the JSON text the escape's backslash is doubled and the slash written as "\/"; decoding
  // undoes both and then the escape.
  EXPECT_NE(document.find(R"("App\/Caf\\xE9.swift")"), std::string::npos) << document;
  EXPECT_EQ(FindingsIO::decode(document).at(0).location().file, "App/Caf\xE9.swift");
}

}  // namespace
}  // namespace kestrivane
