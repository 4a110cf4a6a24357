#include "rules/uikit/toolkit/PreviewControllers.h"

#include <string_view>
#include <vector>

#include "rules/toolkit/OwnCallables.h"
#include "rules/uikit/toolkit/VariableTypes.h"

namespace kestrivane::rules {

namespace {

void addConstructedTypes(SyntaxNode body, std::set<std::string>& types) {
  for (SyntaxNode node : body.descendants()) {
    std::string_view type = constructedType(node);
    if (!type.empty() && type.front() >= 'A' && type.front() <= 'Z') types.emplace(type);
  }
}

}  // namespace

std::set<std::string> contextMenuPreviewTypes(SyntaxNode root) {
  std::vector<SyntaxNode> providers;
  for (SyntaxNode node : root.descendants()) {
    if (node.is(NodeKind::Argument) && node.label() == "previewProvider") {
      providers.push_back(node.expression());
    }
  }
  std::set<std::string> types;
  if (providers.empty()) return types;
  OwnCallables callables(root);
  for (SyntaxNode provider : providers) {
    std::vector<SyntaxNode> bodies;
    if (provider.is(NodeKind::ClosureExpr)) {
      bodies.push_back(provider);
      for (SyntaxNode node : provider.descendants()) {
        for (SyntaxNode body : callables.bodiesCalledBy(node)) bodies.push_back(body);
      }
    } else if (provider.is(NodeKind::DeclRef)) {
      bodies = callables.bodiesNamed(provider.baseName());
    }
    for (SyntaxNode body : bodies) addConstructedTypes(body, types);
  }
  return types;
}

}  // namespace kestrivane::rules
