#pragma once

#include <string>
#include <string_view>

namespace kestrivane {

// `text` as XML 1.0 can carry it: control characters other than tab, LF and CR, and bytes
// that are not well-formed UTF-8, become U+FFFD (a hostile file name must not make the report
// unreadable).
std::string xmlSafe(std::string_view text);

}  // namespace kestrivane
