#pragma once

#include <string>
#include <string_view>

namespace kestrivane::html {

// Escaping for the HTML report. Every text that comes from the analysed code (file names,
// snippets, messages) goes through one of these before it enters the page, and only into
// element content or a double-quoted attribute value: never into a script, a style sheet, a
// URL or an attribute name.

// Appends `text` with & < > " ' written as character references, safe both as element
// content and inside a double-quoted attribute. Control characters (U+0000 to U+001F, U+007F)
// are written as visible escapes ("\n", "\u{1B}", ...), so a name cannot hide or forge text.
void appendText(std::string& out, std::string_view text);
std::string escaped(std::string_view text);

// Escaped like appendText, with a line-break opportunity (<wbr>) after each "/", "." and "_",
// for paths and rule ids that would otherwise overflow a narrow column.
std::string breakable(std::string_view text);

// The same for a multi-line text shown in a <pre>: line breaks and tabs stay as they are.
void appendCode(std::string& out, std::string_view code);

// Standard base64 with padding (for the Content-Security-Policy hashes).
std::string base64(std::string_view bytes);

}  // namespace kestrivane::html
