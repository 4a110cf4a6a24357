#include "rules/uikit/UIKitLabelInNameRule.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <vector>

#include "rules/framework/FindingBuilder.h"
#include "rules/toolkit/EnclosingScope.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/words/TextWords.h"

namespace kestrivane::rules {

const RuleInfo& UIKitLabelInNameRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.UIKIT.LABEL_IN_NAME",
      .name = "UIKit Label Not in Accessible Name",
      .description = "Accessible name should include the visible text for voice control users",
      .severity = Severity::minor,
      .category = IssueCategory::semantics,
      .framework = Framework::uikit,
      .wcagReferences = {&WCAGReferences::labelInName()},
  };
  return info;
}

void UIKitLabelInNameRule::visit(SyntaxNode node) {
  if (node.is(NodeKind::CallExpr)) {
    // `name.setTitle("Text", for: ...)`: the argument label and the receiver's type are not
    // checked.
    if (!isModifierCall(node, "setTitle")) return;
    SyntaxNode base = node.calledExpression().base();
    if (!base) return;
    std::optional<std::string_view> name = extractVariableName(base);
    SyntaxNode argument = node.firstArgument();
    if (!name || !argument) return;
    if (auto title = extractStringLiteral(argument.expression())) {
      visibleTexts_.insert_or_assign(variableKey(node, *name), std::move(*title));
    }
    return;
  }
  if (!node.is(NodeKind::SequenceExpr)) return;
  std::optional<Assignment> assignment = simpleAssignment(node);
  if (!assignment || !assignment->target.is(NodeKind::MemberAccess)) return;
  SyntaxNode base = assignment->target.base();
  if (!base) return;
  std::optional<std::string_view> name = extractVariableName(base);
  if (!name) return;
  const std::string_view member = assignment->target.memberName();
  if (member == "accessibilityLabel") {
    if (auto label = extractStringLiteral(assignment->value)) {
      const syntax::SourcePosition start = node.tree().position(node.start());
      accessibilityLabels_.insert_or_assign(
          variableKey(node, *name), LabelAssignment{std::move(*label), start.line, start.column});
    }
  } else if (member == "text" || member == "title") {
    if (auto text = extractStringLiteral(assignment->value)) {
      visibleTexts_.insert_or_assign(variableKey(node, *name), std::move(*text));
    }
  }
}

UIKitLabelInNameRule::VariableKey UIKitLabelInNameRule::variableKey(SyntaxNode node,
                                                                    std::string_view name) const {
  const uint32_t scope = context().precise() ? enclosingCodeScope(node).index() : 0;
  return {scope, std::string(name)};
}

bool UIKitLabelInNameRule::skipsVisibleText(const std::string& visibleText) const {
  return context().precise() && !hasLetterOrDigit(visibleText);
}

void UIKitLabelInNameRule::visitPost(SyntaxNode node) {
  if (node.is(NodeKind::SourceFile)) reportAll();
}

void UIKitLabelInNameRule::reportAll() {
  // Report in the order of the label assignments, then by name, so runs are reproducible.
  using Entry = std::pair<const VariableKey, LabelAssignment>;
  std::vector<const Entry*> entries;
  for (const Entry& entry : accessibilityLabels_) entries.push_back(&entry);
  std::stable_sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) {
    return std::tie(a->second.line, a->second.column) < std::tie(b->second.line, b->second.column);
  });

  for (const Entry* entry : entries) {
    const std::string& name = entry->first.second;
    const LabelAssignment& assignment = entry->second;
    auto visible = visibleTexts_.find(entry->first);
    if (visible == visibleTexts_.end() || visible->second.empty()) continue;
    const std::string& text = visible->second;
    if (skipsVisibleText(text)) continue;
    if (lowercased(assignment.label).find(lowercased(text)) != std::string::npos) continue;

    Location location =
        fixedWidthLocation(context().filePath(), assignment.line, assignment.column);
    report(makeFindingAt(
        staticInfo(), std::move(location),
        name + ".accessibilityLabel = \"" + assignment.label + "\"",
        FindingText{
            .title = "Accessible name doesn't include visible text",
            .description = "'" + name + "' has visible text '" + text +
                           "' but accessibilityLabel '" + assignment.label +
                           "' doesn't contain it. Voice Control users may not be able to "
                           "activate this element.",
            .severity = Severity::minor,
            .confidence = 0.7,
            .category = IssueCategory::semantics,
            .framework = Framework::uikit,
            .summary = "Visible text '" + text + "' not in accessibility label",
            .suggestion = "Include the visible text '" + text + "' in the accessibility label",
            .patch = name + ".accessibilityLabel = \"" + text + "\"",
            .references = {w3cReference("WCAG 2.5.3 - Label in Name",
                                        "/WAI/WCAG21/Understanding/label-in-name.html")},
        },
        std::numeric_limits<size_t>::max()));
  }
}

}  // namespace kestrivane::rules
