#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// Human text read as words: a word is a run of letters and digits of any script; everything
// else (spaces, punctuation, symbols, emoji) separates words.
namespace kestrivane::rules {

// Byte offset of the first occurrence of `word` in `text` with no letter or digit right
// before or after it, so "pay" is found in "Pay now" but not in "display". Case-sensitive:
// lower-case both first.
std::optional<size_t> findWholeWord(std::string_view text, std::string_view word);
inline bool containsWholeWord(std::string_view text, std::string_view word) {
  return findWholeWord(text, word).has_value();
}

// The first of `words` that occurs in `text` as a whole word; list order decides.
std::optional<std::string_view> firstWholeWord(std::string_view text,
                                               std::span<const std::string_view> words);

// Number of words in `text` ("Delete All Messages" has 3, "-> Next" has 1).
size_t wordCount(std::string_view text);

// True when `text` holds at least one letter or digit (false for "→" or an emoji alone).
bool hasLetterOrDigit(std::string_view text);

}  // namespace kestrivane::rules
