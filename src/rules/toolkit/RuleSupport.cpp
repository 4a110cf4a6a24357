/*
 * Small syntax helpers the rules share. They read a call's callee as a plain name or as a member
 * access, and walk a node's parents or descendants looking for calls. They also pull names, string
 * contents and sizes out of literal expressions, and build reference links. Each function looks
 * only at the node it is given and at that node's parents or descendants, and keeps no state.
 */
#include "rules/toolkit/RuleSupport.h"

#include <string.h>

#include <charconv>
#include <cmath>

#include "shared/DecimalNumber.h"
#include "shared/Unicode.h"

namespace kestrivane::rules {

std::string_view calleeName(SyntaxNode call) {
  // Only a plain name is read: `foo()` gives `foo`, while `self.foo()` and `a.b()` give "".
  if (!call.is(NodeKind::CallExpr)) return {};
  SyntaxNode callee = call.calledExpression();
  return callee.is(NodeKind::DeclRef) ? callee.baseName() : std::string_view{};
}

bool isCallNamed(SyntaxNode node, std::string_view name) {
  return node.is(NodeKind::CallExpr) && node.calledExpression().is(NodeKind::DeclRef) &&
         node.calledExpression().baseName() == name;
}

bool isCallNamedAny(SyntaxNode node, std::initializer_list<std::string_view> names) {
  std::string_view name = calleeName(node);
  // Returning here keeps an empty candidate in `names` from matching a call that has no plain
  // name.
  if (name.empty()) return false;
  for (std::string_view candidate : names) {
    if (candidate == name) return true;
  }
  return false;
}

std::string_view calleeMemberName(SyntaxNode call) {
  if (!call.is(NodeKind::CallExpr)) return {};
  SyntaxNode callee = call.calledExpression();
  // `view.padding()` gives `padding`, while `padding()` gives "".
  return callee.is(NodeKind::MemberAccess) ? callee.memberName() : std::string_view{};
}

bool mentions(std::string_view text, std::string_view word) {
  // An empty word counts as found.
  if (word.empty()) return true;
  // memmem compares raw bytes over the given lengths, so neither view needs a terminating NUL.
  return ::memmem(text.data(), text.size(), word.data(), word.size()) != nullptr;
}

bool isModifierCall(SyntaxNode node, std::string_view member) {
  if (!node.is(NodeKind::CallExpr)) return false;
  const SyntaxNode callee = node.calledExpression();
  return callee.is(NodeKind::MemberAccess) && callee.memberName() == member;
}

SyntaxNode findAncestorModifier(SyntaxNode node, std::string_view member) {
  // The walk starts at the parent, so `node` itself is never returned even when it is such a call;
  // the nearest match wins.
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (isModifierCall(ancestor, member)) return ancestor;
  }
  return {};
}

bool containsCallNamed(SyntaxNode node, std::initializer_list<std::string_view> names) {
  for (SyntaxNode descendant : node.descendants()) {
    if (isCallNamedAny(descendant, names)) return true;
  }
  return false;
}

std::optional<std::string> extractStringLiteral(SyntaxNode expression) {
  if (!expression.is(NodeKind::StringLiteral)) return std::nullopt;
  // Example: the content `"a"` gives `a`, and `say "hi"` gives `say "hi`.
  std::string_view content = expression.contentText();
  while (!content.empty() && content.front() == '"') content.remove_prefix(1);
  while (!content.empty() && content.back() == '"') content.remove_suffix(1);
  return std::string(content);
}

std::optional<std::string_view> extractVariableName(SyntaxNode expression) {
  if (expression.is(NodeKind::DeclRef)) return expression.baseName();
  if (expression.is(NodeKind::MemberAccess)) {
    SyntaxNode base = expression.base();
    // Only `self.x` yields `x`; `other.x` gives nothing, since its base is not `self`.
    if (base.is(NodeKind::DeclRef) && base.baseName() == "self") return expression.memberName();
  }
  return std::nullopt;
}

bool isEmptyOrNil(SyntaxNode expression) {
  if (expression.is(NodeKind::NilLiteral)) return true;
  if (!expression.is(NodeKind::StringLiteral)) return false;
  std::string_view content = expression.contentText();
  return content.empty() || content == "\"\"";
}

std::optional<Assignment> simpleAssignment(SyntaxNode sequence) {
  if (!sequence.is(NodeKind::SequenceExpr)) return std::nullopt;
  std::vector<SyntaxNode> elements = sequence.elements();
  // `a = b + c` has five elements and gives nothing, so only a single value on the right is taken.
  if (elements.size() != 3 || !elements[1].is(NodeKind::AssignmentOperator)) return std::nullopt;
  return Assignment{elements[0], elements[2]};
}

std::optional<int64_t> literalDimension(SyntaxNode expression) {
  std::string_view text = expression.trimmedText();
  if (expression.is(NodeKind::IntegerLiteral)) {
    std::string_view digits = text;
    // The sign is stripped here only to check the digits; a leading '-' stays in `text`, because
    // from_chars reads it.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
      digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
    }
    // from_chars does not accept a leading '+', so it is dropped here, and `+12` reads as 12.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value beyond the int64 range sets an error and gives nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
  }
  if (expression.is(NodeKind::FloatLiteral)) {
    double value = 0;
    auto [end, error] = parseDouble(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return std::nullopt;
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    // Outside the 64-bit range the truncation is undefined: treat it as unreadable.
    if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0) {
      return std::nullopt;
    }
    // The cast truncates toward zero, so -0.5 gives 0.
    return static_cast<int64_t>(value);
  }
  return std::nullopt;
}

SyntaxNode argumentLabeled(SyntaxNode call, std::string_view label) {
  for (SyntaxNode argument : call.arguments()) {
    // Unlabeled arguments are skipped, and the first argument with the label is returned.
    if (argument.hasLabel() && argument.label() == label) return argument;
  }
  return {};
}

std::string lowercased(std::string_view text) {
  return unicode::toLower(text);
}

Reference appleReference(std::string title, std::string_view path) {
  // No separator is added between the base and `path`.
  return Reference{std::move(title), std::string(kAppleDocs) + std::string(path)};
}

Reference w3cReference(std::string title, std::string_view path) {
  return Reference{std::move(title), std::string(kW3C) + std::string(path)};
}

}  // namespace kestrivane::rules
