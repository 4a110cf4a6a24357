#include "rules/swiftui/toolkit/ScreenTitleMarkers.h"

#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

bool isPrincipalToolbarItem(SyntaxNode node) {
  if (!isCallNamedAny(node, {"ToolbarItem", "ToolbarItemGroup"})) return false;
  SyntaxNode placement = argumentLabeled(node, "placement").expression();
  return placement.is(NodeKind::MemberAccess) && placement.memberName() == "principal";
}

}  // namespace

bool containsScreenTitle(SyntaxNode node) {
  for (SyntaxNode descendant : node.descendants()) {
    if (isModifierCall(descendant, "navigationTitle") ||
        isModifierCall(descendant, "navigationBarTitle") || isPrincipalToolbarItem(descendant)) {
      return true;
    }
  }
  return false;
}

}  // namespace kestrivane::rules
