#pragma once

#include <string_view>

namespace kestrivane::rules {

// True when a literal looks like a localization key rather than text a person reads: no
// whitespace, and a '.' or '_' between two letters or digits ("settings.delete_account",
// "BUY_NOW"). Such a literal is looked up at run time, so its words say nothing about the
// visible text. "Save...", "1.5x" and "Delete all" are not keys.
bool looksLikeLocalizationKey(std::string_view text);

}  // namespace kestrivane::rules
