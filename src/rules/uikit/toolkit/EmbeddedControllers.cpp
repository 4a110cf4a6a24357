#include "rules/uikit/toolkit/EmbeddedControllers.h"

#include <map>
#include <string_view>
#include <vector>

#include "rules/toolkit/RuleSupport.h"
#include "rules/uikit/toolkit/VariableTypes.h"

namespace kestrivane::rules {

std::set<std::string> embeddedControllerTypes(SyntaxNode root) {
  std::vector<SyntaxNode> children;
  for (SyntaxNode node : root.descendants()) {
    std::string_view name = calleeName(node);
    if (name.empty()) name = calleeMemberName(node);
    if (name != "addChild" && name != "addChildViewController") continue;
    if (SyntaxNode argument = node.firstArgument()) children.push_back(argument.expression());
  }
  std::set<std::string> types;
  if (children.empty()) return types;

  std::multimap<std::string, std::string> variables = variableTypes(root);
  for (SyntaxNode child : children) {
    if (child.is(NodeKind::ForceUnwrap)) child = child.operand();
    std::string_view constructed = constructedType(child);
    if (!constructed.empty()) {
      types.emplace(constructed);
      continue;
    }
    auto variable = extractVariableName(child);
    if (!variable) continue;
    auto [first, last] = variables.equal_range(std::string(*variable));
    for (auto it = first; it != last; ++it) types.insert(it->second);
  }
  return types;
}

}  // namespace kestrivane::rules
