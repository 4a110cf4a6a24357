#include "rules/swiftui/toolkit/motion/AnimatedState.h"

#include <algorithm>
#include <string>

#include "rules/swiftui/toolkit/motion/SwiftUIMotion.h"
#include "rules/toolkit/AssignmentTarget.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

bool isIdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// `name` occurs in `text` as a whole word.
bool mentions(std::string_view text, std::string_view name) {
  for (size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    const bool startsWord = at == 0 || !isIdentifierCharacter(text[at - 1]);
    const size_t end = at + name.size();
    const bool endsWord = end == text.size() || !isIdentifierCharacter(text[end]);
    if (startsWord && endsWord) return true;
  }
  return false;
}

// The last name of `x`, `self.x`, `model.x`, `x?`, `x!`; empty for anything else.
std::string_view lastName(SyntaxNode expression) {
  while (expression.is(NodeKind::OptionalChaining) || expression.is(NodeKind::ForceUnwrap)) {
    expression = expression.operand();
  }
  if (expression.is(NodeKind::DeclRef)) return expression.baseName();
  if (expression.is(NodeKind::MemberAccess)) return expression.memberName();
  return {};
}

// The value of an assignment `node` belongs to, if any, below `closure`.
bool isInsideAssignedValue(SyntaxNode node, SyntaxNode closure) {
  for (SyntaxNode ancestor = node.parent(); ancestor && ancestor != closure;
       ancestor = ancestor.parent()) {
    if (ancestor.is(NodeKind::SequenceExpr) && assignmentTarget(ancestor)) return true;
  }
  return false;
}

// `node` is an argument or closure of another call below `closure` (`scrollTo(id(x))`).
bool isInsideCall(SyntaxNode node, SyntaxNode closure) {
  for (SyntaxNode ancestor = node.parent(); ancestor && ancestor != closure;
       ancestor = ancestor.parent()) {
    if (ancestor.is(NodeKind::CallExpr)) return true;
  }
  return false;
}

// The text of the `if` conditions around `node`, up to `scope`.
std::string enclosingConditions(SyntaxNode node, SyntaxNode scope) {
  std::string conditions;
  for (SyntaxNode ancestor = node.parent(); ancestor && ancestor != scope;
       ancestor = ancestor.parent()) {
    if (!ancestor.is(NodeKind::IfExpr)) continue;
    const std::string_view text = ancestor.trimmedText();
    conditions += text.substr(0, text.find('{'));
    conditions += '\n';
  }
  return conditions;
}

// Computed properties of the file by name, with their bodies' text.
void addComputedBodies(SyntaxNode root, std::string_view argumentsText, std::string& text) {
  for (SyntaxNode node : root.descendants()) {
    if (!node.is(NodeKind::PatternBinding) || !node.accessorBlock()) continue;
    const std::string_view name = node.pattern().name();
    if (!name.empty() && mentions(argumentsText, name)) {
      text += node.accessorBlock().trimmedText();
      text += '\n';
    }
  }
}

}  // namespace

std::optional<std::vector<std::string_view>> changedStateNames(SyntaxNode closure) {
  std::vector<std::string_view> names;
  for (SyntaxNode node : closure.descendants()) {
    if (node.is(NodeKind::SequenceExpr)) {
      if (const SyntaxNode target = assignmentTarget(node)) {
        const std::string_view name = lastName(target);
        if (name.empty()) return std::nullopt;
        names.push_back(name);
      }
      continue;
    }
    if (!node.is(NodeKind::CallExpr) || isInsideAssignedValue(node, closure)) continue;
    // A scroll proxy's jump moves no view of its own.
    if (calleeMemberName(node) == "scrollTo") continue;
    if (calleeMemberName(node) != "toggle") return std::nullopt;
    const std::string_view name = lastName(node.calledExpression().base());
    if (name.empty()) return std::nullopt;
    names.push_back(name);
  }
  if (names.empty()) return std::nullopt;
  return names;
}

bool onlyScrolls(SyntaxNode closure) {
  bool scrolls = false;
  for (SyntaxNode node : closure.descendants()) {
    if (node.is(NodeKind::SequenceExpr) && assignmentTarget(node)) return false;
    if (!node.is(NodeKind::CallExpr) || isInsideCall(node, closure)) continue;
    if (calleeMemberName(node) != "scrollTo") return false;
    scrolls = true;
  }
  return scrolls;
}

std::optional<std::vector<std::string_view>> watchedStateNames(SyntaxNode animationModifier) {
  const SyntaxNode value = argumentLabeled(animationModifier, "value");
  if (!value) return std::nullopt;
  SyntaxNode expression = value.expression();
  while (expression.is(NodeKind::PrefixOperatorExpr)) expression = expression.operand();
  std::vector<std::string_view> names;
  if (!expression.is(NodeKind::SequenceExpr)) {
    names.push_back(lastName(expression));
  } else {
    // `selected == nil`, `count > 0`: the names compared; literals and operators say nothing.
    for (SyntaxNode element : expression.elements()) {
      if (element.is(NodeKind::BinaryOperator) || element.is(NodeKind::NilLiteral) ||
          element.is(NodeKind::IntegerLiteral) || element.is(NodeKind::BooleanLiteral)) {
        continue;
      }
      names.push_back(lastName(element));
    }
  }
  if (names.empty() || std::ranges::find(names, std::string_view{}) != names.end()) {
    return std::nullopt;
  }
  return names;
}

namespace {

// A modifier call at or under `scope`, moving ones only when `movingOnly`, reads one of `names`.
bool modifierReads(SyntaxNode scope, const std::vector<std::string_view>& names, bool movingOnly) {
  std::vector<SyntaxNode> nodes{scope};
  for (SyntaxNode node : scope.descendants()) nodes.push_back(node);
  for (SyntaxNode node : nodes) {
    if (!node.is(NodeKind::CallExpr)) continue;
    if (movingOnly ? !isMovingModifier(node) : calleeMemberName(node).empty()) continue;
    // Views inserted or removed, or swapped between places: any change of the animated
    // state's structure moves them.
    const std::string_view member = calleeMemberName(node);
    if (movingOnly && (member == "transition" || member == "matchedGeometryEffect")) return true;
    const SyntaxNode argumentList = node.argumentList();
    const std::string arguments(argumentList ? argumentList.trimmedText() : std::string_view{});
    std::string text = arguments;
    if (!arguments.empty()) addComputedBodies(node.tree().root(), arguments, text);
    text += enclosingConditions(node, scope);
    for (std::string_view name : names) {
      if (mentions(text, name)) return true;
    }
  }
  return false;
}

}  // namespace

bool movingModifierReads(SyntaxNode scope, const std::vector<std::string_view>& names) {
  return modifierReads(scope, names, true);
}

bool anyModifierReads(SyntaxNode scope, const std::vector<std::string_view>& names) {
  return modifierReads(scope, names, false);
}

}  // namespace kestrivane::rules
