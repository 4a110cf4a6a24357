#include "rules/toolkit/EnclosingScope.h"

namespace kestrivane::rules {

namespace {

bool isTypeDeclaration(SyntaxNode node) {
  return node.is(NodeKind::ClassDecl) || node.is(NodeKind::StructDecl) ||
         node.is(NodeKind::EnumDecl) || node.is(NodeKind::ExtensionDecl);
}

bool isCodeScope(SyntaxNode node) {
  return node.is(NodeKind::FunctionDecl) || node.is(NodeKind::InitializerDecl) ||
         node.is(NodeKind::AccessorBlock) || node.is(NodeKind::ClosureExpr) ||
         node.is(NodeKind::SourceFile);
}

}  // namespace

SyntaxNode enclosingCodeScope(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (isCodeScope(ancestor)) return ancestor;
  }
  return {};
}

SyntaxNode enclosingTypeDeclaration(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (isTypeDeclaration(ancestor)) return ancestor;
  }
  return {};
}

std::vector<SyntaxNode> declarationsOfSameType(SyntaxNode root, SyntaxNode typeDeclaration) {
  std::vector<SyntaxNode> declarations;
  for (SyntaxNode node : root.descendants()) {
    if (isTypeDeclaration(node) && node.name() == typeDeclaration.name()) {
      declarations.push_back(node);
    }
  }
  return declarations;
}

}  // namespace kestrivane::rules
