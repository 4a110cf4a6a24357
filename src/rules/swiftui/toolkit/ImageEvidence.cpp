#include "rules/swiftui/toolkit/ImageEvidence.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "rules/swiftui/toolkit/AccessibilityModifier.h"
#include "rules/swiftui/toolkit/ControlLabel.h"
#include "rules/swiftui/toolkit/LocalDeclarations.h"
#include "rules/swiftui/toolkit/ModifierChain.h"
#include "rules/swiftui/toolkit/SwiftUIControls.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

bool isStateSymbolName(std::string_view name) {
  static constexpr std::array<std::string_view, 7> kStateSymbols{
      "checkmark", "circle", "largecircle", "star", "heart", "square", "bookmark"};
  const std::string_view first = name.substr(0, name.find('.'));
  for (std::string_view symbol : kStateSymbols) {
    if (symbol == first) return true;
  }
  return false;
}

// Shown in some states only: inside an `if` of the view it belongs to, or hidden, faded out
// or left out by one of its own modifiers.
bool isShownConditionally(SyntaxNode image) {
  const SyntaxNode chain = withOwnModifiers(image);
  for (SyntaxNode modifier : chainModifierCalls(chain)) {
    const std::string_view name = calleeMemberName(modifier);
    if (name == "hidden" || name == "renderedIf" || name == "if") return true;
    if (name == "opacity" && modifier.argumentList() &&
        modifier.argumentList().text().find('?') != std::string_view::npos) {
      return true;
    }
  }
  for (SyntaxNode ancestor = chain.parent(); ancestor; ancestor = ancestor.parent()) {
    if (ancestor.is(NodeKind::IfExpr)) return true;
    if (ancestor.is(NodeKind::FunctionDecl) || ancestor.is(NodeKind::VariableDecl) ||
        ancestor.is(NodeKind::InitializerDecl)) {
      return false;
    }
  }
  return false;
}

// Made tappable around the image: a tap gesture on a view holding it, or a control holding it.
bool isInTappableRow(SyntaxNode image) {
  if (hasAncestorModifier(image, "onTapGesture")) return true;
  for (SyntaxNode ancestor = image.parent(); ancestor; ancestor = ancestor.parent()) {
    if (ancestor.is(NodeKind::CallExpr) && isControlCall(ancestor)) return true;
  }
  return false;
}

// The property, function or initializer that builds the row.
SyntaxNode enclosingMember(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (ancestor.is(NodeKind::FunctionDecl) || ancestor.is(NodeKind::VariableDecl) ||
        ancestor.is(NodeKind::InitializerDecl)) {
      return ancestor;
    }
  }
  return node.tree().root();
}

// The row exposes its state some other way: a selected trait, a value, traits of its own.
bool exposesState(SyntaxNode image) {
  const SyntaxNode tap = findAncestorModifier(image, "onTapGesture");
  const std::string_view row =
      tap ? outermostChainCall(tap).trimmedText() : enclosingMember(image).trimmedText();
  for (std::string_view marker : {"isSelected", "accessibilityValue", "accessibilityAddTraits"}) {
    if (row.find(marker) != std::string_view::npos) return true;
  }
  return false;
}

// How deep a view built by a property or function is followed to where the file uses it.
constexpr int kMaxHelperDepth = 2;

// `view` is all the label of the nearest control around it shows, and nothing names the
// control. A view built by a property or function is judged at each use of it in the file.
// Shown directly in a button or link, an image is left to the missing-label rule, which
// reports the control; through a helper that rule does not see it.
bool isAllAControlShows(SyntaxNode view, int depth) {
  for (SyntaxNode ancestor = view.parent(); ancestor; ancestor = ancestor.parent()) {
    if (ancestor.is(NodeKind::CallExpr) && isControlCall(ancestor)) {
      const ControlLabel label = controlLabelOf(ancestor);
      // In a control's content (a menu's items, a picker's options) rather than its label.
      if (!label.contains(view)) return false;
      if (depth == 0 && isButtonOrLinkCall(ancestor)) return false;
      const bool onlyImages = depth == 0 ? label.showsOnlyImages() : !label.showsText();
      return onlyImages && !label.namesItself() &&
             !hasAncestorMatching(ancestor, isAccessibilityLabelModifier);
    }
    if (ancestor.is(NodeKind::FunctionDecl) || ancestor.is(NodeKind::PatternBinding)) {
      // A helper that shows text anywhere is a row or card, not an icon.
      if (depth >= kMaxHelperDepth || containsCallNamed(ancestor, {"Text", "Label"})) return false;
      return std::ranges::any_of(usesOf(ancestor), [&](SyntaxNode use) {
        return !ancestor.isAncestorOf(use) && isAllAControlShows(use, depth + 1);
      });
    }
    if (ancestor.is(NodeKind::ClassDecl) || ancestor.is(NodeKind::StructDecl) ||
        ancestor.is(NodeKind::EnumDecl) || ancestor.is(NodeKind::ExtensionDecl)) {
      return false;
    }
  }
  return false;
}

}  // namespace

bool isOnlyContentOfUnnamedControl(SyntaxNode image) {
  return isAllAControlShows(image, 0);
}

bool isStateOnlySymbol(SyntaxNode image) {
  const SyntaxNode symbol = argumentLabeled(image, "systemName");
  const auto name = symbol ? extractStringLiteral(symbol.expression()) : std::nullopt;
  if (!name || !isStateSymbolName(*name)) return false;
  return (isInTappableRow(image) || isShownConditionally(image)) && !exposesState(image);
}

}  // namespace kestrivane::rules
