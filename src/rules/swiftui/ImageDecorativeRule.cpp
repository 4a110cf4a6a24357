#include "rules/swiftui/ImageDecorativeRule.h"

#include <algorithm>
#include <string_view>

#include "rules/framework/FindingBuilder.h"
#include "rules/swiftui/toolkit/AccessibilityModifier.h"
#include "rules/swiftui/toolkit/CallerSuppliedImage.h"
#include "rules/swiftui/toolkit/ControlLabel.h"
#include "rules/swiftui/toolkit/ImageEvidence.h"
#include "rules/swiftui/toolkit/ModifierChain.h"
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

// An image kept in a static property or a property of an enum (a catalogue of the app's
// images), or stored into a property of `self` (a view model's image): it is shown, and
// judged, where the property is used.
bool isStoredImageValue(SyntaxNode image) {
  const SyntaxNode value = withOwnModifiers(image);
  const SyntaxNode initializer = value.parent();
  if (initializer.is(NodeKind::ExprList)) {
    const auto assigned = simpleAssignment(initializer.parent());
    if (!assigned || assigned->value != value || !assigned->target.is(NodeKind::MemberAccess)) {
      return false;
    }
    const SyntaxNode base = assigned->target.base();
    return base.is(NodeKind::DeclRef) && base.baseName() == "self";
  }
  if (!initializer.is(NodeKind::Initializer)) return false;
  const SyntaxNode declaration = initializer.parent().parent();
  if (!declaration.is(NodeKind::VariableDecl)) return false;
  if (declaration.hasModifier("static")) return true;
  const SyntaxNode block = declaration.parent();
  return block.is(NodeKind::MemberBlock) && block.parent().is(NodeKind::EnumDecl);
}

// `Image`, or an optional one (`Image?`: an icon some states leave out).
bool isImageType(std::string_view type) {
  if (type.ends_with('?') || type.ends_with('!')) type.remove_suffix(1);
  return type == "Image";
}

// An image a property or function typed `Image` gives back (`var icon: Image { ... }`): a
// value, shown, and judged, where it is used.
bool isReturnedImageValue(SyntaxNode image) {
  for (SyntaxNode ancestor = image.parent(); ancestor; ancestor = ancestor.parent()) {
    if (ancestor.is(NodeKind::PatternBinding)) {
      const SyntaxNode annotation = ancestor.typeAnnotation();
      return annotation && isImageType(annotation.typeText());
    }
    if (ancestor.is(NodeKind::FunctionDecl)) {
      const std::string_view text = ancestor.trimmedText();
      const std::string_view signature = text.substr(0, text.find('{'));
      const size_t arrow = signature.rfind("->");
      if (arrow == std::string_view::npos) return false;
      std::string_view type = signature.substr(arrow + 2);
      while (!type.empty() && (type.front() == ' ' || type.front() == '\t')) type.remove_prefix(1);
      while (!type.empty() && (type.back() == ' ' || type.back() == '\t' || type.back() == '\n')) {
        type.remove_suffix(1);
      }
      return isImageType(type);
    }
    if (ancestor.is(NodeKind::ClosureExpr)) return false;
  }
  return false;
}

// The image a loading view shows until its content arrives (`AsyncImage(url:) { ... }
// placeholder: { Image(...) }`, `KFImage(url).placeholder { Image(...) }`): replaced by the
// picture, and judged with it.
bool isLoadingPlaceholder(SyntaxNode image) {
  // `.redacted(reason: .placeholder)`: drawn as a stand-in on purpose.
  const SyntaxNode redacted = findAncestorModifier(image, "redacted");
  if (redacted && redacted.trimmedText().find(".placeholder") != std::string_view::npos) {
    return true;
  }
  for (SyntaxNode ancestor = image.parent(); ancestor; ancestor = ancestor.parent()) {
    if (ancestor.is(NodeKind::ClosureExpr) || !ancestor.is(NodeKind::CallExpr)) continue;
    if (calleeMemberName(ancestor) == "placeholder") return true;
    for (const SyntaxNode closure : ancestor.additionalTrailingClosures()) {
      if (closure.label() == "placeholder" && closure.expression().isAncestorOf(image)) return true;
    }
    const SyntaxNode argument = argumentLabeled(ancestor, "placeholder");
    if (argument && argument.isAncestorOf(image)) return true;
  }
  return false;
}

