#include "rules/uikit/UIKitAccessibilityHintRule.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <vector>

#include "rules/framework/FindingBuilder.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/words/AccessibilityWords.h"
#include "rules/words/HintWorthyTitle.h"

namespace kestrivane::rules {

const RuleInfo& UIKitAccessibilityHintRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.UIKIT.ACCESSIBILITY_HINT",
      .name = "UIKit Consider Adding Accessibility Hint",
      .description = "Complex actions may benefit from an accessibility hint explaining the result",
      .severity = Severity::info,
      .category = IssueCategory::semantics,
      .framework = Framework::uikit,
      .wcagReferences = {&WCAGReferences::nameRoleValue()},
  };
  return info;
}

void UIKitAccessibilityHintRule::visit(SyntaxNode node) {
  if (node.is(NodeKind::CallExpr)) {
    // `name.setTitle("Title", for: ...)`: the argument label and the receiver's type are not
    // checked.
    if (!isModifierCall(node, "setTitle")) return;
    SyntaxNode base = node.calledExpression().base();
    if (!base) return;
    std::optional<std::string_view> name = extractVariableName(base);
    SyntaxNode argument = node.firstArgument();
    if (!name || !argument) return;
    if (auto title = extractStringLiteral(argument.expression())) {
      const syntax::SourcePosition start = node.tree().position(node.start());
      buttonTitles_.insert_or_assign(std::string(*name),
                                     TitleCall{std::move(*title), start.line, start.column});
    }
    return;
  }
  if (!node.is(NodeKind::SequenceExpr)) return;
  // Any assignment to `name.accessibilityHint` counts, whatever the value (even nil).
  std::optional<Assignment> assignment = simpleAssignment(node);
  if (!assignment || !assignment->target.is(NodeKind::MemberAccess)) return;
  if (assignment->target.memberName() != "accessibilityHint") return;
  SyntaxNode base = assignment->target.base();
  if (!base) return;
  if (std::optional<std::string_view> name = extractVariableName(base)) {
    buttonsWithHints_.emplace(*name);
  }
}

void UIKitAccessibilityHintRule::visitPost(SyntaxNode node) {
  if (node.is(NodeKind::SourceFile)) reportAll();
}

void UIKitAccessibilityHintRule::reportAll() {
  // Report in the order of the setTitle calls, then by name, so runs are reproducible.
  using Entry = std::pair<const std::string, TitleCall>;
  std::vector<const Entry*> entries;
  for (const Entry& entry : buttonTitles_) entries.push_back(&entry);
  std::stable_sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) {
    return std::tie(a->second.line, a->second.column) < std::tie(b->second.line, b->second.column);
  });

  for (const Entry* entry : entries) {
    const std::string& name = entry->first;
    const TitleCall& call = entry->second;
    if (buttonsWithHints_.contains(name)) continue;
    std::optional<std::string_view> found =
        context().precise() ? hintWorthyActionWord(call.title)
                            : firstContainedWord(lowercased(call.title), complexActionWords());
    if (!found) continue;
    const std::string word(*found);

    Location location = fixedWidthLocation(context().filePath(), call.line, call.column);
    report(makeFindingAt(
        staticInfo(), std::move(location), name + ".setTitle(\"" + call.title + "\", ...)",
        FindingText{
            .title = "Complex action may need hint",
            .description = "Button '" + name + "' with title '" + call.title + "' performs a '" +
                           word +
                           "' action. Consider adding an accessibilityHint to explain what will "
                           "happen.",
            .severity = Severity::info,
            .confidence = 0.5,
            .category = IssueCategory::semantics,
            .framework = Framework::uikit,
            .summary = "Button '" + call.title + "' without accessibility hint",
            .suggestion = "Add accessibilityHint to describe what happens when activated",
            .patch = name + ".accessibilityHint = \"Describe the result of this action\"",
            .references = {appleReference(
                "Apple - accessibilityHint",
                "/documentation/objectivec/nsobject/1615093-accessibilityhint")},
        },
        std::numeric_limits<size_t>::max()));
  }
}

}  // namespace kestrivane::rules
