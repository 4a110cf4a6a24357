#pragma once

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// `x.title = ...`, a bare `title = ...` (the controller's own property, unless a local
// variable of that name is declared before it in the same function or closure), or
// `navigationItem.titleView = ...` (a custom view in the title's place), or a bar item made a
// plain element (`navigationItem.leftBarButtonItem?.accessibilityTraits = .none`): a labelled
// logo in the bar that names the screen.
bool assignsScreenTitle(SyntaxNode sequence);

}  // namespace kestrivane::rules
