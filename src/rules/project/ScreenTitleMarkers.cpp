#include "rules/project/ScreenTitleMarkers.h"

#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

bool isPrincipalToolbarItem(SyntaxNode node) {
  if (!isCallNamedAny(node, {"ToolbarItem", "ToolbarItemGroup"})) return false;
  SyntaxNode placement = argumentLabeled(node, "placement").expression();
  return placement.is(NodeKind::MemberAccess) && placement.memberName() == "principal";
}

bool isHidingBar(SyntaxNode node) {
  if (isModifierCall(node, "navigationBarHidden")) {
    const SyntaxNode first = node.firstArgument();
    return first && first.expression().trimmedText() == "true";
  }
  if (!isModifierCall(node, "toolbar") && !isModifierCall(node, "toolbarVisibility")) {
    return false;
  }
  const SyntaxNode first = node.firstArgument();
  if (!first || first.hasLabel() || first.expression().trimmedText() != ".hidden") return false;
  const SyntaxNode bars = argumentLabeled(node, "for");
  return !bars || bars.expression().trimmedText().find("navigationBar") != std::string_view::npos;
}

bool isScreenTitle(SyntaxNode node) {
  return isModifierCall(node, "navigationTitle") || isModifierCall(node, "navigationBarTitle") ||
         isPrincipalToolbarItem(node);
}

}  // namespace

bool namesItsScreen(SyntaxNode node) {
  // Asked of every call of a file: the first letter of the name settles most at once.
  if (!node.is(NodeKind::CallExpr)) return false;
  const SyntaxNode callee = node.calledExpression();
  const std::string_view name = callee.is(NodeKind::MemberAccess) ? callee.memberName()
                                : callee.is(NodeKind::DeclRef)    ? callee.baseName()
                                                                  : std::string_view{};
  if (name.empty() || (name.front() != 'n' && name.front() != 't' && name.front() != 'T')) {
    return false;
  }
  return isScreenTitle(node) || isHidingBar(node);
}

bool hidesNavigationBar(SyntaxNode node) {
  for (SyntaxNode descendant : node.descendants()) {
    if (isHidingBar(descendant)) return true;
  }
  return false;
}

bool containsScreenTitle(SyntaxNode node) {
  for (SyntaxNode descendant : node.descendants()) {
    if (isScreenTitle(descendant)) return true;
  }
  return false;
}

}  // namespace kestrivane::rules
