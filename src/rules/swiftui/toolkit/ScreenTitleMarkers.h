#pragma once

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// True when a descendant of `node` (the node itself excluded) gives the screen a title: a
// `.navigationTitle(...)` or `.navigationBarTitle(...)` modifier, or a toolbar item placed
// where the title goes (`ToolbarItem(placement: .principal)`).
bool containsScreenTitle(SyntaxNode node);

}  // namespace kestrivane::rules
