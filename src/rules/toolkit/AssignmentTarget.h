#pragma once

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// The target of an assignment written as a sequence expression: `target = value` or a
// compound `target += value` (also -=, *=, /=), whatever the value is made of
// (`a = b ?? c`). Null for any other node.
SyntaxNode assignmentTarget(SyntaxNode sequence);

}  // namespace kestrivane::rules
