#include "rules/swiftui/SwiftUITouchTargetSizeRule.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "rules/framework/FindingBuilder.h"
#include "rules/swiftui/toolkit/ControlLabel.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/toolkit/TouchTargetSupport.h"
#include "rules/words/ControlNames.h"

namespace kestrivane::rules {

namespace {

bool isInteractiveControlCall(SyntaxNode node) {
  if (!node.is(NodeKind::CallExpr)) return false;
  const SyntaxNode callee = node.calledExpression();
  return callee.is(NodeKind::DeclRef) &&
         containsWord(swiftUIInteractiveControlNames(), callee.baseName());
}

// True when the call or one of its ancestors is a call to an interactive control. A control
// that is only the base of the modifier chain is a descendant and does not count.
bool isOnInteractiveElement(SyntaxNode call) {
  for (SyntaxNode node = call; node; node = node.parent()) {
    if (isInteractiveControlCall(node)) return true;
  }
  return false;
}

// The outermost modifier applied after `call`: the `.padding()` of
// `Image("x").frame(width: 20).padding()`. What those modifiers add sits on the framed view.
SyntaxNode modifierChainTop(SyntaxNode call) {
  SyntaxNode top = call;
  for (;;) {
    const SyntaxNode access = top.parent();
    if (!access.is(NodeKind::MemberAccess) || access.base() != top) return top;
    const SyntaxNode outer = access.parent();
    if (!outer.is(NodeKind::CallExpr) || outer.calledExpression() != access) return top;
    top = outer;
  }
}

// Precise mode: the frame sizes the touch target of a control only when it lies in the
// control's label (not in an action or a destination), and only when nothing else in that
// label shows text: beside a `Text` or `Label`, the framed view is a decoration and the whole
// row is the target.
bool sizesTouchTarget(SyntaxNode frame) {
  for (SyntaxNode node = frame.parent(); node; node = node.parent()) {
    if (!isInteractiveControlCall(node)) continue;
    const ControlLabel label = controlLabelOf(node);
    if (!label.contains(frame)) continue;
    const SyntaxNode framed = modifierChainTop(frame);
    for (const SyntaxNode view : label.content.descendants()) {
      if (isCallNamedAny(view, {"Text", "Label"}) && !framed.isAncestorOf(view)) return false;
    }
    return true;
  }
  return false;
}

}  // namespace

SwiftUITouchTargetSizeRule::Options SwiftUITouchTargetSizeRule::Options::fromJson(
    const nlohmann::json& json) {
  Options options;
  options.minSize = minSizeFromJson(json, options.minSize);
  return options;
}

nlohmann::json SwiftUITouchTargetSizeRule::Options::toJson() const {
  return nlohmann::json{{"minSize", minSize}};
}

SwiftUITouchTargetSizeRule::Options SwiftUITouchTargetSizeRule::defaultOptions() {
  return Options{.minSize = kDefaultTouchTargetMinSize};
}

SwiftUITouchTargetSizeRule::SwiftUITouchTargetSizeRule(Options options) : options_(options) {}

const RuleInfo& SwiftUITouchTargetSizeRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.TOUCH_TARGET_SIZE",
      .name = "Touch Target Too Small",
      .description = "Touch targets should be at least 44x44 points for accessibility",
      .severity = Severity::minor,
      .category = IssueCategory::semantics,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::targetSize(), &WCAGReferences::targetSizeMinimum()},
  };
  return info;
}

void SwiftUITouchTargetSizeRule::visit(SyntaxNode node) {
  uint32_t key = node.fullStart();
  if (processedPositions_.contains(key)) return;
  SyntaxNode callee = node.calledExpression();
  if (!callee.is(NodeKind::MemberAccess) || callee.memberName() != "frame") return;
  if (!isOnInteractiveElement(node)) return;
  if (context().precise() && !sizesTouchTarget(node)) return;

  std::optional<int64_t> width;
  std::optional<int64_t> height;
  for (SyntaxNode argument : node.arguments()) {
    if (!argument.hasLabel()) continue;
    std::string_view label = argument.label();
    if (label == "width" || label == "minWidth") {
      width = literalDimension(argument.expression());
    } else if (label == "height" || label == "minHeight") {
      height = literalDimension(argument.expression());
    }
  }
  const int64_t minSize = options_.minSize;
  bool tooSmall = (width && *width < minSize) || (height && *height < minSize);
  if (!tooSmall) return;

  processedPositions_.insert(key);
  const std::string size = sizeText(width, height);
  const std::string m = std::to_string(minSize);
  report(makeNodeFinding(
      staticInfo(), context(), node,
      FindingText{
          .title = "Touch target too small",
          .description = "Touch target size (" + size + ") is below the recommended minimum of " +
                         m + "x" + m +
                         " points. This may be difficult for users with motor impairments to "
                         "tap.",
          .severity = Severity::minor,
          .confidence = 0.8,
          .category = IssueCategory::semantics,
          .framework = Framework::swiftui,
          .summary = "Touch target " + size + " < " + m + "pt minimum",
          .suggestion = "Increase touch target size to at least " + m + "x" + m + " points",
          .patch = ".frame(minWidth: " + m + ", minHeight: " + m + ")",
          .references = {appleReference(
              "Apple HIG - Touch Targets",
              "/design/human-interface-guidelines/accessibility#Touch-targets")},
      },
      kShortSnippetCap));
}

}  // namespace kestrivane::rules
