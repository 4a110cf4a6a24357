#include "rules/swiftui/toolkit/ControlLabel.h"

#include <string>

#include "rules/swiftui/toolkit/AccessibilityModifier.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

bool isOrContainsCallNamed(SyntaxNode node, std::initializer_list<std::string_view> names) {
  return isCallNamedAny(node, names) || containsCallNamed(node, names);
}

bool isInside(SyntaxNode container, SyntaxNode node) {
  return container && (container == node || container.isAncestorOf(node));
}

// The closure or argument value a call passes under `label`, or null.
SyntaxNode labelledPart(SyntaxNode call, std::string_view label) {
  for (const SyntaxNode closure : call.additionalTrailingClosures()) {
    if (closure.label() == label) return closure.expression();
  }
  if (const SyntaxNode argument = argumentLabeled(call, label)) return argument.expression();
  return {};
}

}  // namespace

bool ControlLabel::contains(SyntaxNode node) const {
  return isInside(content, node);
}

bool ControlLabel::showsText() const {
  return isTitle || (content && isOrContainsCallNamed(content, {"Text", "Label"}));
}

bool ControlLabel::showsOnlyImages() const {
  return content && !showsText() && isOrContainsCallNamed(content, {"Image"});
}

bool ControlLabel::namesItself() const {
  if (!content) return false;
  if (isAccessibilityLabelModifier(content)) return true;
  for (const SyntaxNode descendant : content.descendants()) {
    if (isAccessibilityLabelModifier(descendant)) return true;
  }
  return false;
}

ControlLabel controlLabelOf(SyntaxNode control) {
  if (const SyntaxNode label = labelledPart(control, "label")) return ControlLabel{label, false};
  const SyntaxNode first = control.firstArgument();
  if (first && !first.hasLabel() && !first.expression().is(NodeKind::ClosureExpr)) {
    return ControlLabel{first.expression(), true};
  }
  return ControlLabel{control.trailingClosure(), false};
}

bool isButtonOrLinkCall(SyntaxNode call) {
  if (!call.is(NodeKind::CallExpr)) return false;
  const SyntaxNode callee = call.calledExpression();
  std::string_view name;
  if (callee.is(NodeKind::DeclRef)) name = callee.baseName();
  if (callee.is(NodeKind::MemberAccess)) name = callee.memberName();
  return name == "Button" || name == "Link" || name == "NavigationLink";
}

bool isUnnamedImageOnlyControl(SyntaxNode call) {
  if (!isButtonOrLinkCall(call)) return false;
  const ControlLabel label = controlLabelOf(call);
  return label.showsOnlyImages() && !label.namesItself() &&
         !hasAncestorMatching(call, isAccessibilityLabelModifier);
}

SyntaxNode enclosingButtonOrLinkLabelling(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (isButtonOrLinkCall(ancestor) && controlLabelOf(ancestor).contains(node)) return ancestor;
  }
  return {};
}

bool isInLabelIcon(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (isCallNamed(ancestor, "Label") && isInside(labelledPart(ancestor, "icon"), node)) {
      return true;
    }
  }
  return false;
}

}  // namespace kestrivane::rules
