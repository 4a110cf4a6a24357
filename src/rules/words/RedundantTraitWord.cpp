/*
 * Walks the trait words in list order and returns the first whole-word match that no exception
 * excuses; the exceptions depend on the label's word count and on where the word sits in it.
 */
#include "rules/words/RedundantTraitWord.h"

#include <array>
#include <string>

#include "rules/toolkit/RuleSupport.h"
#include "rules/words/AccessibilityWords.h"
#include "rules/words/ControlNames.h"
#include "rules/words/LocalizationKey.h"
#include "rules/words/TextWords.h"

namespace kestrivane::rules {

namespace {

constexpr size_t kDescriptiveWordCount = 4;
constexpr std::array<std::string_view, 2> kPictureWords = {"image", "icon"};
constexpr std::array<std::string_view, 3> kVerbWords = {"switch", "link", "toggle"};

// `word` is the label's first word and more words follow it.
bool opensLabel(std::string_view lowerLabel, std::string_view word) {
  // The dereference holds because it is only called after containsWholeWord found the word; the
  // first whole occurrence is the one tested.
  const size_t at = *findWholeWord(lowerLabel, word);
  return wordCount(lowerLabel.substr(0, at)) == 0 &&
         wordCount(lowerLabel.substr(at + word.size())) > 0;
}

}  // namespace

std::optional<std::string_view> redundantTraitWord(std::string_view label) {
  if (looksLikeLocalizationKey(label)) return std::nullopt;
  const std::string lower = lowercased(label);
  const bool descriptive = wordCount(lower) >= kDescriptiveWordCount;
  for (std::string_view trait : traitWords()) {
    if (!containsWholeWord(lower, trait)) continue;
    // "Image of the Golden Gate" has five words, so "image" is skipped; "Profile image" has two
    // words and gives "image".
    if (descriptive && containsWord(kPictureWords, trait)) continue;
    // "Switch camera" is skipped, while "Toggle" alone has no following word and "Camera switch"
    // does not open with it, so both are reported.
    if (containsWord(kVerbWords, trait) && opensLabel(lower, trait)) continue;
    // List order decides: "Image button" gives "button", which comes before "image".
    return trait;
  }
  return std::nullopt;
}

}  // namespace kestrivane::rules
