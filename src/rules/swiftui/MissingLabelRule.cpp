#include "rules/swiftui/MissingLabelRule.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "rules/framework/FindingBuilder.h"
#include "rules/project/ProjectFacts.h"
#include "rules/swiftui/toolkit/ControlLabel.h"
#include "rules/toolkit/EnclosingScope.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// `Button(...)` or the qualified `SwiftUI.Button(...)`.
bool isButtonCall(SyntaxNode call) {
  const SyntaxNode callee = call.calledExpression();
  if (callee.is(NodeKind::DeclRef)) return callee.baseName() == "Button";
  if (callee.is(NodeKind::MemberAccess)) return callee.memberName() == "Button";
  return false;
}

bool containsImage(SyntaxNode node) {
  return containsCallNamed(node, {"Image"});
}
bool containsText(SyntaxNode node) {
  return containsCallNamed(node, {"Text", "Label"});
}

// Whether the button's visible content is an image without text. Only the trailing closure
// and `label:` arguments are looked at; a title string decides at once.
bool hasNonTextContent(SyntaxNode call) {
  const SyntaxNode first = call.firstArgument();
  if (first && !first.hasLabel() && first.expression().is(NodeKind::StringLiteral)) {
    return false;
  }
  if (const SyntaxNode closure = call.trailingClosure(); closure && containsImage(closure)) {
    return !containsText(closure);
  }
  for (const SyntaxNode argument : call.arguments()) {
    if (argument.label() != "label") continue;
    const SyntaxNode value = argument.expression();
    if (value.is(NodeKind::ClosureExpr) && containsImage(value)) return !containsText(value);
    if (isCallNamed(value, "Label")) return false;
    if (isCallNamed(value, "Image")) return true;
  }
  return false;
}

// The plain reading: a `Button` whose trailing closure or `label:` argument shows an image and
// no text, with no accessibility label on it or around it.
bool isReportedPlainly(SyntaxNode call) {
  return isButtonCall(call) && hasNonTextContent(call) &&
         !hasAncestorModifier(call, "accessibilityLabel");
}

// Arguments of an app's own view that hand it a text to show.
bool isTextArgument(SyntaxNode argument) {
  static constexpr std::array<std::string_view, 7> kTextLabels = {
      "title", "text", "label", "subtitle", "message", "caption", "headline"};
  return std::ranges::find(kTextLabels, argument.label()) != kTextLabels.end();
}

// The control's label builds an app's own view (`PaymentsRow(image: icon, title: name)`) that
// is handed a text to show beside the image: the row names the control.
bool showsTextThroughOwnView(SyntaxNode control) {
  const SyntaxNode content = controlLabelOf(control).content;
  if (!content) return false;
  std::vector<SyntaxNode> nodes{content};
  for (const SyntaxNode node : content.descendants()) nodes.push_back(node);
  for (const SyntaxNode node : nodes) {
    if (!node.is(NodeKind::CallExpr) || !node.calledExpression().is(NodeKind::DeclRef)) continue;
    const std::string_view name = node.calledExpression().baseName();
    if (name.empty() || name.front() < 'A' || name.front() > 'Z' || name == "Image") continue;
    for (const SyntaxNode argument : node.arguments()) {
      if (isTextArgument(argument)) return true;
    }
  }
  return false;
}

// The control is the view of a type that every place making it labels
// (`PencilEditButton(action: edit).accessibilityLabel("Edit note")`): the label reaches it.
// The type the control is declared in (empty outside any).
std::string enclosingTypeName(SyntaxNode control) {
  const SyntaxNode type = enclosingTypeDeclaration(control);
  return type ? std::string(type.name()) : std::string();
}

// The name of the control as written (`Button`, `NavigationLink`, `Link`).
std::string_view controlName(SyntaxNode call) {
  const SyntaxNode callee = call.calledExpression();
  return callee.is(NodeKind::MemberAccess) ? callee.memberName() : callee.baseName();
}

}  // namespace

const RuleInfo& MissingLabelRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.MISSING_LABEL",
      .name = "Missing Accessibility Label on Button",
      .description =
          "Button with non-text content requires an accessibility label for VoiceOver users",
      .severity = Severity::major,
      .category = IssueCategory::semantics,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::nameRoleValue(), &WCAGReferences::nonTextContent()},
  };
  return info;
}

void MissingLabelRule::visit(SyntaxNode node) {
  const uint32_t key = node.fullStart();
  if (processedPositions_.contains(key)) return;
  // Precise mode reads the label where the control keeps it (also a `label:` closure after
  // the action), lets a labelled image name the control, and judges links as buttons.
  const bool reported = context().precise()
                            ? isUnnamedImageOnlyControl(node) && !showsTextThroughOwnView(node)
                            : isReportedPlainly(node);
  if (!reported) return;
  processedPositions_.insert(key);
  const std::string control(controlName(node));
  Finding finding = makeNodeFinding(
      staticInfo(), context(), node,
      FindingText{
          .title = "Button missing accessibility label",
          .description = "This " + control +
                         " contains non-text content (like an Image) but does not have an "
                         "accessibility label. VoiceOver users will not know what this " +
                         (control == "Button" ? "button" : "link") + " does.",
          .severity = Severity::major,
          .confidence = 0.9,
          .category = IssueCategory::semantics,
          .framework = Framework::swiftui,
          .summary = "Button with non-text content lacks accessibility label",
          .suggestion = "Add .accessibilityLabel(\"Description of button action\") modifier",
          .patch = ".accessibilityLabel(\"TODO: Add description\")",
          .references = {appleReference(
              "Apple Developer - Accessibility Labels",
              "/documentation/swiftui/view/accessibilitylabel(_:)-1d7jv")},
      });
  if (!context().precise()) {
    report(std::move(finding));
    return;
  }
  // A view type every maker of which labels it names its controls.
  reportIf(std::move(finding), [type = enclosingTypeName(node)](const ProjectFacts& facts) {
    return type.empty() || !facts.isAlwaysLabelled(type);
  });
}

}  // namespace kestrivane::rules
