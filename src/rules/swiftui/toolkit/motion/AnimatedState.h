#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "rules/framework/Rule.h"

// Which views an animation moves: the state it changes, followed to the modifiers that read it.
namespace kestrivane::rules {

// The state a `withAnimation` block changes: the names it assigns (`x = ...`, `self.x = ...`,
// `model.x += 1`) or toggles (`x.toggle()`); a scroll proxy's `scrollTo` beside them changes
// none. Nothing when the block does anything else that may change state (calls a function):
// what it changes cannot be told.
std::optional<std::vector<std::string_view>> changedStateNames(SyntaxNode closure);

// The block only scrolls (`proxy.scrollTo(id)`): a jump to a place in a list, as the system's
// own scroll to top, not motion of the app's views.
bool onlyScrolls(SyntaxNode closure);

// The state an `.animation(_:value:)` watches: the last name of its value (`value: expanded`,
// `value: model.items.count` -> `count`, `value: !shown` -> `shown`), or the names a comparison
// reads (`value: selected == nil` -> `selected`); nothing without a value or for another
// expression.
std::optional<std::vector<std::string_view>> watchedStateNames(SyntaxNode animationModifier);

// A moving modifier (see isMovingModifier) at or under `scope` reads one of `names`: its
// arguments name it, directly or through a computed property of the file that does
// (`.offset(y: panelOffset)`), or it is under an `if` that names it. A moving transition or
// matched geometry effect counts whatever the names: the views it moves come and go with any
// change.
bool movingModifierReads(SyntaxNode scope, const std::vector<std::string_view>& names);

// Some modifier at or under `scope` (`.opacity(on ? 1 : 0)` as well) reads one of `names`, read
// as movingModifierReads does: the state is shown here.
bool anyModifierReads(SyntaxNode scope, const std::vector<std::string_view>& names);

}  // namespace kestrivane::rules
