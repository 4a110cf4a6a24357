#include "rules/uikit/HiddenButAccessibleRule.h"

#include <vector>

#include "rules/framework/FindingBuilder.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

bool isLiteralTrue(SyntaxNode value) {
  return value.is(NodeKind::BooleanLiteral) && value.trimmedText() == "true";
}

// `0`, `0.0` or `.zero`.
bool isZero(SyntaxNode value) {
  if (value.is(NodeKind::MemberAccess)) return !value.base() && value.memberName() == "zero";
  if (!value.is(NodeKind::IntegerLiteral) && !value.is(NodeKind::FloatLiteral)) return false;
  return value.trimmedText().find_first_not_of("0._") == std::string_view::npos;
}

}  // namespace

const RuleInfo& HiddenButAccessibleRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.UIKIT.HIDDEN_BUT_ACCESSIBLE",
      .name = "Hidden View Still Accessible",
      .description = "View is hidden but still exposed to accessibility",
      .severity = Severity::major,
      .category = IssueCategory::focus,
      .framework = Framework::uikit,
      .wcagReferences = {&WCAGReferences::nameRoleValue(), &WCAGReferences::infoAndRelationships()},
  };
  return info;
}

void HiddenButAccessibleRule::visit(SyntaxNode node) {
  if (!node.is(NodeKind::SequenceExpr)) return;
  const auto assignment = simpleAssignment(node);
  if (!assignment || !assignment->target.is(NodeKind::MemberAccess)) return;
  const SyntaxNode target = assignment->target;
  if (!target.base()) return;  // `.member = value` names no variable
  const auto name = extractVariableName(target.base());
  if (!name) return;
  const std::string_view member = target.memberName();
  const bool literallyTrue = isLiteralTrue(assignment->value);
  if (member == "isHidden") {
    // Only hiding is recorded; `isHidden = false` leaves an earlier entry in place.
    if (literallyTrue) hiddenViews_[std::string(*name)] = placeWithTextOf(node);
  } else if (member == "isAccessibilityElement") {
    accessibilityElementViews_[std::string(*name)] = literallyTrue;
    if (!literallyTrue) everLeftOutViews_.emplace(*name);
  } else if (member == "accessibilityElementsHidden") {
    accessibilityElementsHiddenViews_[std::string(*name)] = literallyTrue;
    if (literallyTrue) everLeftOutViews_.emplace(*name);
  } else if (member == "alpha") {
    if (isZero(assignment->value)) transparentViews_[std::string(*name)] = placeWithTextOf(node);
  }
}

void HiddenButAccessibleRule::visitPost(SyntaxNode node) {
  if (!node.is(NodeKind::SourceFile)) return;
  // `isHidden = true` already takes a view out of VoiceOver's reach; a view faded out to
  // alpha 0 stays reachable. Precise mode judges the faded views instead of the hidden ones.
  const auto& judged = context().precise() ? transparentViews_ : hiddenViews_;
  std::vector<NamedPlace> places;
  places.reserve(judged.size());
  for (const auto& [name, place] : judged) places.push_back({name, &place});
  sortByPlace(places);
  for (const NamedPlace& entry : places) {
    const std::string name(entry.name);
    // A faded view that the code also hides or takes out of VoiceOver somewhere is managed.
    if (context().precise() && (hiddenViews_.contains(name) || everLeftOutViews_.contains(name))) {
      continue;
    }
    const auto element = accessibilityElementViews_.find(name);
    const bool isElement = element != accessibilityElementViews_.end() && element->second;
    const auto hidden = accessibilityElementsHiddenViews_.find(name);
    const bool exposed = hidden != accessibilityElementsHiddenViews_.end()
                             ? (!hidden->second || isElement)
                             : isElement;
    if (exposed) emitFinding(name, *entry.place, isElement);
  }
}

void HiddenButAccessibleRule::emitFinding(const std::string& viewName, const RecordedPlace& place,
                                          bool isExplicitlyAccessible) {
  const std::string description =
      isExplicitlyAccessible
          ? "View '" + viewName +
                "' is hidden but isAccessibilityElement is set to true. This creates "
                "confusing VoiceOver behavior."
          : "View '" + viewName +
                "' is hidden but accessibilityElementsHidden is false. Hidden views should "
                "also hide their accessibility elements.";
  const std::string suggestion =
      isExplicitlyAccessible
          ? "Set " + viewName + ".isAccessibilityElement = false when hiding the view"
          : "Set " + viewName + ".accessibilityElementsHidden = true when hiding the view";
  report(makeFindingAt(
      staticInfo(), fixedWidthLocation(context().filePath(), place.line, place.column),
      place.snippet,
      FindingText{
          .title = "Hidden view still accessible",
          .description = description,
          .severity = Severity::major,
          .confidence = 0.8,
          .category = IssueCategory::focus,
          .framework = Framework::uikit,
          .summary = context().precise()
                         ? "alpha = 0 but accessibility not properly configured"
                         : "isHidden = true but accessibility not properly configured",
          .suggestion = suggestion,
          .patch = viewName + ".accessibilityElementsHidden = true",
          .references = {appleReference(
              "Apple Developer - accessibilityElementsHidden",
              "/documentation/objectivec/nsobject/1615080-accessibilityelementshidden")},
      }));
}

}  // namespace kestrivane::rules
