#include "rules/words/TextWords.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace kestrivane::rules {

namespace {

// ICU's macros give a negative value for ill-formed bytes: they separate words.
bool isWordCharacter(UChar32 codePoint) {
  return codePoint >= 0 && u_isalnum(codePoint);
}

// A code point is at most 4 bytes: decoding looks at a window that small, so offsets of any
// size fit ICU's 32-bit indexes.
constexpr size_t kMaxSequence = 4;

// The code point that starts at byte `offset` (none at the end); `length` gets its size.
UChar32 codePointAt(std::string_view text, size_t offset, size_t& length) {
  std::string_view window = text.substr(offset, kMaxSequence);
  int32_t index = 0;
  UChar32 codePoint = -1;
  U8_NEXT(window.data(), index, static_cast<int32_t>(window.size()), codePoint);
  length = static_cast<size_t>(index);
  return codePoint;
}

bool wordCharacterAt(std::string_view text, size_t offset) {
  if (offset >= text.size()) return false;
  size_t length = 0;
  return isWordCharacter(codePointAt(text, offset, length));
}

// The code point that ends right before byte `offset`, or none at the start.
bool wordCharacterBefore(std::string_view text, size_t offset) {
  if (offset == 0) return false;
  const size_t from = offset > kMaxSequence ? offset - kMaxSequence : 0;
  std::string_view window = text.substr(from, offset - from);
  auto index = static_cast<int32_t>(window.size());
  UChar32 codePoint = -1;
  U8_PREV(window.data(), 0, index, codePoint);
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
  size_t count = 0;
  bool inWord = false;
  for (size_t offset = 0, length = 0; offset < text.size(); offset += length) {
    const bool word = isWordCharacter(codePointAt(text, offset, length));
    if (word && !inWord) ++count;
    inWord = word;
  }
  return count;
}

bool hasLetterOrDigit(std::string_view text) {
  return wordCount(text) > 0;
}

}  // namespace kestrivane::rules
