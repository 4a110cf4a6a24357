#pragma once

#include <string>
#include <string_view>

namespace kestrivane::html {

// The report's style sheet and script: fixed texts, the same in every report, so the page's
// Content-Security-Policy can allow exactly these two by their hashes. Neither holds any text
// of the analysed code; the script reads what it filters from the page's data attributes.
std::string_view styleSheet();
std::string_view script();

// "default-src 'none'; style-src 'sha256-…'; script-src 'sha256-…'; …": nothing but the two
// inline blocks above may run or style the page, and nothing may be fetched.
const std::string& contentSecurityPolicy();

}  // namespace kestrivane::html
