#include "rules/swiftui/ControlLabel.h"

#include <string>

#include "rules/RuleSupport.h"
#include "rules/swiftui/AccessibilityModifier.h"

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

// The sibling just before `node` in its parent, or null.
SyntaxNode previousSibling(SyntaxNode node) {
  SyntaxNode previous;
  for (const SyntaxNode sibling : node.parent().children()) {
    if (sibling == node) return previous;
    previous = sibling;
  }
  return {};
}

bool isLabelKeyword(SyntaxNode node) {
  if (!node.is(NodeKind::UnexpectedText)) return false;
  std::string word;
  for (const char c : node.trimmedText()) {
    if (c != ' ' && c != '\t') word += c;
  }
  return word == "label:";
}

// The closure a modifier chain starts from: `{ ... }.padding().tint(.red)` gives `{ ... }`.
SyntaxNode chainStart(SyntaxNode expression) {
  while (true) {
    if (expression.is(NodeKind::ClosureExpr)) return expression;
    if (expression.is(NodeKind::CallExpr) &&
        expression.calledExpression().is(NodeKind::MemberAccess)) {
      expression = expression.calledExpression().base();
    } else if (expression.is(NodeKind::MemberAccess)) {
      expression = expression.base();
    } else {
      return {};
    }
  }
}

// The expression a modifier chain ends in, starting from its first node.
SyntaxNode chainEnd(SyntaxNode start) {
  SyntaxNode top = start;
  while (true) {
    const SyntaxNode parent = top.parent();
    const bool extends = (parent.is(NodeKind::MemberAccess) && parent.base() == top) ||
                         (parent.is(NodeKind::CallExpr) && parent.calledExpression() == top);
    if (!extends) return top;
    top = parent;
  }
}

// The control call a detached `label:` closure belongs to, or null.
SyntaxNode controlOfDetachedLabel(SyntaxNode closure) {
  if (!closure.is(NodeKind::ClosureExpr)) return {};
  const SyntaxNode chain = chainEnd(closure);
  const SyntaxNode keyword = previousSibling(chain);
  if (!isLabelKeyword(keyword)) return {};
  const SyntaxNode control = previousSibling(keyword);
  return control.is(NodeKind::CallExpr) ? control : SyntaxNode();
}

// The expression after a `label:` left beside `control`, or null.
SyntaxNode detachedLabelChain(SyntaxNode control) {
  const SyntaxNode keyword = control.nextSibling();
  if (!isLabelKeyword(keyword)) return {};
  const SyntaxNode chain = keyword.nextSibling();
  return chainStart(chain) ? chain : SyntaxNode();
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
  if (detachedChain) {
    for (SyntaxNode node = content; node != detachedChain; node = node.parent()) {
      if (isAccessibilityLabelModifier(node.parent())) return true;
    }
  }
  for (const SyntaxNode descendant : content.descendants()) {
    if (isAccessibilityLabelModifier(descendant)) return true;
  }
  return false;
}

ControlLabel controlLabelOf(SyntaxNode control) {
  if (const SyntaxNode label = labelledPart(control, "label"))
    return ControlLabel{label, false, {}};
  if (const SyntaxNode chain = detachedLabelChain(control)) {
    return ControlLabel{chainStart(chain), false, chain};
  }
  const SyntaxNode first = control.firstArgument();
  if (first && !first.hasLabel() && !first.expression().is(NodeKind::ClosureExpr)) {
    return ControlLabel{first.expression(), true, {}};
  }
  return ControlLabel{control.trailingClosure(), false, {}};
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
    const SyntaxNode detachedOwner = controlOfDetachedLabel(ancestor);
    if (isButtonOrLinkCall(detachedOwner)) return detachedOwner;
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
