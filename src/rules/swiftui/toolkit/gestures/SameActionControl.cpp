#include "rules/swiftui/toolkit/gestures/SameActionControl.h"

#include <string>

#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

std::string withoutBlanks(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') kept += c;
  }
  return kept;
}

// The statements of a closure, comments left out.
std::string closureStatements(SyntaxNode closure) {
  std::string text;
  for (const SyntaxNode statement : closure.statements()) {
    if (statement.trimmedText().starts_with("//")) continue;
    text += withoutBlanks(statement.trimmedText());
    text += ';';
  }
  return text;
}

std::string expressionAction(SyntaxNode expression) {
  if (expression.is(NodeKind::ClosureExpr)) return closureStatements(expression);
  return withoutBlanks(expression.trimmedText()) + "();";
}

}  // namespace

std::string actionText(SyntaxNode call) {
  for (std::string_view label : {"perform", "action"}) {
    if (const SyntaxNode argument = argumentLabeled(call, label)) {
      return expressionAction(argument.expression());
    }
  }
  // Without an `action:` argument, a button's trailing closure is its action, as is a tap's.
  const SyntaxNode closure = call.trailingClosure();
  return closure ? closureStatements(closure) : std::string();
}

bool holdsButtonWithSameAction(SyntaxNode view, SyntaxNode tap) {
  const std::string tapAction = actionText(tap);
  if (tapAction.empty()) return false;
  for (const SyntaxNode node : view.descendants()) {
    if (isCallNamed(node, "Button") && actionText(node) == tapAction) return true;
  }
  return false;
}

}  // namespace kestrivane::rules
