/*
 * Reports an `.accessibilityElement` modifier that ignores its children when the view it groups
 * holds a control, in precise mode only. No finding is made when the outermost view of the chain
 * is itself a control or when any modifier in the whole chain offers an accessibility action.
 */
#include "rules/swiftui/GroupHidesControlsRule.h"

#include "rules/framework/FindingBuilder.h"
#include "rules/swiftui/toolkit/ModifierChain.h"
#include "rules/swiftui/toolkit/SwiftUIControls.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// Every modifier of the whole chain is checked, not just those after this one, so an action
// written before or after the grouping counts.
bool offersOwnActions(SyntaxNode modifier) {
  for (const SyntaxNode chained : wholeChainModifiers(modifier)) {
    if (offersAccessibilityAction(chained)) return true;
  }
  return false;
}

}  // namespace

const RuleInfo& GroupHidesControlsRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.GROUP_HIDES_CONTROLS",
      .name = "Grouped Element Hides Controls",
      .description =
          "An element that ignores its children must offer the actions of the "
          "controls it holds",
      .severity = Severity::major,
      .category = IssueCategory::customControls,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::nameRoleValue(), &WCAGReferences::keyboard()},
  };
  return info;
}

void GroupHidesControlsRule::visit(SyntaxNode node) {
  if (!context().precise() || !ignoresChildren(node)) return;
  const SyntaxNode group = node.calledExpression().base();
  if (!group) return;
  // The view at the bottom of the outermost chained call decides the skip: when that view is
  // itself a control call, nothing is reported.
  const SyntaxNode outermost = outermostChainCall(node);
  if (isControlCall(chainedView(outermost))) return;
  // `holdsControl` looks inside the grouped view; a group without a control or with its own action
  // passes.
  if (!holdsControl(group) || offersOwnActions(node)) return;
  report(makeModifierFinding(
      staticInfo(), context(), node,
      FindingText{
          .title = "Grouped element hides the controls inside it",
          .description =
              "This element ignores its children, and among them is a control. VoiceOver, "
              "Switch Control and Full Keyboard Access reach only the new element, which "
              "offers no accessibility action, so the control inside cannot be operated.",
          .severity = Severity::major,
          .confidence = 0.8,
          .category = IssueCategory::customControls,
          .framework = Framework::swiftui,
          .summary = "accessibilityElement ignoring children that hold a control",
          .suggestion = "Use .accessibilityElement(children: .combine), which keeps the "
                        "controls' actions, or add .accessibilityAction(named:) for each",
          .patch = ".accessibilityElement(children: .combine)",
          .references = {appleReference(
              "Apple Developer - accessibilityElement(children:)",
              "/documentation/swiftui/view/accessibilityelement(children:)")},
      }));
}

}  // namespace kestrivane::rules
