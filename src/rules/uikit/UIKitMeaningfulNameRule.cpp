#include "rules/uikit/UIKitMeaningfulNameRule.h"

#include <limits>
#include <string>

#include "rules/framework/FindingBuilder.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/words/AccessibilityWords.h"
#include "rules/words/RedundantTraitWord.h"

namespace kestrivane::rules {

const RuleInfo& UIKitMeaningfulNameRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.UIKIT.MEANINGFUL_NAME",
      .name = "UIKit Redundant Trait in Accessible Name",
      .description =
          "Accessibility names should not include control type (VoiceOver announces "
          "it separately)",
      .severity = Severity::info,
      .category = IssueCategory::semantics,
      .framework = Framework::uikit,
      .wcagReferences = {&WCAGReferences::nameRoleValue()},
  };
  return info;
}

void UIKitMeaningfulNameRule::visit(SyntaxNode node) {
  // Any `<anything>.accessibilityLabel = "..."`, including the implicit `.accessibilityLabel`.
  std::optional<Assignment> assignment = simpleAssignment(node);
  if (!assignment || !assignment->target.is(NodeKind::MemberAccess)) return;
  if (assignment->target.memberName() != "accessibilityLabel") return;
  std::optional<std::string> label = extractStringLiteral(assignment->value);
  if (!label) return;
  std::optional<std::string_view> found =
      context().precise() ? redundantTraitWord(*label)
                          : firstContainedWord(lowercased(*label), traitWords());
  if (!found) return;
  const std::string word(*found);

  const syntax::SourcePosition start = node.tree().position(node.start());
  Location location = fixedWidthLocation(context().filePath(), start.line, start.column);
  report(makeFindingAt(
      staticInfo(), std::move(location), "accessibilityLabel = \"" + *label + "\"",
      FindingText{
          .title = "Accessibility name contains trait word",
          .description = "The accessibilityLabel '" + *label + "' contains '" + word +
                         "'. VoiceOver already announces the control type, so this creates "
                         "redundancy.",
          .severity = Severity::info,
          .confidence = 0.8,
          .category = IssueCategory::semantics,
          .framework = Framework::uikit,
          .summary = "Label '" + *label + "' contains redundant trait '" + word + "'",
          .suggestion = "Remove '" + word + "' from the accessibility label",
          .patch = std::nullopt,
          .references = {appleReference("Apple - Writing Great Accessibility Labels",
                                        "/documentation/accessibility/"
                                        "accessibility_for_ios_and_ipados/"
                                        "supporting_voiceover_in_your_app")},
      },
      std::numeric_limits<size_t>::max()));
}

}  // namespace kestrivane::rules
