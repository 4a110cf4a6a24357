#include "rules/swiftui/toolkit/LocalDeclarations.h"

#include "rules/toolkit/EnclosingScope.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// The members declared directly in one type declaration.
SyntaxNode memberNamed(SyntaxNode typeDeclaration, std::string_view name) {
  const SyntaxNode members = typeDeclaration.memberBlock();
  if (!members) return {};
  for (const SyntaxNode member : members.children()) {
    if (member.is(NodeKind::FunctionDecl) && member.name() == name) return member;
    if (!member.is(NodeKind::VariableDecl)) continue;
    for (const SyntaxNode binding : member.bindings()) {
      const SyntaxNode pattern = binding.pattern();
      if (pattern.is(NodeKind::IdentifierPattern) && pattern.name() == name) return binding;
    }
  }
  return {};
}

SyntaxNode topLevelNamed(SyntaxNode root, std::string_view name) {
  for (const SyntaxNode child : root.children()) {
    if (child.is(NodeKind::FunctionDecl) && child.name() == name) return child;
  }
  return {};
}

std::string_view declaredName(SyntaxNode declaration) {
  if (declaration.is(NodeKind::FunctionDecl)) return declaration.name();
  const SyntaxNode pattern = declaration.pattern();
  return pattern.is(NodeKind::IdentifierPattern) ? pattern.name() : std::string_view();
}

// `name` itself, `self.name` around it, and the call when the reference is called.
SyntaxNode outermostUse(SyntaxNode reference) {
  SyntaxNode use = reference;
  const SyntaxNode parent = use.parent();
  if (parent.is(NodeKind::MemberAccess) && parent.memberNameNode() == use) use = parent;
  const SyntaxNode call = use.parent();
  if (call.is(NodeKind::CallExpr) && call.calledExpression() == use) use = call;
  return use;
}

// A reference to the member: a bare name, or the member of `self.`.
bool refersToMember(SyntaxNode reference) {
  const SyntaxNode parent = reference.parent();
  if (!parent.is(NodeKind::MemberAccess) || parent.memberNameNode() != reference) return true;
  const SyntaxNode base = parent.base();
  return base.is(NodeKind::DeclRef) && base.baseName() == "self";
}

}  // namespace

SyntaxNode memberDeclaration(SyntaxNode use, std::string_view name) {
  if (const SyntaxNode type = enclosingTypeDeclaration(use)) {
    for (const SyntaxNode declaration : declarationsOfSameType(use.tree().root(), type)) {
      if (const SyntaxNode member = memberNamed(declaration, name)) return member;
    }
  }
  return topLevelNamed(use.tree().root(), name);
}

SyntaxNode typeDeclarationNamed(SyntaxNode root, std::string_view name) {
  for (const SyntaxNode node : root.descendants()) {
    if ((node.is(NodeKind::StructDecl) || node.is(NodeKind::ClassDecl)) && node.name() == name) {
      return node;
    }
  }
  return {};
}

TypeIndex::TypeIndex(SyntaxNode root) {
  for (const SyntaxNode node : root.descendants()) {
    if (node.is(NodeKind::StructDecl) || node.is(NodeKind::ClassDecl)) {
      types_.emplace(node.name(), node);  // the first of a name stays
    }
  }
}

SyntaxNode TypeIndex::named(std::string_view name) const {
  const auto found = types_.find(name);
  return found == types_.end() ? SyntaxNode() : found->second;
}

SyntaxNode bodyOf(SyntaxNode typeDeclaration) {
  const SyntaxNode body = memberNamed(typeDeclaration, "body");
  return body.is(NodeKind::PatternBinding) ? body : SyntaxNode();
}

SyntaxNode declaredContent(SyntaxNode declaration) {
  if (declaration.is(NodeKind::FunctionDecl)) return declaration.body();
  if (!declaration.is(NodeKind::PatternBinding)) return {};
  if (const SyntaxNode accessors = declaration.accessorBlock()) return accessors;
  return declaration.initializerValue();
}

bool isStoredWithoutValue(SyntaxNode binding) {
  return binding.is(NodeKind::PatternBinding) && !binding.accessorBlock() && !binding.initializer();
}

std::vector<SyntaxNode> usesOf(SyntaxNode declaration) {
  std::vector<SyntaxNode> uses;
  const SyntaxNode type = enclosingTypeDeclaration(declaration);
  const std::string_view name = declaredName(declaration);
  if (!type || name.empty()) return uses;
  const SyntaxNode root = declaration.tree().root();
  if (name == "body" && declaration.is(NodeKind::PatternBinding)) {
    for (const SyntaxNode node : root.descendants()) {
      if (isCallNamed(node, type.name())) uses.push_back(node);
    }
    return uses;
  }
  for (const SyntaxNode part : declarationsOfSameType(root, type)) {
    for (const SyntaxNode node : part.descendants()) {
      if (node.is(NodeKind::DeclRef) && node.baseName() == name && refersToMember(node)) {
        uses.push_back(outermostUse(node));
      }
    }
  }
  return uses;
}

}  // namespace kestrivane::rules
