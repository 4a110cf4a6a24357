#include "rules/swiftui/toolkit/AccessibilityModifier.h"

#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// `.current(...)`, or `.accessibility(legacyLabel: ...)`.
bool isModifierOrLegacyForm(SyntaxNode node, std::string_view current,
                            std::string_view legacyLabel) {
  if (isModifierCall(node, current)) return true;
  return isModifierCall(node, "accessibility") && argumentLabeled(node, legacyLabel);
}

}  // namespace

bool isAccessibilityLabelModifier(SyntaxNode node) {
  return isModifierOrLegacyForm(node, "accessibilityLabel", "label");
}

bool isAccessibilityHiddenModifier(SyntaxNode node) {
  return isModifierOrLegacyForm(node, "accessibilityHidden", "hidden");
}

bool hasAncestorMatching(SyntaxNode node, bool (*predicate)(SyntaxNode)) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (predicate(ancestor)) return true;
  }
  return false;
}

}  // namespace kestrivane::rules
