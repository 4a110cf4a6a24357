#include "rules/uikit/toolkit/ScreenTitleAssignment.h"

#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

SyntaxNode enclosingBody(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    switch (ancestor.kind()) {
      case NodeKind::FunctionDecl:
      case NodeKind::InitializerDecl:
      case NodeKind::ClosureExpr:
      case NodeKind::AccessorBlock:
        return ancestor;
      default:
        break;
    }
  }
  return {};
}

bool localTitleDeclaredBefore(SyntaxNode use) {
  SyntaxNode body = enclosingBody(use);
  for (SyntaxNode node : body.descendants()) {
    if (node.start() >= use.start()) break;
    if (node.is(NodeKind::IdentifierPattern) && node.name() == "title" &&
        node.parent().is(NodeKind::PatternBinding)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool assignsScreenTitle(SyntaxNode sequence) {
  auto assignment = simpleAssignment(sequence);
  if (!assignment) return false;
  SyntaxNode target = assignment->target;
  if (target.is(NodeKind::MemberAccess)) {
    return target.memberName() == "title" || target.memberName() == "titleView";
  }
  return target.is(NodeKind::DeclRef) && target.baseName() == "title" &&
         !localTitleDeclaredBefore(sequence);
}

}  // namespace kestrivane::rules
