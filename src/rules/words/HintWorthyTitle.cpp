/*
 * Finds the first consequential-action word of a lower-cased title as a whole word, then uses word
 * counts to decide whether the rest of the title already explains it.
 */
#include "rules/words/HintWorthyTitle.h"

#include <string>

#include "rules/toolkit/RuleSupport.h"
#include "rules/words/AccessibilityWords.h"
#include "rules/words/LocalizationKey.h"
#include "rules/words/TextWords.h"

namespace kestrivane::rules {

namespace {

constexpr size_t kSelfExplainingWordCount = 3;

}  // namespace

std::optional<std::string_view> hintWorthyActionWord(std::string_view title) {
  if (looksLikeLocalizationKey(title)) return std::nullopt;
  const std::string lower = lowercased(title);
  std::optional<std::string_view> action = firstWholeWord(lower, complexActionWords());
  if (!action) return std::nullopt;
  // The dereference holds because firstWholeWord found this word as a whole word; actionEnd is the
  // byte just past it.
  const size_t actionEnd = *findWholeWord(lower, *action) + action->size();
  const bool namesItsObject = wordCount(std::string_view(lower).substr(actionEnd)) > 0;
  // "Delete All Messages" has two words after "delete" and three in all, so nothing is returned;
  // "Send it" has only two words and gives "send"; "Messages: Delete" has none after the word and
  // gives "delete".
  if (namesItsObject && wordCount(lower) >= kSelfExplainingWordCount) return std::nullopt;
  return action;
}

}  // namespace kestrivane::rules
