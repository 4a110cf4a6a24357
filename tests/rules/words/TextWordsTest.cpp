/*
 * Tests two word helpers. findWholeWord must return the byte offset of the first occurrence of a
 * word with no letter or digit right before or after it, or nullopt. wordCount must agree with
 * hasLetterOrDigit that a text has words exactly when its count is above zero.
 */
#include "rules/words/TextWords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrivane::rules {
namespace {

TEST(TextWordsTest, FindsWholeWordsBetweenNonLetters) {
  struct Case {
    std::string text;
    std::string word;
    std::optional<size_t> at;
  };
  // Offsets count bytes: the rocket emoji is 4 bytes and the em dash 3, so pay is found at 4 and
  // 3, and a single ill-formed byte puts it at 1. An empty word never matches.
  const std::vector<Case> cases = {
      {"pay", "pay", 0},
      {"pay now", "pay", 0},
      {"tap to pay!", "pay", 7},
      {"(pay)", "pay", 1},
      {"pay_now", "pay", 0},
      {"repayment", "pay", std::nullopt},
      {"pay2", "pay", std::nullopt},
      // Letters of any script join words; symbols and emoji do not.
      {"épay", "pay", std::nullopt},
      {"payé", "pay", std::nullopt},
      {"🚀pay", "pay", 4},
      {"—pay—", "pay", 3},
      // A later whole occurrence is found after an embedded one.
      {"repay or pay", "pay", 9},
      {"search field", "search field", 0},
      {"search fields", "search field", std::nullopt},
      {"", "pay", std::nullopt},
      {"pay", "", std::nullopt},
      // Ill-formed UTF-8 separates words.
      {"\xffpay", "pay", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findWholeWord(c.text, c.word), c.at) << c.text << " / " << c.word;
  }
}

TEST(TextWordsTest, CountsWordsOfLettersAndDigits) {
  struct Case {
    std::string text;
    size_t words;
  };
  // The apostrophe splits don't into two words, the Japanese text without spaces counts as one,
  // and texts of only arrows, hearts or stars count none.
  const std::vector<Case> cases = {
      {"", 0},
      {"→", 0},
      {"❤️", 0},
      {"★ ★ ★", 0},
      {"5 ★", 1},
      {"-> Next", 1},
      {"Delete All Messages", 3},
      {"  a  b  ", 2},
      {"don't", 2},
      {"Löschen bestätigen", 2},
      {"写真を削除", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wordCount(c.text), c.words) << c.text;
    EXPECT_EQ(hasLetterOrDigit(c.text), c.words > 0) << c.text;
  }
}

}  // namespace
}  // namespace kestrivane::rules
