#pragma once

#include "rules/framework/Rule.h"

// The SwiftUI modifiers that name a view or hide it from assistive technologies, in their
// current form and in the `.accessibility(...)` form of older SwiftUI versions.
namespace kestrivane::rules {

// `.accessibilityLabel(...)` or `.accessibility(label: ...)`.
bool isAccessibilityLabelModifier(SyntaxNode node);

// `.accessibilityHidden(...)` or `.accessibility(hidden: ...)`.
bool isAccessibilityHiddenModifier(SyntaxNode node);

// True when a node on the parent chain (parent up to the file) satisfies `predicate`.
bool hasAncestorMatching(SyntaxNode node, bool (*predicate)(SyntaxNode));

}  // namespace kestrivane::rules
