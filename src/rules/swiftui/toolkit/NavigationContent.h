#pragma once

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// True when a navigation container only wraps a screen that is defined elsewhere and so sets
// its own title: its content (the trailing closure, or the first closure argument) is a
// single view that is
// - a call of a view the app defines (`SettingsView()`, modifiers on it included); with the
//   project table of precise mode, only one that titles its screen (see
//   ProjectFacts::titlesItsScreen), is not declared in the project, or is handed content,
// - a view-builder or closure parameter (`content`, `content()`, `item.view`),
// - a property or function of the same file whose body sets a title or is itself such a
//   wrapper,
// - a stack, `TabView` or `ForEach` that only arranges such views (local declarations aside),
// or an `if` / `switch` each of whose branches is one of those.
// The table is asked for last, through `context`, and only about such a call.
bool delegatesScreenTitle(SyntaxNode container, const RuleContext& context);

}  // namespace kestrivane::rules
