#include "rules/uikit/UIKitOrientationLockRule.h"

#include <string>
#include <vector>

#include "rules/framework/FindingBuilder.h"
#include "rules/toolkit/RuleSupport.h"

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

bool isReturnStatement(SyntaxNode node) {
  std::string_view text = node.trimmedText();
  return node.is(NodeKind::Statement) && text.starts_with("return") &&
         (text.size() == 6 || text[6] == ' ' || text[6] == '\t' || text[6] == '\n');
}

// The values a getter or function body returns: its `return` statements outside nested
// closures and functions, or the single expression of a body without one.
std::vector<SyntaxNode> returnedValues(SyntaxNode body) {
  std::vector<SyntaxNode> values;
  SyntaxNode firstList;
  for (SyntaxNode node : body.descendants()) {
    if (!firstList && node.is(NodeKind::CodeBlockItemList)) firstList = node;
    if (!isReturnStatement(node)) continue;
    bool nested = false;
    for (SyntaxNode up = node.parent(); up && up != body; up = up.parent()) {
      nested = nested || up.is(NodeKind::ClosureExpr) || up.is(NodeKind::FunctionDecl);
    }
    if (nested) continue;
    for (SyntaxNode child : node.children()) {
      if (child.isExpression()) values.push_back(child);
    }
  }
  if (values.empty() && firstList && firstList.childCount() == 1 &&
      firstList.firstChild().isExpression()) {
    values.push_back(firstList.firstChild());
  }
  return values;
}

// Precise mode: some returned value is a restricting mask written out, or a local name that
// may hold one; a value computed at run time (from Info.plist, a property, a call) is the
// app's configuration, not a lock written here.
bool returnsRestrictingMask(SyntaxNode body) {
  std::vector<SyntaxNode> values = returnedValues(body);
  if (values.empty()) return true;
  for (SyntaxNode value : values) {
    if (restrictsOrientation(value.text())) return true;
    std::string_view name = value.is(NodeKind::DeclRef) ? value.baseName() : std::string_view{};
    if (!name.empty() && name.front() >= 'a' && name.front() <= 'z') return true;
  }
  return false;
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
    if (context().precise() && !returnsRestrictingMask(body)) return;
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
  if (context().precise() && !returnsRestrictingMask(accessors)) return;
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
