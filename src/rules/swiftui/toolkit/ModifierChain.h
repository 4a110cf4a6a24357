#pragma once

#include <vector>

#include "rules/framework/Rule.h"

// A SwiftUI modifier chain: `Circle().offset(x: 4).animation(.default)` is one chain whose
// calls all start where the chained view starts.
namespace kestrivane::rules {

// The outermost call of the chain `call` belongs to: climbs while the call is the base of a
// further modifier call. `call` itself when nothing is chained on it.
SyntaxNode outermostChainCall(SyntaxNode call);

// A view with its own modifiers (`Image(...).resizable().opacity(0.5)`): the outermost member
// access or call that has `view` at its base.
SyntaxNode withOwnModifiers(SyntaxNode view);

// The modifier calls of a chain, outermost first, down to the first call that is not a
// modifier on another expression (that call, the chained view, is not included).
std::vector<SyntaxNode> chainModifierCalls(SyntaxNode outermost);

// The expression the chain's modifiers are applied to (`Circle()` above); the innermost
// modifier call itself when the chain starts with an implicit member (`.animation(.default)`).
SyntaxNode chainedView(SyntaxNode outermost);

}  // namespace kestrivane::rules
