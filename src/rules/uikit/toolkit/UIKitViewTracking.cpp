/*
 * Decides from one declaration whether its names hold a given view class, by matching the
 * annotation text or the called expression of the initial value, and records source places so that
 * findings made after the walk can be reported in order. The place helpers turn a node's start
 * into line and column through its tree. sortByPlace orders pointers to places, so the
 * RecordedPlace values must outlive the vector being sorted.
 */
#include "rules/uikit/toolkit/UIKitViewTracking.h"

#include <algorithm>
#include <tuple>

#include "rules/framework/FindingBuilder.h"

namespace kestrivane::rules {

namespace {

// Only spaces and tabs are trimmed, so " UILabel\t" gives "UILabel" while a newline stays; text
// made only of spaces and tabs gives an empty view.
std::string_view trimSpacesAndTabs(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool isAnnotatedAs(SyntaxNode binding, std::string_view typeName) {
  const SyntaxNode annotation = binding.typeAnnotation();
  if (!annotation) return false;
  const std::string_view type = trimSpacesAndTabs(annotation.typeText());
  if (type == typeName) return true;
  return type.size() == typeName.size() + 1 && type.starts_with(typeName) &&
         (type.back() == '!' || type.back() == '?');
}

}  // namespace

bool isTypeConstruction(SyntaxNode call, std::string_view typeName) {
  if (!call.is(NodeKind::CallExpr)) return false;
  const SyntaxNode callee = call.calledExpression();
  if (callee.is(NodeKind::DeclRef)) return callee.baseName() == typeName;
  // Only the base has to be a plain reference to `T`, so any member counts; for `x.T(...)` the
  // base is `x` and the call is not counted.
  if (callee.is(NodeKind::MemberAccess)) {
    const SyntaxNode base = callee.base();
    return base.is(NodeKind::DeclRef) && base.baseName() == typeName;
  }
  return false;
}

std::vector<std::string_view> variablesOfType(SyntaxNode variableDecl, std::string_view typeName) {
  std::vector<std::string_view> names;
  for (const SyntaxNode binding : variableDecl.bindings()) {
    const SyntaxNode pattern = binding.pattern();
    // Tuple and other patterns are skipped, so `let (a, b) = ...` yields no names.
    if (!pattern.is(NodeKind::IdentifierPattern)) continue;
    // Either test is enough: a binding annotated with another type still counts when its value
    // constructs `T`.
    if (isAnnotatedAs(binding, typeName) ||
        isTypeConstruction(binding.initializerValue(), typeName)) {
      names.push_back(pattern.name());
    }
  }
  return names;
}

RecordedPlace placeOf(SyntaxNode node) {
  const auto position = node.tree().position(node.start());
  // The snippet is left empty; placeWithTextOf fills it.
  return RecordedPlace{position.line, position.column, {}};
}

RecordedPlace placeWithTextOf(SyntaxNode node) {
  RecordedPlace place = placeOf(node);
  place.snippet = std::string(trimWhitespace(node.text()));
  return place;
}

void sortByPlace(std::vector<NamedPlace>& places) {
  // Each place pointer must be non-null. Places on the same line and column are ordered by name.
  std::sort(places.begin(), places.end(), [](const NamedPlace& a, const NamedPlace& b) {
    return std::tie(a.place->line, a.place->column, a.name) <
           std::tie(b.place->line, b.place->column, b.name);
  });
}

}  // namespace kestrivane::rules
