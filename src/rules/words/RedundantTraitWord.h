#pragma once

#include <optional>
#include <string_view>

namespace kestrivane::rules {

// The control-type word of an accessibility label that VoiceOver would announce twice, as
// precise mode reads labels; nothing when the label has none:
// - the trait words match as whole words ("Tablet" holds no "tab", "iconic" no "icon");
// - a label that looks like a localization key is not English text;
// - a descriptive label of four or more words whose trait word is "image" or "icon" describes
//   a picture ("Image of the Golden Gate at dusk"): it is alt text, not a role;
// - "switch", "link" or "toggle" opening a label of several words is a verb ("Switch camera",
//   "Link bank account"), not the control's type.
std::optional<std::string_view> redundantTraitWord(std::string_view label);

}  // namespace kestrivane::rules
