#include "shared/Unicode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace kestrivane::unicode {
namespace {

// A grapheme break iterator per thread: creating one is costly, and they are not shareable.
icu::BreakIterator* graphemeIterator() {
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }();
  return iterator.get();
}

bool isAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// Calls `onBoundary(offset)` for every grapheme boundary after the start, in order, until it
// returns false. Byte offsets into `utf8`.
template <typename OnBoundary>
void forEachBoundary(std::string_view utf8, OnBoundary onBoundary) {
  if (utf8.empty()) return;
  icu::BreakIterator* iterator = graphemeIterator();
  UErrorCode status = U_ZERO_ERROR;
  UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
  if (iterator == nullptr || U_FAILURE(status)) {
    // Without ICU's data, fall back to code points.
    if (text) utext_close(text);
    int32_t offset = 0;
    const auto length = static_cast<int32_t>(utf8.size());
    while (offset < length) {
      UChar32 c;
      U8_NEXT(utf8.data(), offset, length, c);
      if (!onBoundary(static_cast<size_t>(offset))) return;
    }
    return;
  }
  iterator->setText(text, status);
  iterator->first();
  for (int32_t boundary = iterator->next(); boundary != icu::BreakIterator::DONE;
       boundary = iterator->next()) {
    if (!onBoundary(static_cast<size_t>(boundary))) break;
  }
  utext_close(text);
}

}  // namespace

std::string toLower(std::string_view utf8) {
  if (isAscii(utf8)) {
    std::string lowered(utf8);
    for (char& c : lowered) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
  }
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  text.toLower(icu::Locale::getRoot());
  std::string lowered;
  text.toUTF8String(lowered);
  return lowered;
}

size_t graphemeCount(std::string_view utf8) {
  if (isAscii(utf8)) {
    // ASCII graphemes are single bytes, except CR LF which is one cluster.
    size_t count = utf8.size();
    for (size_t i = 0; i + 1 < utf8.size(); ++i) {
      if (utf8[i] == '\r' && utf8[i + 1] == '\n') --count;
    }
    return count;
  }
  size_t count = 0;
  forEachBoundary(utf8, [&](size_t) {
    ++count;
    return true;
  });
  return count;
}

std::string_view graphemePrefix(std::string_view utf8, size_t count) {
  if (count == 0) return utf8.substr(0, 0);
  // ASCII text needs no break iterator: every character is a cluster, except CR LF. The end
  // found must be followed by ASCII too, since a combining mark would join the last cluster.
  size_t asciiEnd = 0;
  for (size_t seen = 0;
       asciiEnd < utf8.size() && static_cast<unsigned char>(utf8[asciiEnd]) < 0x80;) {
    const bool crlf =
        utf8[asciiEnd] == '\r' && asciiEnd + 1 < utf8.size() && utf8[asciiEnd + 1] == '\n';
    asciiEnd += crlf ? 2 : 1;
    if (++seen == count) {
      if (asciiEnd == utf8.size() || static_cast<unsigned char>(utf8[asciiEnd]) < 0x80) {
        return utf8.substr(0, asciiEnd);
      }
      break;
    }
  }
  if (asciiEnd == utf8.size()) return utf8;
  size_t end = utf8.size();
  size_t seen = 0;
  forEachBoundary(utf8, [&](size_t boundary) {
    if (++seen == count) {
      end = boundary;
      return false;
    }
    return true;
  });
  return utf8.substr(0, end);
}

bool isValidUtf8(std::string_view bytes) {
  size_t offset = 0;
  while (offset < bytes.size()) {
    // Runs of ASCII, the bulk of source text, eight bytes at a time.
    while (offset + 8 <= bytes.size()) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + offset, sizeof word);
      if (word & 0x8080808080808080ULL) break;
      offset += 8;
    }
    if (offset >= bytes.size()) break;
    // One character; a UTF-8 sequence is at most four bytes long.
    int32_t step = 0;
    const auto window = static_cast<int32_t>(std::min<size_t>(4, bytes.size() - offset));
    UChar32 c;
    U8_NEXT(bytes.data() + offset, step, window, c);
    if (c < 0) return false;
    offset += static_cast<size_t>(step);
  }
  return true;
}

}  // namespace kestrivane::unicode
