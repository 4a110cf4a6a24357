#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrivane::unicode {

// Full Unicode lower-case mapping (ICU), UTF-8 in and out.
std::string toLower(std::string_view utf8);

// Number of extended grapheme clusters (a CR LF pair is one).
size_t graphemeCount(std::string_view utf8);

// The first `count` grapheme clusters of the text (all of it when shorter).
std::string_view graphemePrefix(std::string_view utf8, size_t count);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

}  // namespace kestrivane::unicode
