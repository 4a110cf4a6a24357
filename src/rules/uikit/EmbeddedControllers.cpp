/*
 * Finds the types of view controllers the file embeds through `addChild` or
 * `addChildViewController`. The first argument of each call is taken as a constructed type when it
 * is a call or a cast. Otherwise it is read as a variable name and looked up in a map from every
 * variable the file declares to its annotated or constructed type.
 */
#include "rules/uikit/EmbeddedControllers.h"

#include <map>
#include <string_view>
#include <vector>

#include "rules/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// `ChildViewController!` and `Child<T>?` name `ChildViewController` and `Child`.
std::string_view bareTypeName(std::string_view text) {
  // Cuts at the first generic, unwrap or optional sign, then drops trailing spaces and tabs.
  text = text.substr(0, text.find_first_of("<!?"));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The type a value expression makes: `Child()`, `Child(nibName: nil, bundle: nil)`,
// `storyboard.instantiateViewController(...) as! Child`.
std::string_view constructedType(SyntaxNode value) {
  if (value.is(NodeKind::CallExpr) && value.calledExpression().is(NodeKind::DeclRef)) {
    return value.calledExpression().baseName();
  }
  if (value.is(NodeKind::SequenceExpr)) {
    std::vector<SyntaxNode> elements = value.elements();
    // In `vc as! Child` the type is the last element, right after the cast operator.
    if (elements.size() >= 3 && elements[elements.size() - 2].is(NodeKind::CastOperator)) {
      return bareTypeName(elements.back().trimmedText());
    }
  }
  return {};
}

// Every variable of the file with the type it is declared or initialised with.
std::multimap<std::string, std::string> variableTypes(SyntaxNode root) {
  std::multimap<std::string, std::string> types;
  for (SyntaxNode node : root.descendants()) {
    if (!node.is(NodeKind::PatternBinding) || !node.pattern().is(NodeKind::IdentifierPattern)) {
      continue;
    }
    std::string name(node.pattern().name());
    std::string_view type;
    // A written annotation wins over the type read from the initializer.
    if (SyntaxNode annotation = node.typeAnnotation()) type = bareTypeName(annotation.typeText());
    if (type.empty()) type = constructedType(node.initializerValue());
    // Variables of every scope share one map, so a name declared twice keeps both types.
    if (!type.empty()) types.emplace(std::move(name), std::string(type));
  }
  return types;
}

}  // namespace

std::set<std::string> embeddedControllerTypes(SyntaxNode root) {
  std::vector<SyntaxNode> children;
  for (SyntaxNode node : root.descendants()) {
    std::string_view name = calleeName(node);
    // `addChild(child)` has a plain callee, while `self.addChild(child)` gives the member name
    // instead.
    if (name.empty()) name = calleeMemberName(node);
    if (name != "addChild" && name != "addChildViewController") continue;
    if (SyntaxNode argument = node.firstArgument()) children.push_back(argument.expression());
  }
  std::set<std::string> types;
  // When there is no embedding call, the variable map is never built.
  if (children.empty()) return types;

  std::multimap<std::string, std::string> variables = variableTypes(root);
  for (SyntaxNode child : children) {
    // `addChild(child!)` is read as `child`.
    if (child.is(NodeKind::ForceUnwrap)) child = child.operand();
    std::string_view constructed = constructedType(child);
    if (!constructed.empty()) {
      types.emplace(constructed);
      continue;
    }
    auto variable = extractVariableName(child);
    if (!variable) continue;
    auto [first, last] = variables.equal_range(std::string(*variable));
    // Every type recorded under that name is added.
    for (auto it = first; it != last; ++it) types.insert(it->second);
  }
  return types;
}

}  // namespace kestrivane::rules
