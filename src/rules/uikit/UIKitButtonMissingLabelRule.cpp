#include "rules/uikit/UIKitButtonMissingLabelRule.h"

#include <vector>

#include "rules/framework/FindingBuilder.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

const RuleInfo& UIKitButtonMissingLabelRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.UIKIT.BUTTON_MISSING_LABEL",
      .name = "UIButton Missing Accessibility Label",
      .description = "UIButton with empty or no title requires an accessibility label",
      .severity = Severity::major,
      .category = IssueCategory::semantics,
      .framework = Framework::uikit,
      .wcagReferences = {&WCAGReferences::nameRoleValue(), &WCAGReferences::nonTextContent()},
  };
  return info;
}

void UIKitButtonMissingLabelRule::visit(SyntaxNode node) {
  switch (node.kind()) {
    case NodeKind::VariableDecl:
      visitVariableDecl(node);
      break;
    case NodeKind::CallExpr:
      visitCall(node);
      break;
    case NodeKind::SequenceExpr:
      visitSequence(node);
      break;
    default:
      break;
  }
}

void UIKitButtonMissingLabelRule::visitVariableDecl(SyntaxNode decl) {
  for (const std::string_view name : variablesOfType(decl, "UIButton")) {
    std::string key(name);
    buttonVariables_.insert(key);
    // A declaration is quoted by a fixed text rather than its source.
    RecordedPlace place = placeOf(decl);
    place.snippet = "UIButton declaration";
    buttonDeclarationLocations_[std::move(key)] = std::move(place);
  }
}

void UIKitButtonMissingLabelRule::visitCall(SyntaxNode call) {
  const SyntaxNode callee = call.calledExpression();
  if (!callee.is(NodeKind::MemberAccess) || callee.memberName() != "setTitle") return;
  const SyntaxNode base = callee.base();
  if (!base) return;
  const auto name = extractVariableName(base);
  if (!name) return;
  std::string key(*name);
  if (!buttonVariables_.contains(key)) return;
  const SyntaxNode title = call.firstArgument();
  if (!title) return;
  if (!isEmptyOrNil(title.expression())) {
    buttonsWithTitle_.insert(std::move(key));
    return;
  }
  buttonsWithEmptyTitle_.insert(key);
  emptyTitleLocations_[std::move(key)] = placeWithTextOf(call);
}

void UIKitButtonMissingLabelRule::visitSequence(SyntaxNode sequence) {
  const auto assignment = simpleAssignment(sequence);
  if (!assignment || !assignment->target.is(NodeKind::MemberAccess)) return;
  const SyntaxNode target = assignment->target;
  const SyntaxNode base = target.base();
  if (!base) return;
  const std::string_view member = target.memberName();
  if (member == "accessibilityLabel") {
    const auto name = extractVariableName(base);
    if (name && !isEmptyOrNil(assignment->value)) {
      buttonsWithAccessibilityLabel_.emplace(*name);
    }
  } else if (member == "titleLabel" || member == "currentTitle") {
    const auto name = extractVariableName(base);
    if (name && buttonVariables_.contains(std::string(*name)) && isEmptyOrNil(assignment->value)) {
      buttonsWithEmptyTitle_.emplace(*name);
    }
  }
}

void UIKitButtonMissingLabelRule::visitPost(SyntaxNode node) {
  if (!node.is(NodeKind::SourceFile)) return;
  std::vector<NamedPlace> places;
  for (const std::string& name : buttonsWithEmptyTitle_) {
    if (buttonsWithAccessibilityLabel_.contains(name)) continue;
    // Precise mode: a title the file clears and sets again (`setTitle(nil, ...)` when the button
    // is reset or hidden, `setTitle(name, ...)` when it is shown) is the button's name.
    if (context().precise() && buttonsWithTitle_.contains(name)) continue;
    const RecordedPlace* place = nullptr;
    if (auto it = emptyTitleLocations_.find(name); it != emptyTitleLocations_.end()) {
      place = &it->second;
    } else if (auto decl = buttonDeclarationLocations_.find(name);
               decl != buttonDeclarationLocations_.end()) {
      place = &decl->second;
    }
    if (place) places.push_back({name, place});
  }
  sortByPlace(places);
  for (const NamedPlace& entry : places) emitFinding(std::string(entry.name), *entry.place);
}

void UIKitButtonMissingLabelRule::emitFinding(const std::string& buttonName,
                                              const RecordedPlace& place) {
  report(makeFindingAt(
      staticInfo(), fixedWidthLocation(context().filePath(), place.line, place.column),
      place.snippet,
      FindingText{
          .title = "UIButton missing accessibility label",
          .description = "UIButton '" + buttonName +
                         "' has an empty or nil title but no accessibilityLabel is set. "
                         "VoiceOver users won't know what this button does.",
          .severity = Severity::major,
          .confidence = 0.85,
          .category = IssueCategory::semantics,
          .framework = Framework::uikit,
          .summary = "UIButton with empty title and no accessibilityLabel",
          .suggestion = "Set accessibilityLabel on the button: " + buttonName +
                        ".accessibilityLabel = \"Description\"",
          .patch = buttonName + ".accessibilityLabel = \"TODO: Add description\"",
          .references = {appleReference(
              "Apple Developer - accessibilityLabel",
              "/documentation/uikit/uiaccessibilityelement/1619577-accessibilitylabel")},
      }));
}

}  // namespace kestrivane::rules
