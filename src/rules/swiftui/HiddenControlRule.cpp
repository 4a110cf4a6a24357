/*
 * Flags, in precise mode, a view hidden from assistive technologies that is or holds a control.
 * visit takes the view the hiding modifier applies to and requires that it holds a control or is
 * tapped itself. It then asks isOfferedElsewhere whether a modifier applying to it, or any node in
 * the nearest enclosing closure, offers an accessibility action. Only when none does is a finding
 * reported. No state is kept between visits.
 */
#include "rules/swiftui/HiddenControlRule.h"

#include "rules/framework/FindingBuilder.h"
#include "rules/swiftui/toolkit/ModifierChain.h"
#include "rules/swiftui/toolkit/SwiftUIControls.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// The view the modifier is applied to, with the modifiers before it.
SyntaxNode hiddenView(SyntaxNode modifier) {
  // The base keeps the earlier modifiers: for `Button {...}.padding().accessibilityHidden(true)`
  // it is `Button {...}.padding()`.
  return modifier.calledExpression().base();
}

bool isInvisible(SyntaxNode modifier) {
  if (isModifierCall(modifier, "hidden")) return true;
  if (!isModifierCall(modifier, "opacity")) return false;
  // Only the literal texts `0` and `0.0` count; `.opacity(0.00)` or a variable is treated as
  // visible.
  const SyntaxNode amount = modifier.firstArgument();
  return amount &&
         (amount.expression().trimmedText() == "0" || amount.expression().trimmedText() == "0.0");
}

// The closure of the container the hidden view sits in (`HStack { ... }`), or null.
SyntaxNode enclosingContainerContent(SyntaxNode view) {
  // Stops at the first closure met, whatever call owns it; reaching a function or variable
  // declaration first yields null, so the search never leaves that declaration.
  for (SyntaxNode ancestor = view.parent(); ancestor; ancestor = ancestor.parent()) {
    if (ancestor.is(NodeKind::ClosureExpr)) return ancestor;
    if (ancestor.is(NodeKind::FunctionDecl) || ancestor.is(NodeKind::VariableDecl)) return {};
  }
  return {};
}

// The same action reaches people another way: an action on a view around the hidden one, or
// on a view beside it (a stepper's buttons hidden beside a field with an adjustable action).
bool isOfferedElsewhere(SyntaxNode modifier) {
  for (const SyntaxNode around : modifiersApplyingTo(modifier)) {
    if (offersAccessibilityAction(around) || isInvisible(around)) return true;
  }
  if (const SyntaxNode content = enclosingContainerContent(modifier)) {
    // Every descendant counts, including the hidden view's own subtree and nested closures.
    for (SyntaxNode descendant : content.descendants()) {
      if (offersAccessibilityAction(descendant)) return true;
    }
  }
  return false;
}

}  // namespace

const RuleInfo& HiddenControlRule::staticInfo() {
  // A function-local static, built on the first call; every call returns the same object.
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.HIDDEN_CONTROL",
      .name = "Control Hidden From Accessibility",
      .description =
          "A control hidden from assistive technologies cannot be used by people "
          "who rely on them",
      .severity = Severity::major,
      .category = IssueCategory::focus,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::nameRoleValue(), &WCAGReferences::keyboard()},
  };
  return info;
}

void HiddenControlRule::visit(SyntaxNode node) {
  if (!context().precise() || !hidesFromAccessibility(node)) return;
  const SyntaxNode view = hiddenView(node);
  // The search of the whole container comes last, after the cheaper checks have failed.
  if (!view || !(holdsControl(view) || isTappedItself(view)) || isOfferedElsewhere(node)) return;
  report(makeModifierFinding(
      staticInfo(), context(), node,
      FindingText{
          .title = "Control hidden from assistive technologies",
          .description =
              "This view is or holds a control, and .accessibilityHidden(true) removes it from "
              "VoiceOver, Switch Control and Full Keyboard Access. Nothing around it offers "
              "the same action, so people using them cannot do what it does.",
          .severity = Severity::major,
          .confidence = 0.8,
          .category = IssueCategory::focus,
          .framework = Framework::swiftui,
          .summary = "accessibilityHidden(true) on a control",
          .suggestion = "Remove .accessibilityHidden(true), or offer the action on the element "
                        "that stays visible with .accessibilityAction(...)",
          .patch = std::nullopt,
          .references = {appleReference("Apple Developer - accessibilityHidden(_:)",
                                        "/documentation/swiftui/view/accessibilityhidden(_:)")},
      }));
}

}  // namespace kestrivane::rules
