#pragma once

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// `x.title = ...`, a bare `title = ...` (the controller's own property, unless a local
// variable of that name is declared before it in the same function or closure), or
// `navigationItem.titleView = ...` (a custom view in the title's place).
bool assignsScreenTitle(SyntaxNode sequence);

}  // namespace kestrivane::rules
