#pragma once

#include <string>
#include <unordered_set>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Names of the file's font sizes that the user sets with the view's own controls: stepped
// from their current value (`+=`, `-=`, `size = min(size + 1, 24)`) in a `Button` or a
// function of the file a button calls, or bound to a `Slider`, `Stepper` or `Picker`
// (`Slider(value: $fontSize, in: 8...24)`), and the parameters such a size is handed to
// (`CodeView(fontSize: fontSize)` adds `fontSize`). In-content text-size controls resize
// text as Dynamic Type would.
std::unordered_set<std::string> userAdjustedSizeNames(SyntaxNode root);

}  // namespace kestrivane::rules
