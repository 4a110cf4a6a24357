#include "rules/swiftui/SwiftUILabelInNameRule.h"

#include <string>
#include <vector>

#include "rules/framework/FindingBuilder.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/words/LocalizationKey.h"
#include "rules/words/TextWords.h"

namespace kestrivane::rules {

namespace {

// The literal titles of `Text("...")` and `Button("...")` calls reachable from `expression`
// through expression children only (callee, member base, trailing closure node), in source
// order. Closure bodies and argument lists are not entered, so a Text inside a Button's
// closure is not seen.
std::vector<std::string> visibleTexts(SyntaxNode expression) {
  std::vector<std::string> texts;
  std::vector<SyntaxNode> pending{expression};
  while (!pending.empty()) {
    SyntaxNode node = pending.back();
    pending.pop_back();
    if (isCallNamedAny(node, {"Text", "Button"})) {
      if (SyntaxNode argument = node.firstArgument()) {
        if (auto text = extractStringLiteral(argument.expression())) {
          texts.push_back(std::move(*text));
        }
      }
    }
    // Pushed in reverse so that the children are taken in source order.
    std::vector<SyntaxNode> children;
    for (SyntaxNode child : node.children()) {
      if (child.isExpression()) children.push_back(child);
    }
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return texts;
}

}  // namespace

const RuleInfo& SwiftUILabelInNameRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.LABEL_IN_NAME",
      .name = "Label Not in Accessible Name",
      .description = "Accessible name should include the visible text for voice control users",
      .severity = Severity::minor,
      .category = IssueCategory::semantics,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::labelInName()},
  };
  return info;
}

void SwiftUILabelInNameRule::visit(SyntaxNode node) {
  const uint32_t key = node.fullStart();
  if (processedPositions_.contains(key)) return;
  if (!isModifierCall(node, "accessibilityLabel")) return;
  SyntaxNode argument = node.firstArgument();
  if (!argument) return;
  std::optional<std::string> label = extractStringLiteral(argument.expression());
  if (!label) return;
  // Only a modifier written on a view is examined; a bare `.accessibilityLabel(...)` is not.
  SyntaxNode base = node.calledExpression().base();
  if (!base) return;

  // Precise mode: a literal is looked up as a localized string key, and a key's words are not
  // the text anyone sees or speaks.
  if (context().precise() && looksLikeLocalizationKey(*label)) return;

  const std::string lowerLabel = lowercased(*label);
  for (const std::string& visible : visibleTexts(base)) {
    if (visible.empty()) continue;
    // Precise mode: text with no letter or digit (an arrow, an emoji) is not spoken to
    // activate a control, and a localization key is not the text on screen.
    if (context().precise() && (!hasLetterOrDigit(visible) || looksLikeLocalizationKey(visible))) {
      continue;
    }
    if (lowerLabel.find(lowercased(visible)) != std::string::npos) continue;
    processedPositions_.insert(key);
    report(makeNodeFinding(
        staticInfo(), context(), node,
        FindingText{
            .title = "Accessible name doesn't include visible text",
            .description = "The accessibilityLabel '" + *label +
                           "' doesn't contain the visible text '" + visible +
                           "'. Voice Control users may not be able to activate this element.",
            .severity = Severity::minor,
            .confidence = 0.7,
            .category = IssueCategory::semantics,
            .framework = Framework::swiftui,
            .summary = "Visible text '" + visible + "' not in accessibility label",
            .suggestion = "Include the visible text '" + visible + "' in the accessibility label",
            .patch = ".accessibilityLabel(\"" + visible + "\")",
            .references = {w3cReference("WCAG 2.5.3 - Label in Name",
                                        "/WAI/WCAG21/Understanding/label-in-name.html")},
        },
        kShortSnippetCap));
    return;
  }
}

}  // namespace kestrivane::rules
