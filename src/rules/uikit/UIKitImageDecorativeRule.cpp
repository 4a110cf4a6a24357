#include "rules/uikit/UIKitImageDecorativeRule.h"

#include <vector>

#include "rules/FindingBuilder.h"
#include "rules/RuleSupport.h"

namespace kestrivane::rules {

const RuleInfo& UIKitImageDecorativeRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.UIKIT.IMAGE_DECORATIVE",
      .name = "UIImageView Missing Accessibility Configuration",
      .description =
          "UIImageView should have an accessibility label or be marked as not an "
          "accessibility element",
      .severity = Severity::major,
      .category = IssueCategory::semantics,
      .framework = Framework::uikit,
      .wcagReferences = {&WCAGReferences::nonTextContent()},
  };
  return info;
}

void UIKitImageDecorativeRule::visit(SyntaxNode node) {
  if (node.is(NodeKind::VariableDecl)) {
    for (const std::string_view name : variablesOfType(node, "UIImageView")) {
      std::string key(name);
      imageViews_.insert(key);
      imageViewDeclarations_[std::move(key)] = placeOf(node);
    }
  } else if (node.is(NodeKind::SequenceExpr)) {
    visitSequence(node);
  }
}

void UIKitImageDecorativeRule::visitSequence(SyntaxNode sequence) {
  const auto assignment = simpleAssignment(sequence);
  if (!assignment || !assignment->target.is(NodeKind::MemberAccess)) return;
  const SyntaxNode target = assignment->target;
  if (!target.base()) return;  // `.member = value` names no variable
  const auto name = extractVariableName(target.base());
  if (!name) return;
  const std::string_view member = target.memberName();
  if (member == "accessibilityLabel") {
    if (!isEmptyOrNil(assignment->value)) hasAccessibilityLabel_.emplace(*name);
  } else if (member == "isAccessibilityElement") {
    const SyntaxNode value = assignment->value;
    if (value.is(NodeKind::BooleanLiteral) && value.trimmedText() == "false") {
      notAccessibilityElement_.emplace(*name);
    }
  }
}

void UIKitImageDecorativeRule::visitPost(SyntaxNode node) {
  if (!node.is(NodeKind::SourceFile)) return;
  std::vector<NamedPlace> places;
  for (const std::string& name : imageViews_) {
    if (hasAccessibilityLabel_.contains(name) || notAccessibilityElement_.contains(name)) {
      continue;
    }
    if (auto it = imageViewDeclarations_.find(name); it != imageViewDeclarations_.end()) {
      places.push_back({name, &it->second});
    }
  }
  sortByPlace(places);
  for (const NamedPlace& entry : places) emitFinding(std::string(entry.name), *entry.place);
}

void UIKitImageDecorativeRule::emitFinding(const std::string& imageName,
                                           const RecordedPlace& place) {
  report(makeFindingAt(
      staticInfo(), fixedWidthLocation(context().filePath(), place.line, place.column),
      "UIImageView declaration",
      FindingText{
          .title = "UIImageView missing accessibility configuration",
          .description = "UIImageView '" + imageName +
                         "' has no accessibilityLabel and is not marked as non-accessible. "
                         "VoiceOver may announce unhelpful information or skip important "
                         "content.",
          .severity = Severity::major,
          .confidence = 0.75,
          .category = IssueCategory::semantics,
          .framework = Framework::uikit,
          .summary = "UIImageView without accessibility label or decorative marker",
          .suggestion = "Set accessibilityLabel for informative images or "
                        "isAccessibilityElement = false for decorative images",
          .patch = imageName + ".isAccessibilityElement = false // or set accessibilityLabel",
          .references = {appleReference(
              "Apple Developer - isAccessibilityElement",
              "/documentation/objectivec/nsobject/1615141-isaccessibilityelement")},
      }));
}

}  // namespace kestrivane::rules
