#pragma once

#include <optional>
#include <span>
#include <string_view>

// Word lists shared by the accessibility-hint and meaningful-name rules of both frameworks.
namespace kestrivane::rules {

// Words in a control's title that name a consequential action. The order decides which
// word is reported when a title contains several.
std::span<const std::string_view> complexActionWords();

// Control-type words that VoiceOver already announces from an element's traits. The order
// decides which word is reported when a label contains several.
std::span<const std::string_view> traitWords();

// The first word of `words` that occurs in `lowercasedText` as a plain substring (no word
// boundaries: "unsaved" contains "save").
std::optional<std::string_view> firstContainedWord(std::string_view lowercasedText,
                                                   std::span<const std::string_view> words);

}  // namespace kestrivane::rules
