#pragma once

#include <optional>
#include <string_view>

namespace kestrivane::rules {

// The consequential-action word of a control title that calls for an accessibility hint, as
// precise mode reads titles; nothing when the title needs none:
// - the action words match as whole words ("Display" does not hold "pay");
// - a title that looks like a localization key is not English text;
// - a title of three or more words that goes on past the action word names the action and
//   its object ("Delete All Messages") and explains itself.
std::optional<std::string_view> hintWorthyActionWord(std::string_view title);

}  // namespace kestrivane::rules
