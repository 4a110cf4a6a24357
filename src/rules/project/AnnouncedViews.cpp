#include "rules/project/AnnouncedViews.h"

#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

bool namesButtonOrLinkTrait(SyntaxNode argument) {
  const std::string_view text = argument.expression().trimmedText();
  return text.find(".isButton") != std::string_view::npos ||
         text.find(".isLink") != std::string_view::npos;
}

bool isButtonOrLinkTraitModifier(SyntaxNode call) {
  if (isModifierCall(call, "accessibilityAddTraits")) {
    const SyntaxNode first = call.firstArgument();
    return first && namesButtonOrLinkTrait(first);
  }
  if (isModifierCall(call, "accessibility")) {
    const SyntaxNode traits = argumentLabeled(call, "addTraits");
    return traits && namesButtonOrLinkTrait(traits);
  }
  return false;
}

SyntaxNode bodyBinding(SyntaxNode typeDeclaration) {
  const SyntaxNode members = typeDeclaration.memberBlock();
  if (!members) return {};
  for (const SyntaxNode member : members.children()) {
    if (!member.is(NodeKind::VariableDecl)) continue;
    for (const SyntaxNode binding : member.bindings()) {
      const SyntaxNode pattern = binding.pattern();
      if (pattern.is(NodeKind::IdentifierPattern) && pattern.name() == "body") return binding;
    }
  }
  return {};
}

}  // namespace

bool bodyAnnouncesControl(SyntaxNode typeDeclaration) {
  const SyntaxNode body = bodyBinding(typeDeclaration);
  if (!body) return false;
  for (const SyntaxNode node : body.descendants()) {
    if (node.is(NodeKind::CallExpr) && isButtonOrLinkTraitModifier(node)) return true;
  }
  return false;
}

}  // namespace kestrivane::rules
