#include "rules/swiftui/toolkit/ModifierChain.h"

namespace kestrivane::rules {

namespace {

// `base.member(...)`: the call's callee is a member access with a written base.
SyntaxNode modifierBase(SyntaxNode call) {
  if (!call.is(NodeKind::CallExpr)) return {};
  SyntaxNode callee = call.calledExpression();
  return callee.is(NodeKind::MemberAccess) ? callee.base() : SyntaxNode{};
}

}  // namespace

SyntaxNode outermostChainCall(SyntaxNode call) {
  SyntaxNode current = call;
  for (;;) {
    SyntaxNode member = current.parent();
    if (!member.is(NodeKind::MemberAccess) || member.base() != current) return current;
    SyntaxNode next = member.parent();
    if (!next.is(NodeKind::CallExpr) || next.calledExpression() != member) return current;
    current = next;
  }
}

std::vector<SyntaxNode> chainModifierCalls(SyntaxNode outermost) {
  std::vector<SyntaxNode> calls;
  for (SyntaxNode call = outermost; call.is(NodeKind::CallExpr);) {
    SyntaxNode callee = call.calledExpression();
    if (!callee.is(NodeKind::MemberAccess)) break;
    calls.push_back(call);
    call = callee.base();
  }
  return calls;
}

SyntaxNode chainedView(SyntaxNode outermost) {
  SyntaxNode view = outermost;
  while (SyntaxNode base = modifierBase(view)) view = base;
  return view;
}

SyntaxNode withOwnModifiers(SyntaxNode view) {
  SyntaxNode node = view;
  for (SyntaxNode parent = node.parent(); parent; parent = node.parent()) {
    const bool modifies = (parent.is(NodeKind::MemberAccess) && parent.base() == node) ||
                          (parent.is(NodeKind::CallExpr) && parent.calledExpression() == node);
    if (!modifies) break;
    node = parent;
  }
  return node;
}

}  // namespace kestrivane::rules
