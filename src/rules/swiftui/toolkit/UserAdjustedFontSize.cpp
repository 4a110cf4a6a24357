#include "rules/swiftui/toolkit/UserAdjustedFontSize.h"

#include <string_view>
#include <vector>

#include "rules/toolkit/AssignmentTarget.h"
#include "rules/toolkit/RuleSupport.h"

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

// `fontSize += 1`, `fontSize -= 1` or `fontSize = min(fontSize + 1, 24)`: a step from the
// current size.
std::string_view steppedName(SyntaxNode node) {
  SyntaxNode target = assignmentTarget(node);
  std::string_view name = target ? stateName(target) : std::string_view{};
  std::vector<SyntaxNode> elements = node.elements();
  if (name.empty() || elements.size() != 3) return {};
  std::string_view op = elements[1].operatorText();
  if (op == "+=" || op == "-=") return name;
  if (op != "=") return {};
  for (SyntaxNode part : elements[2].descendants()) {
    if (part.is(NodeKind::DeclRef) && part.baseName() == name) return name;
  }
  return {};
}

// Where a step runs: in a button, or in a function of the file a button calls or names
// (`Button(action: increaseFontSize)`).
class ButtonActions {
 public:
  explicit ButtonActions(SyntaxNode root) {
    for (SyntaxNode node : root.descendants()) {
      if (!isCallNamed(node, "Button")) continue;
      for (SyntaxNode part : node.descendants()) {
        if (part.is(NodeKind::DeclRef)) namesInButtons_.emplace(part.baseName());
      }
    }
  }

  bool runs(SyntaxNode node) const {
    for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
      if (isCallNamed(ancestor, "Button")) return true;
      if (ancestor.is(NodeKind::FunctionDecl)) {
        return namesInButtons_.contains(std::string(ancestor.name()));
      }
    }
    return false;
  }

 private:
  std::unordered_set<std::string> namesInButtons_;
};

// `Slider(value: $fontSize, ...)`, `Stepper(value: $size, ...)`, `Picker(..., selection: $size)`.
std::string_view boundToControl(SyntaxNode node) {
  if (!node.is(NodeKind::CallExpr) || !isCallNamedAny(node, {"Slider", "Stepper", "Picker"}))
    return {};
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
  std::vector<SyntaxNode> steps;
  for (SyntaxNode node : root.descendants()) {
    if (node.is(NodeKind::SequenceExpr) && !steppedName(node).empty()) steps.push_back(node);
    std::string_view bound = boundToControl(node);
    if (!bound.empty()) names.emplace(bound);
    if (node.is(NodeKind::Argument) && node.hasLabel()) labelledArguments.push_back(node);
  }
  if (!steps.empty()) {
    ButtonActions buttons(root);
    for (SyntaxNode step : steps) {
      if (buttons.runs(step)) names.emplace(steppedName(step));
    }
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
