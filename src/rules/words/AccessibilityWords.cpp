/*
 * Keeps two fixed word lists in constexpr arrays, handed out as spans that stay valid for the
 * whole program, and a plain substring search over them.
 */
#include "rules/words/AccessibilityWords.h"

#include <array>

namespace kestrivane::rules {

namespace {

// List order matters: the searches return the earliest entry present, not the earliest position in
// the text.
constexpr std::array<std::string_view, 14> kComplexActionWords = {
    "delete", "remove", "clear",    "reset",    "confirm", "submit", "send",
    "save",   "upload", "download", "purchase", "buy",     "pay",    "subscribe"};

constexpr std::array<std::string_view, 13> kTraitWords = {
    "button",    "link",         "image", "toggle", "switch",   "slider", "text field",
    "textfield", "search field", "tab",   "icon",   "checkbox", "radio"};

}  // namespace

std::span<const std::string_view> complexActionWords() {
  return kComplexActionWords;
}

std::span<const std::string_view> traitWords() {
  return kTraitWords;
}

std::optional<std::string_view> firstContainedWord(std::string_view lowercasedText,
                                                   std::span<const std::string_view> words) {
  for (std::string_view word : words) {
    // One scan of the text per word, so "clear and delete" gives "delete", which comes first in
    // the list.
    if (lowercasedText.find(word) != std::string_view::npos) return word;
  }
  return std::nullopt;
}

}  // namespace kestrivane::rules
