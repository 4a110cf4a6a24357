/*
 * Walks up the parent chain from a node to find the code block or type declaration around it, and
 * collects the declarations of a file that share a type's name. Each walk starts at the parent, so
 * a scope node asked about itself gets the scope around it, not itself.
 */
#include "rules/toolkit/EnclosingScope.h"

namespace kestrivane::rules {

namespace {

bool isTypeDeclaration(SyntaxNode node) {
  return node.is(NodeKind::ClassDecl) || node.is(NodeKind::StructDecl) ||
         node.is(NodeKind::EnumDecl) || node.is(NodeKind::ExtensionDecl);
}

bool isLocalScope(SyntaxNode node) {
  return node.is(NodeKind::FunctionDecl) || node.is(NodeKind::InitializerDecl) ||
         node.is(NodeKind::AccessorBlock) || node.is(NodeKind::ClosureExpr);
}

}  // namespace

SyntaxNode enclosingCodeScope(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    // The nearest match wins: code in a closure inside a function gets the closure, and only
    // top-level code reaches the source file.
    if (isLocalScope(ancestor) || ancestor.is(NodeKind::SourceFile)) return ancestor;
  }
  return {};
}

SyntaxNode enclosingLocalScope(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (isLocalScope(ancestor)) return ancestor;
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
    // Matching is by name alone, so a struct and its extensions match, and so does any same-named
    // type nested elsewhere in the file.
    if (isTypeDeclaration(node) && node.name() == typeDeclaration.name()) {
      declarations.push_back(node);
    }
  }
  return declarations;
}

}  // namespace kestrivane::rules
