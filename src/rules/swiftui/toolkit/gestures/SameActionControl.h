#pragma once

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// What a tap gesture or a button runs: the statements of its closure, or the function it is
// given (`perform: select`, `action: select`), as written without blanks; empty when the call
// has none.
std::string actionText(SyntaxNode call);

// True when `view` holds a `Button` that runs exactly what the tap gesture `tap` on it runs
// (the pencil button of a row that also edits on tap): the action is reachable as a control.
bool holdsButtonWithSameAction(SyntaxNode view, SyntaxNode tap);

}  // namespace kestrivane::rules
