/*
 * Reports a `.accessibilityLabel("...")` modifier whose literal text contains a control-type word,
 * since VoiceOver announces the control type on its own. Each visited call is checked with early
 * returns and yields at most one info finding. Its start offset goes into `processedPositions_`
 * only when a finding is made.
 */
#include "rules/swiftui/SwiftUIMeaningfulNameRule.h"

#include <string>

#include "rules/framework/FindingBuilder.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/words/AccessibilityWords.h"
#include "rules/words/RedundantTraitWord.h"

namespace kestrivane::rules {

const RuleInfo& SwiftUIMeaningfulNameRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.MEANINGFUL_NAME",
      .name = "Redundant Trait in Accessible Name",
      .description =
          "Accessibility names should not include control type (VoiceOver announces "
          "it separately)",
      .severity = Severity::info,
      .category = IssueCategory::semantics,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::nameRoleValue()},
  };
  return info;
}

void SwiftUIMeaningfulNameRule::visit(SyntaxNode node) {
  const uint32_t key = node.fullStart();
  // The same position seen again after a finding is skipped, so each label is reported once.
  if (processedPositions_.contains(key)) return;
  if (!isModifierCall(node, "accessibilityLabel")) return;
  SyntaxNode argument = node.firstArgument();
  if (!argument) return;
  // Labels given as variables, interpolations or localized lookups are not literals and are left
  // alone.
  std::optional<std::string> label = extractStringLiteral(argument.expression());
  if (!label) return;
  // Precise mode hands the label unchanged to `redundantTraitWord`. Otherwise the first of
  // `traitWords` contained in the lowercased label is taken, so case does not matter there.
  std::optional<std::string_view> found =
      context().precise() ? redundantTraitWord(*label)
                          : firstContainedWord(lowercased(*label), traitWords());
  if (!found) return;

  // Copied so the word can be joined into the description, summary and suggestion.
  const std::string word(*found);
  processedPositions_.insert(key);
  // No patch is given; the suggestion names the word to remove instead.
  report(makeNodeFinding(
      staticInfo(), context(), node,
      FindingText{
          .title = "Accessibility name contains trait word",
          .description = "The accessibilityLabel '" + *label + "' contains '" + word +
                         "'. VoiceOver already announces the control type, so this creates "
                         "redundancy like 'Submit button, button'.",
          .severity = Severity::info,
          .confidence = 0.8,
          .category = IssueCategory::semantics,
          .framework = Framework::swiftui,
          .summary = "Label '" + *label + "' contains redundant trait '" + word + "'",
          .suggestion = "Remove '" + word + "' from the accessibility label",
          .patch = std::nullopt,
          .references = {appleReference("Apple - Writing Great Accessibility Labels",
                                        "/documentation/accessibility/"
                                        "accessibility_for_ios_and_ipados/"
                                        "supporting_voiceover_in_your_app")},
      },
      kShortSnippetCap));
}

}  // namespace kestrivane::rules
