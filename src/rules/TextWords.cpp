#include "rules/TextWords.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace kestrivane::rules {

namespace {

// ICU's macros give a negative value for ill-formed bytes: they separate words.
bool isWordCharacter(UChar32 codePoint) {
  return codePoint >= 0 && u_isalnum(codePoint);
}

// The code point that starts at byte `offset` of `text`, or none at the end.
bool wordCharacterAt(std::string_view text, size_t offset) {
  if (offset >= text.size()) return false;
  auto length = static_cast<int32_t>(text.size());
  auto index = static_cast<int32_t>(offset);
  UChar32 codePoint = 0;
  U8_NEXT(text.data(), index, length, codePoint);
  return isWordCharacter(codePoint);
}

// The code point that ends right before byte `offset` of `text`, or none at the start.
bool wordCharacterBefore(std::string_view text, size_t offset) {
  if (offset == 0) return false;
  auto index = static_cast<int32_t>(offset);
  UChar32 codePoint = 0;
  U8_PREV(text.data(), 0, index, codePoint);
  return isWordCharacter(codePoint);
}

}  // namespace

std::optional<size_t> findWholeWord(std::string_view text, std::string_view word) {
  if (word.empty()) return std::nullopt;
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    if (!wordCharacterBefore(text, at) && !wordCharacterAt(text, at + word.size())) return at;
  }
  return std::nullopt;
}

std::optional<std::string_view> firstWholeWord(std::string_view text,
                                               std::span<const std::string_view> words) {
  for (std::string_view word : words) {
    if (containsWholeWord(text, word)) return word;
  }
  return std::nullopt;
}

size_t wordCount(std::string_view text) {
  auto length = static_cast<int32_t>(text.size());
  size_t count = 0;
  bool inWord = false;
  for (int32_t index = 0; index < length;) {
    UChar32 codePoint = 0;
    U8_NEXT(text.data(), index, length, codePoint);
    const bool word = isWordCharacter(codePoint);
    if (word && !inWord) ++count;
    inWord = word;
  }
  return count;
}

bool hasLetterOrDigit(std::string_view text) {
  return wordCount(text) > 0;
}

}  // namespace kestrivane::rules
