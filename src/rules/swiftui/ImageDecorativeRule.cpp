#include "rules/swiftui/ImageDecorativeRule.h"

#include <algorithm>

#include "rules/framework/FindingBuilder.h"
#include "rules/swiftui/toolkit/AccessibilityModifier.h"
#include "rules/swiftui/toolkit/CallerSuppliedImage.h"
#include "rules/swiftui/toolkit/ControlLabel.h"
#include "rules/swiftui/toolkit/ShownWithText.h"
#include "rules/toolkit/ImportedModules.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

bool isMarkedDecorative(SyntaxNode image) {
  if (hasAncestorModifier(image, "accessibilityHidden")) return true;
  for (const SyntaxNode argument : image.arguments()) {
    if (argument.label() == "decorative") return true;
  }
  return false;
}

// The nearest enclosing `Button(...)` call, or null.
SyntaxNode enclosingButton(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (isCallNamed(ancestor, "Button")) return ancestor;
  }
  return {};
}

// A button titled by a string, or showing Text/Label anywhere in its arguments or closures.
bool buttonContainsText(SyntaxNode button) {
  const SyntaxNode first = button.firstArgument();
  if (first && first.expression().is(NodeKind::StringLiteral)) return true;
  return containsCallNamed(button, {"Text", "Label"});
}

// The image a share sheet previews (`SharePreview(title, image: Image(...))`): not on screen.
bool isSharePreviewImage(SyntaxNode image) {
  for (SyntaxNode ancestor = image.parent(); ancestor; ancestor = ancestor.parent()) {
    if (isCallNamed(ancestor, "SharePreview")) return true;
  }
  return false;
}

// Precise mode: an image labelled or hidden in the older `.accessibility(...)` form, one that a
// text beside it names, one that belongs to a control judged as a whole (a button or link
// that shows only images is reported once, by the missing-label rule), one that is not on
// screen, or one whose meaning the code creating the view decides.
bool isAccountedFor(SyntaxNode image) {
  return hasAncestorMatching(image, isAccessibilityLabelModifier) ||
         hasAncestorMatching(image, isAccessibilityHiddenModifier) || isInLabelIcon(image) ||
         enclosingButtonOrLinkLabelling(image) || isSharePreviewImage(image) ||
         isShownWithText(image) || isCallerSuppliedImage(image);
}

// A file that imports modules but not SwiftUI, and declares no view, cannot show a SwiftUI
// `Image`: an `Image(...)` there is some other type of that name (a module's own image class).
bool mayShowSwiftUIImages(SyntaxNode root) {
  const std::vector<std::string_view> modules = importedModules(root);
  if (modules.empty() || std::ranges::find(modules, "SwiftUI") != modules.end()) return true;
  for (const SyntaxNode node : root.descendants()) {
    const std::string_view text = node.trimmedText();
    if (node.is(NodeKind::InheritedType) && text == "View") return true;
    if (node.is(NodeKind::Other) && text == "some View") return true;
  }
  return false;
}

Reference hiddenReference() {
  return appleReference("Apple Developer - Accessibility Hidden",
                        "/documentation/swiftui/view/accessibilityhidden(_:)");
}

FindingText inButtonText() {
  return FindingText{
      .title = "Image in Button missing accessibility label",
      .description =
          "This Image is inside a Button and needs an accessibility label to "
          "describe the button's action.",
      .severity = Severity::major,
      .confidence = 0.95,
      .category = IssueCategory::semantics,
      .framework = Framework::swiftui,
      .summary = "Image inside Button without accessibility label",
      .suggestion = "Add .accessibilityLabel(\"Description\") to describe the button action",
      .patch = ".accessibilityLabel(\"TODO: Add description\")",
      .references = {hiddenReference()},
  };
}

FindingText plainText() {
  return FindingText{
      .title = "Image missing accessibility configuration",
      .description =
          "This Image should either have an accessibility label describing its "
          "content, or be marked as decorative using .accessibilityHidden(true).",
      .severity = Severity::minor,
      .confidence = 0.8,
      .category = IssueCategory::semantics,
      .framework = Framework::swiftui,
      .summary = "Image without accessibility label or decorative marker",
      .suggestion =
          "Add .accessibilityLabel(\"Description\") or .accessibilityHidden(true) "
          "for decorative images",
      .patch = ".accessibilityHidden(true)",
      .references = {hiddenReference()},
  };
}

}  // namespace

const RuleInfo& ImageDecorativeRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.IMAGE_DECORATIVE",
      .name = "Image Missing Accessibility Configuration",
      .description = "Image should have an accessibility label or be marked as decorative",
      .severity = Severity::minor,
      .category = IssueCategory::semantics,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::nonTextContent()},
  };
  return info;
}

void ImageDecorativeRule::visit(SyntaxNode node) {
  const uint32_t key = node.fullStart();
  if (processedPositions_.contains(key)) return;
  if (!isCallNamed(node, "Image")) return;
  if (hasAncestorModifier(node, "accessibilityLabel") || isMarkedDecorative(node) ||
      hasAncestorModifier(node, "tabItem")) {
    return;
  }
  if (context().precise()) {
    if (!swiftUIFile_) swiftUIFile_ = mayShowSwiftUIImages(node.tree().root());
    if (!*swiftUIFile_ || isAccountedFor(node)) return;
  }
  processedPositions_.insert(key);
  const SyntaxNode button = enclosingButton(node);
  if (button && buttonContainsText(button)) return;
  report(makeNodeFinding(staticInfo(), context(), node, button ? inButtonText() : plainText(),
                         kSnippetCap));
}

}  // namespace kestrivane::rules
