#include "rules/uikit/toolkit/SetupClosure.h"

#include <vector>

namespace kestrivane::rules {

namespace {

// `name` when `statement` is `return name`, else empty.
std::string_view returnedName(SyntaxNode statement) {
  if (!statement.is(NodeKind::Statement)) return {};
  if (!statement.trimmedText().starts_with("return")) return {};
  const SyntaxNode value = statement.firstChild();
  if (!value.is(NodeKind::DeclRef) || value.nextSibling()) return {};
  return value.baseName();
}

// The declaration among `statements` that binds `name` with a plain identifier pattern.
SyntaxNode declarationOf(const std::vector<SyntaxNode>& statements, std::string_view name) {
  for (const SyntaxNode statement : statements) {
    if (!statement.is(NodeKind::VariableDecl)) continue;
    for (const SyntaxNode binding : statement.bindings()) {
      const SyntaxNode pattern = binding.pattern();
      if (pattern.is(NodeKind::IdentifierPattern) && pattern.name() == name) return statement;
    }
  }
  return {};
}

}  // namespace

std::optional<SetupClosureLocal> setupClosureLocalOf(SyntaxNode binding) {
  const SyntaxNode call = binding.initializerValue();
  if (!call.is(NodeKind::CallExpr) || !call.arguments().empty()) return std::nullopt;
  const SyntaxNode closure = call.calledExpression();
  if (!closure.is(NodeKind::ClosureExpr)) return std::nullopt;
  const std::vector<SyntaxNode> statements = closure.statements();
  if (statements.empty()) return std::nullopt;
  const std::string_view name = returnedName(statements.back());
  if (name.empty()) return std::nullopt;
  const SyntaxNode declaration = declarationOf(statements, name);
  if (!declaration) return std::nullopt;
  return SetupClosureLocal{closure, declaration, name};
}

}  // namespace kestrivane::rules
