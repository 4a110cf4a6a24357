#pragma once

#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace kestrivane {

// The text of an XML report: a declaration naming UTF-8, then the elements indented by two
// spaces.
std::string xmlReportText(const pugi::xml_document& document);

// `text` as XML 1.0 can carry it: control characters other than tab, LF and CR, and bytes
// that are not well-formed UTF-8, become U+FFFD (a hostile file name must not make the report
// unreadable).
std::string xmlSafe(std::string_view text);

}  // namespace kestrivane
