/*
 * Suggests an accessibility hint for a SwiftUI `Button` whose first argument is a string-literal
 * title naming a consequential action. Each visited call goes through a chain of early returns:
 * already reported, not a `Button`, no literal title, no action word, or a hint present. If it
 * passes all of them, it yields one info finding. The call's start offset is recorded in
 * `processedPositions_` only when a finding is made.
 */
#include "rules/swiftui/SwiftUIAccessibilityHintRule.h"

#include <string>

#include "rules/framework/FindingBuilder.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/words/AccessibilityWords.h"
#include "rules/words/HintWorthyTitle.h"

namespace kestrivane::rules {

const RuleInfo& SwiftUIAccessibilityHintRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.ACCESSIBILITY_HINT",
      .name = "Consider Adding Accessibility Hint",
      .description = "Complex actions may benefit from an accessibility hint explaining the result",
      .severity = Severity::info,
      .category = IssueCategory::semantics,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::nameRoleValue()},
  };
  return info;
}

void SwiftUIAccessibilityHintRule::visit(SyntaxNode node) {
  // The full start offset identifies the call, so a second visit at the same position returns here
  // instead of reporting again.
  const uint32_t key = node.fullStart();
  if (processedPositions_.contains(key)) return;
  if (!isCallNamed(node, "Button")) return;
  SyntaxNode argument = node.firstArgument();
  if (!argument) return;
  std::optional<std::string> title = extractStringLiteral(argument.expression());
  // A title held in a variable or built by interpolation is not a literal, so such buttons are
  // skipped.
  if (!title) return;
  // Precise mode passes the title as written to `hintWorthyActionWord`. Otherwise the lowercased
  // title is searched for the first of `complexActionWords` it contains, so case does not matter.
  std::optional<std::string_view> found =
      context().precise() ? hintWorthyActionWord(*title)
                          : firstContainedWord(lowercased(*title), complexActionWords());
  if (!found) return;
  // A hint on the button or on any enclosing view covers it.
  if (hasAncestorModifier(node, "accessibilityHint")) return;

  // The matched word is copied so it can be joined into the message strings.
  const std::string word(*found);
  // Recorded before reporting, so a later visit of the same call stops at the first check.
  processedPositions_.insert(key);
  report(makeNodeFinding(
      staticInfo(), context(), node,
      FindingText{
          .title = "Complex action may need hint",
          .description = "Button '" + *title + "' performs a '" + word +
                         "' action. Consider adding an accessibilityHint to explain what will "
                         "happen.",
          .severity = Severity::info,
          .confidence = 0.5,
          .category = IssueCategory::semantics,
          .framework = Framework::swiftui,
          .summary = "Button '" + *title + "' without accessibility hint",
          .suggestion = "Add .accessibilityHint() to describe what happens when activated",
          .patch = ".accessibilityHint(\"Describe the result of this action\")",
          .references = {appleReference("Apple - accessibilityHint",
                                        "/documentation/swiftui/view/accessibilityhint(_:)-1i24t")},
      },
      kShortSnippetCap));
}

}  // namespace kestrivane::rules