// `Image(uiImage: .init())`, `Image(uiImage: UIImage())`: an empty picture shows nothing.
bool isEmptyImage(SyntaxNode image) {
  const SyntaxNode argument = image.firstArgument();
  if (!argument || (argument.label() != "uiImage" && argument.label() != "nsImage")) return false;
  const std::string_view value = argument.expression().trimmedText();
  return value == ".init()" || value == "UIImage()" || value == "NSImage()";
}

// An element around the image that ignores its children, or combines them and carries its own
// label, value or traits: the element speaks for the image.
bool isSpokenForByEnclosingElement(SyntaxNode image) {
  for (SyntaxNode ancestor = image.parent(); ancestor; ancestor = ancestor.parent()) {
    if (calleeMemberName(ancestor) != "accessibilityElement") continue;
    const SyntaxNode children = argumentLabeled(ancestor, "children");
    const std::string_view how = children ? children.expression().trimmedText() : "";
    if (how == ".ignore") return true;
    const std::string_view element = outermostChainCall(ancestor).trimmedText();
    if (how == ".combine" && (element.find("accessibilityLabel") != std::string_view::npos ||
                              element.find("accessibilityValue") != std::string_view::npos ||
                              element.find("accessibilityAddTraits") != std::string_view::npos)) {
      return true;
    }
  }
  return false;
}

// `Text(Image(systemName: "star"))`: a glyph inside a text, read as part of it.
bool isGlyphOfText(SyntaxNode image) {
  const SyntaxNode argument = image.parent();
  if (!argument.is(NodeKind::Argument) || argument.hasLabel()) return false;
  const SyntaxNode call = argument.parent().parent();
  return call.is(NodeKind::CallExpr) && isCallNamed(call, "Text");
}

// Precise mode: an image labelled or hidden (also in the older `.accessibility(...)` form),
// the icon of a `Label`, one that is not on screen, a glyph inside a text, or one an element
// around it speaks for.
bool isNamedOrNotShown(SyntaxNode image) {
  return hasAncestorMatching(image, isAccessibilityLabelModifier) ||
         hasAncestorMatching(image, isAccessibilityHiddenModifier) || isInLabelIcon(image) ||
         isSharePreviewImage(image) || isGlyphOfText(image) || isLoadingPlaceholder(image) ||
         isEmptyImage(image) || isSpokenForByEnclosingElement(image);
}

// Precise mode: an image value, judged where it is shown: the code creating the view decides
// its meaning, or it is kept in a catalogue of images, or given back as an `Image`.
bool isImageValue(SyntaxNode image) {
  return isCallerSuppliedImage(image) || isStoredImageValue(image) || isReturnedImageValue(image);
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
  bool tellsState = false;
  if (context().precise()) {
    if (!swiftUIFile_) swiftUIFile_ = mayShowSwiftUIImages(node.tree().root());
    if (!*swiftUIFile_ || isNamedOrNotShown(node)) return;
    // Only on evidence that the image hides something: all a control shows, or a state that
    // only the symbol tells. Most other unlabelled images in real apps sit beside text that
    // names them, or decorate.
    tellsState = isStateOnlySymbol(node) && !isImageValue(node);
    if (!tellsState && (!isOnlyContentOfUnnamedControl(node) || isShownWithText(node))) return;
  }
  processedPositions_.insert(key);
  // A button's text names it; a state only the symbol shows still goes unsaid.
  const SyntaxNode button = tellsState ? SyntaxNode{} : enclosingButton(node);
  if (button && buttonContainsText(button)) return;
  report(makeNodeFinding(staticInfo(), context(), node, button ? inButtonText() : plainText(),
                         kSnippetCap));
}

}  // namespace kestrivane::rules
