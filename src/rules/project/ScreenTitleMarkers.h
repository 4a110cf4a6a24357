#pragma once

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// True when a descendant of `node` (the node itself excluded) gives the screen a title: a
// `.navigationTitle(...)` or `.navigationBarTitle(...)` modifier, or a toolbar item placed
// where the title goes (`ToolbarItem(placement: .principal)`).
bool containsScreenTitle(SyntaxNode node);

// True when a descendant of `node` hides the navigation bar (`.navigationBarHidden(true)`,
// `.toolbar(.hidden)`, `.toolbar(.hidden, for: .navigationBar)`): the screen draws its own
// heading, and a navigation title would not be shown.
bool hidesNavigationBar(SyntaxNode node);

// True when `node` itself is one of the titles containsScreenTitle looks for or a modifier that
// hides the navigation bar: the screen it is on names itself.
bool namesItsScreen(SyntaxNode node);

}  // namespace kestrivane::rules
