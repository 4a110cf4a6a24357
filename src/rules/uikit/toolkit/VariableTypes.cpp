/*
 * Maps each identifier binding in a file to a type name, taken from its annotation and otherwise
 * from the value it is initialised with. bareTypeName strips generic arguments and optional marks,
 * so names from both sources compare alike. variableTypes walks every descendant of root, so the
 * same name bound in different scopes adds one entry per binding to the multimap.
 */
#include "rules/uikit/toolkit/VariableTypes.h"

#include <vector>

namespace kestrivane::rules {

std::string_view bareTypeName(std::string_view text) {
  // Cut at the first '<', '!' or '?' ("Child<T>?" gives "Child"), then trailing spaces and tabs go
  // ("Child <T>" gives "Child"); with no such mark, npos keeps the whole text.
  text = text.substr(0, text.find_first_of("<!?"));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string_view constructedType(SyntaxNode value) {
  if (value.is(NodeKind::CallExpr)) {
    SyntaxNode callee = value.calledExpression();
    if (callee.is(NodeKind::DeclRef)) return callee.baseName();
    // A type expression callee such as `Host<Root>` is reduced to "Host"; other callees, such as
    // member calls, give an empty result.
    if (callee.is(NodeKind::TypeExpr)) return bareTypeName(callee.trimmedText());
  }
  if (value.is(NodeKind::SequenceExpr)) {
    std::vector<SyntaxNode> elements = value.elements();
    // `value as! Child` is a sequence of value, cast operator and type, so the cast must be second
    // to last and the type is the last element.
    if (elements.size() >= 3 && elements[elements.size() - 2].is(NodeKind::CastOperator)) {
      return bareTypeName(elements.back().trimmedText());
    }
  }
  return {};
}

std::multimap<std::string, std::string> variableTypes(SyntaxNode root) {
  std::multimap<std::string, std::string> types;
  for (SyntaxNode node : root.descendants()) {
    if (!node.is(NodeKind::PatternBinding) || !node.pattern().is(NodeKind::IdentifierPattern)) {
      continue;
    }
    std::string name(node.pattern().name());
    std::string_view type;
    if (SyntaxNode annotation = node.typeAnnotation()) type = bareTypeName(annotation.typeText());
    // An annotation whose bare name is empty falls back to the initial value; bindings with
    // neither are left out of the map.
    if (type.empty()) type = constructedType(node.initializerValue());
    if (!type.empty()) types.emplace(std::move(name), std::string(type));
  }
  return types;
}

}  // namespace kestrivane::rules
