#pragma once

#include <vector>

#include "rules/framework/FindingBuilder.h"
#include "rules/framework/Rule.h"

// SwiftUI controls, and the accessibility modifiers that decide whether people using assistive
// technologies can find and operate them.
namespace kestrivane::rules {

// A call of a built-in control by name, plain or qualified (`Button(...)`, `SwiftUI.Toggle(...)`):
// buttons, links, menus, toggles, pickers, text fields and editors, sliders and steppers.
bool isControlCall(SyntaxNode call);

// `.onTapGesture(...)`: the view it is applied to acts as a control.
bool isTapGestureModifier(SyntaxNode call);

// True when `view` is a control, or holds one: a control call or a tap gesture anywhere in it
// (a tap applied to `view` itself is its own action, not one it holds).
bool holdsControl(SyntaxNode view);

// True when `view` is made tappable itself: `.onTapGesture` is one of its modifiers.
bool isTappedItself(SyntaxNode view);

// The modifier calls that apply to a view holding `call`: those chained before it on the same
// view, and those applied to the views around it (its own chain after it, the stacks and
// groups it sits in, and so on up the file). Modifiers whose arguments hold `call`
// (`.overlay { ... }`, `.sheet { ... }`) apply to another view and are left out.
std::vector<SyntaxNode> modifiersApplyingTo(SyntaxNode call);

// `.accessibilityAddTraits(...)` or `.accessibility(addTraits: ...)` naming `.isButton` or
// `.isLink`, alone or in a set.
bool addsButtonOrLinkTrait(SyntaxNode modifier);

// An accessibility action, adjustable action or representation that stands in for a control's
// own action (`.accessibilityAction`, `.accessibilityActions`, `.accessibilityAdjustableAction`,
// `.accessibilityRepresentation`).
bool offersAccessibilityAction(SyntaxNode modifier);

// `.accessibilityHidden(true)` or `.accessibility(hidden: true)`, with a literal `true`.
bool hidesFromAccessibility(SyntaxNode modifier);

// `.accessibilityElement()` or `.accessibilityElement(children: .ignore)`: the children become
// one new element and their own labels, traits and actions are dropped.
bool ignoresChildren(SyntaxNode modifier);

// A finding on a modifier, from its name to the end of its call, on the line that names it.
Finding makeModifierFinding(const RuleInfo& rule, const RuleContext& context, SyntaxNode modifier,
                            FindingText text);

// The chain's modifiers (outermost first) of the chain `call` belongs to.
std::vector<SyntaxNode> wholeChainModifiers(SyntaxNode call);

}  // namespace kestrivane::rules
