#pragma once

#include <string>
#include <string_view>

namespace kestrivane {

// `text` with every control character (U+0000 to U+001F and U+007F) written as a visible
// escape: "\n", "\t", "\r", and "\u{1B}" (hexadecimal code) for the others. For paths and
// messages put into line-oriented outputs, where a raw line break or terminal escape would
// split a line or forge one. Every other byte is kept as it is.
std::string lineSafe(std::string_view text);

}  // namespace kestrivane
