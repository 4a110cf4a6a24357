#include "rules/swiftui/UserAdjustedFontSize.h"

#include <string_view>
#include <vector>

#include "rules/AssignmentTarget.h"
#include "rules/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// How many parameter hand-overs are followed.
constexpr int kMaxHandOvers = 3;

// `x` of `x` or `self.x`; `x` of the binding `$x`.
std::string_view stateName(SyntaxNode expression) {
  if (expression.is(NodeKind::MemberAccess) && expression.base().is(NodeKind::DeclRef) &&
      expression.base().baseName() == "self") {
    return expression.memberName();
  }
  if (!expression.is(NodeKind::DeclRef)) return {};
  std::string_view name = expression.baseName();
  if (name.starts_with("$")) name.remove_prefix(1);
  return name;
}

bool isInButton(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (isCallNamed(ancestor, "Button")) return true;
  }
  return false;
}

// `fontSize += 1` or `fontSize -= 1` in a button.
std::string_view steppedInButton(SyntaxNode node) {
  SyntaxNode target = assignmentTarget(node);
  if (!target) return {};
  std::vector<SyntaxNode> elements = node.elements();
  std::string_view op = elements.size() == 3 ? elements[1].operatorText() : std::string_view{};
  if ((op != "+=" && op != "-=") || !isInButton(node)) return {};
  return stateName(target);
}

// `Slider(value: $fontSize, ...)`, `Stepper(value: $size, ...)`, `Picker(..., selection: $size)`.
std::string_view boundToControl(SyntaxNode node) {
  if (!isCallNamedAny(node, {"Slider", "Stepper", "Picker"})) return {};
  SyntaxNode binding = argumentLabeled(node, "value");
  if (!binding) binding = argumentLabeled(node, "selection");
  SyntaxNode value = binding.expression();
  if (!value.is(NodeKind::DeclRef) || !value.baseName().starts_with("$")) return {};
  return stateName(value);
}

}  // namespace

std::unordered_set<std::string> userAdjustedSizeNames(SyntaxNode root) {
  std::unordered_set<std::string> names;
  std::vector<SyntaxNode> labelledArguments;
  for (SyntaxNode node : root.descendants()) {
    std::string_view name;
    if (node.is(NodeKind::SequenceExpr)) name = steppedInButton(node);
    if (node.is(NodeKind::CallExpr)) name = boundToControl(node);
    if (!name.empty()) names.emplace(name);
    if (node.is(NodeKind::Argument) && node.hasLabel()) labelledArguments.push_back(node);
  }
  for (int round = 0; round < kMaxHandOvers && !names.empty(); ++round) {
    const size_t before = names.size();
    for (SyntaxNode argument : labelledArguments) {
      std::string_view passed = stateName(argument.expression());
      if (!passed.empty() && names.contains(std::string(passed))) {
        names.emplace(argument.label());
      }
    }
    if (names.size() == before) break;
  }
  return names;
}

}  // namespace kestrivane::rules
