#include "rules/swiftui/toolkit/CallerSuppliedImage.h"

#include <optional>
#include <string_view>

#include "rules/swiftui/toolkit/LocalDeclarations.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// A stored property without a value whose only wrapper, if any, is `@Binding`.
bool isSetByCreator(SyntaxNode use, std::string_view name) {
  const SyntaxNode binding = memberDeclaration(use, name);
  if (!isStoredWithoutValue(binding)) return false;
  for (const SyntaxNode modifier : binding.parent().modifiers()) {
    if (modifier.is(NodeKind::Attribute) && modifier.trimmedText() != "@Binding") return false;
  }
  return true;
}

// The image with the modifiers chained on it: `Image(x).resizable()`.
SyntaxNode withModifiers(SyntaxNode image) {
  SyntaxNode top = image;
  while (true) {
    const SyntaxNode access = top.parent();
    if (!access.is(NodeKind::MemberAccess) || access.base() != top) return top;
    const SyntaxNode call = access.parent();
    if (!call.is(NodeKind::CallExpr) || call.calledExpression() != access) return top;
    top = call;
  }
}

bool showsCreatorsProperty(SyntaxNode image) {
  for (const SyntaxNode argument : image.arguments()) {
    const auto name = extractVariableName(argument.expression());
    if (name && isSetByCreator(image, *name)) return true;
  }
  return false;
}

bool isHandedToCreatorsClosure(SyntaxNode image) {
  const SyntaxNode argument = withModifiers(image).parent();
  if (!argument.is(NodeKind::Argument)) return false;
  const SyntaxNode call = argument.parent().parent();
  if (!call.is(NodeKind::CallExpr)) return false;
  const SyntaxNode callee = call.calledExpression();
  return callee.is(NodeKind::DeclRef) && isSetByCreator(call, callee.baseName());
}

}  // namespace

bool isCallerSuppliedImage(SyntaxNode image) {
  return showsCreatorsProperty(image) || isHandedToCreatorsClosure(image);
}

}  // namespace kestrivane::rules
