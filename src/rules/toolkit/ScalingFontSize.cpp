#include "rules/toolkit/ScalingFontSize.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

bool isScaledMetric(SyntaxNode declaration) {
  for (SyntaxNode modifier : declaration.modifiers()) {
    if (modifier.is(NodeKind::Attribute) && modifier.trimmedText().starts_with("@ScaledMetric")) {
      return true;
    }
  }
  return false;
}

// `UIFont.preferredFont(forTextStyle: .body).pointSize`, or the point size of a font some
// view already has (`titleLabel.font.pointSize`): the size follows that font.
bool isPreferredPointSize(SyntaxNode node) {
  if (!node.is(NodeKind::MemberAccess) || node.memberName() != "pointSize") return false;
  SyntaxNode font = node.base();
  if (font.is(NodeKind::OptionalChaining) || font.is(NodeKind::ForceUnwrap)) font = font.operand();
  if (font.is(NodeKind::MemberAccess) && font.memberName() == "font") return true;
  for (SyntaxNode part : node.base().descendants()) {
    if (calleeMemberName(part) == "preferredFont") return true;
  }
  return calleeMemberName(node.base()) == "preferredFont";
}

bool isScalingPart(SyntaxNode node, const std::unordered_set<std::string>& scalingNames) {
  return calleeMemberName(node) == "scaledValue" || isPreferredPointSize(node) ||
         (node.is(NodeKind::DeclRef) && scalingNames.contains(std::string(node.baseName())));
}

// The value of the file's only constant named `name` when that is a number literal
// (`static let amountFontSize: CGFloat = 48`), else null.
SyntaxNode declaredLiteral(SyntaxNode root, std::string_view name) {
  SyntaxNode literal;
  for (SyntaxNode node : root.descendants()) {
    if (!node.is(NodeKind::PatternBinding) || node.pattern().name() != name) continue;
    if (literal) return {};  // two declarations of the name: which one is meant is unclear
    literal = node.initializerValue();
    if (!literal) return {};
  }
  return literal;
}

}  // namespace

std::unordered_set<std::string> scalingSizeNames(SyntaxNode root) {
  std::unordered_set<std::string> names;
  for (SyntaxNode node : root.descendants()) {
    if (!node.is(NodeKind::VariableDecl)) continue;
    bool scaledMetric = isScaledMetric(node);
    for (SyntaxNode binding : node.bindings()) {
      if (!binding.pattern().is(NodeKind::IdentifierPattern)) continue;
      if (scaledMetric || isScalingSize(binding.initializerValue(), names)) {
        names.emplace(binding.pattern().name());
      }
    }
  }
  return names;
}

bool isScalingSize(SyntaxNode size, const std::unordered_set<std::string>& scalingNames) {
  if (!size) return false;
  if (isScalingPart(size, scalingNames)) return true;
  for (SyntaxNode part : size.descendants()) {
    if (isScalingPart(part, scalingNames)) return true;
  }
  return false;
}

bool isLargeDisplaySize(SyntaxNode size) {
  if (!size) return false;
  // A named size (`Layout.amountFontSize`, `titleSize`): the literal the file declares it with.
  if (size.is(NodeKind::DeclRef) || size.is(NodeKind::MemberAccess)) {
    size = declaredLiteral(size.tree().root(),
                           size.is(NodeKind::DeclRef) ? size.baseName() : size.memberName());
  }
  if (!size || !(size.is(NodeKind::IntegerLiteral) || size.is(NodeKind::FloatLiteral))) {
    return false;
  }
  const std::string text(size.trimmedText());
  return std::strtod(text.c_str(), nullptr) >= kLargeDisplaySize;
}

}  // namespace kestrivane::rules
