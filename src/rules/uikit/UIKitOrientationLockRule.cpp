#include "rules/uikit/UIKitOrientationLockRule.h"

#include <string>

#include "rules/FindingBuilder.h"
#include "rules/RuleSupport.h"

namespace kestrivane::rules {

namespace {

constexpr std::string_view kSupported = "supportedInterfaceOrientations";
constexpr std::string_view kPreferred = "preferredInterfaceOrientationForPresentation";

// Mentions a portrait or landscape mask and nothing starting with ".all"
// (`.allButUpsideDown` included).
bool restrictsOrientation(std::string_view text) {
  bool mentionsOrientation = text.find(".portrait") != std::string_view::npos ||
                             text.find(".landscape") != std::string_view::npos;
  return mentionsOrientation && text.find(".all") == std::string_view::npos;
}

}  // namespace

const RuleInfo& UIKitOrientationLockRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.UIKIT.ORIENTATION_LOCK",
      .name = "UIKit Orientation Lock Detected",
      .description = "Content should be accessible in both portrait and landscape orientations",
      .severity = Severity::minor,
      .category = IssueCategory::semantics,
      .framework = Framework::uikit,
      .wcagReferences = {&WCAGReferences::orientation()},
  };
  return info;
}

void UIKitOrientationLockRule::visit(SyntaxNode node) {
  if (node.is(NodeKind::FunctionDecl)) {
    checkOrientationFunction(node);
    return;
  }
  for (SyntaxNode binding : node.bindings()) {
    checkOrientationProperty(node, binding);
  }
}

void UIKitOrientationLockRule::checkOrientationFunction(SyntaxNode declaration) {
  std::string_view name = declaration.name();
  if (name == kSupported) {
    SyntaxNode body = declaration.body();
    if (!body || !restrictsOrientation(body.text())) return;
  } else if (name != kPreferred) {
    return;
  }
  if (!processedPositions_.insert(declaration.fullStart()).second) return;
  emitFinding(declaration, name);
}

void UIKitOrientationLockRule::checkOrientationProperty(SyntaxNode declaration,
                                                        SyntaxNode binding) {
  SyntaxNode pattern = binding.pattern();
  if (!pattern.is(NodeKind::IdentifierPattern) || pattern.name() != kSupported) return;
  // A stored property (initializer, no accessor block) is not examined.
  SyntaxNode accessors = binding.accessorBlock();
  if (!accessors || !restrictsOrientation(accessors.text())) return;
  if (!processedPositions_.insert(declaration.fullStart()).second) return;
  emitFinding(declaration, kSupported);
}

void UIKitOrientationLockRule::emitFinding(SyntaxNode node, std::string_view restriction) {
  std::string name(restriction);
  report(makeNodeFinding(
      staticInfo(), context(), node,
      FindingText{
          .title = "Orientation restriction detected",
          .description = "'" + name +
                         "' restricts orientation. Some users with mounted devices or motor "
                         "impairments may need to use the app in a specific orientation.",
          .severity = Severity::minor,
          .confidence = 0.7,
          .category = IssueCategory::semantics,
          .framework = Framework::uikit,
          .summary = "Orientation restriction in " + name,
          .suggestion = "Return .allButUpsideDown or .all to support both orientations",
          .patch = "return .allButUpsideDown",
          .references = {w3cReference("WCAG 1.3.4 - Orientation",
                                      "/WAI/WCAG21/Understanding/orientation.html")},
      },
      kSnippetCap));
}

}  // namespace kestrivane::rules
