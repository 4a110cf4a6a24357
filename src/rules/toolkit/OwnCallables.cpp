/*
 * Indexes the file's own functions and closure-valued properties by name, then maps a call to the
 * bodies it may run. The constructor fills `bodies_` in one walk over the tree; bodiesCalledBy
 * reduces a call to a bare or `self.` name and returns what bodiesNamed finds under it.
 */
#include "rules/toolkit/OwnCallables.h"

namespace kestrivane::rules {

OwnCallables::OwnCallables(SyntaxNode root) {
  for (SyntaxNode node : root.descendants()) {
    // A function without a body has nothing to follow and is not stored.
    if (node.is(NodeKind::FunctionDecl) && node.body()) {
      bodies_.emplace(node.name(), node.body());
    } else if (node.is(NodeKind::PatternBinding) &&
               node.pattern().is(NodeKind::IdentifierPattern) &&
               node.initializerValue().is(NodeKind::ClosureExpr)) {
      // `let action = { ... }` is stored under `action` with the closure as its body; other
      // patterns, such as tuples, are not.
      bodies_.emplace(node.pattern().name(), node.initializerValue());
    }
  }
}

std::string_view OwnCallables::calledName(SyntaxNode call) {
  if (!call.is(NodeKind::CallExpr)) return {};
  SyntaxNode callee = call.calledExpression();
  if (callee.is(NodeKind::DeclRef)) return callee.baseName();
  if (!callee.is(NodeKind::MemberAccess)) return {};
  SyntaxNode base = callee.base();
  // `self?.reload()` is unwrapped so it resolves like `self.reload()`; a call on any other base,
  // such as `model.reload()`, gives no name.
  if (base.is(NodeKind::OptionalChaining)) base = base.operand();
  return base.is(NodeKind::DeclRef) && base.baseName() == "self" ? callee.memberName()
                                                                 : std::string_view{};
}

std::vector<SyntaxNode> OwnCallables::bodiesCalledBy(SyntaxNode call) const {
  std::string_view name = calledName(call);
  return name.empty() ? std::vector<SyntaxNode>{} : bodiesNamed(name);
}

std::vector<SyntaxNode> OwnCallables::bodiesNamed(std::string_view name) const {
  std::vector<SyntaxNode> bodies;
  auto [first, last] = bodies_.equal_range(name);
  for (auto it = first; it != last; ++it) bodies.push_back(it->second);
  return bodies;
}

}  // namespace kestrivane::rules
