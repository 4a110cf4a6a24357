#pragma once

#include <string>
#include <string_view>

namespace kestrivane {

// File names are bytes; JSON text is UTF-8. A name that is not valid UTF-8 is written with
// each byte outside a valid character as `\xHH` (two upper-case hex digits) and each
// backslash as `\x5C`, so the document stays valid and the name can be read back exactly.
// Valid UTF-8 is returned unchanged.
std::string escapeInvalidUtf8(std::string_view bytes);

// Reverses escapeInvalidUtf8. A text whose `\xHH` sequences do not decode to invalid UTF-8
// was valid to begin with and is returned unchanged.
std::string unescapeInvalidUtf8(std::string_view text);

}  // namespace kestrivane
