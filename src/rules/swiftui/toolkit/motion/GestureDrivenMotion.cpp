/*
 * Finds the state that drag, magnify and rotate gesture handlers change, and tells whether an
 * `.animation(_:value:)` watches that state. gestureDrivenState walks the whole tree once,
 * collecting the names bound by `.updating` and the names assigned anywhere inside a handler call.
 * animatesGestureDrivenState then looks up the animation's `value:` name in that set, so the set
 * must be built from the same tree first.
 */
#include "rules/swiftui/toolkit/motion/GestureDrivenMotion.h"

#include <string_view>

#include "rules/swiftui/toolkit/ModifierChain.h"
#include "rules/toolkit/AssignmentTarget.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// `DragGesture().onChanged { ... }.onEnded { ... }`: a handler call on a gesture the user
// drives continuously.
bool isGestureHandler(SyntaxNode call) {
  std::string_view member = calleeMemberName(call);
  // Only these three handler names count; the gesture type is then read from what the handler is
  // chained to.
  if (member != "onChanged" && member != "onEnded" && member != "updating") return false;
  return isCallNamedAny(chainedView(call), {"DragGesture", "MagnificationGesture", "MagnifyGesture",
                                            "RotationGesture", "RotateGesture"});
}

// `x` of `x`, `self.x` or `state.x`; `$x` of a binding.
std::string_view stateName(SyntaxNode expression) {
  if (expression.is(NodeKind::MemberAccess)) return expression.memberName();
  if (!expression.is(NodeKind::DeclRef)) return {};
  std::string_view name = expression.baseName();
  // `$dragOffset` and `dragOffset` name the same state, so the binding prefix is dropped.
  if (name.starts_with("$")) name.remove_prefix(1);
  return name;
}

}  // namespace

bool isInGestureHandler(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (ancestor.is(NodeKind::CallExpr) && isGestureHandler(ancestor)) return true;
  }
  return false;
}

std::unordered_set<std::string> gestureDrivenState(SyntaxNode root) {
  std::unordered_set<std::string> names;
  for (SyntaxNode node : root.descendants()) {
    if (!node.is(NodeKind::CallExpr) || !isGestureHandler(node)) continue;
    if (calleeMemberName(node) == "updating") {
      // The first argument of `.updating` is the bound state; assignments in its closure are
      // picked up by the loop below as well.
      if (SyntaxNode state = node.firstArgument()) names.emplace(stateName(state.expression()));
    }
    for (SyntaxNode inner : node.descendants()) {
      SyntaxNode target = assignmentTarget(inner);
      if (target && !stateName(target).empty()) names.emplace(stateName(target));
    }
  }
  // The `updating` insert above is not checked for an empty name, so the empty entry is removed
  // once here.
  names.erase("");
  return names;
}

bool animatesGestureDrivenState(SyntaxNode animationModifier,
                                const std::unordered_set<std::string>& gestureState) {
  SyntaxNode value = argumentLabeled(animationModifier, "value").expression();
  std::string_view name = stateName(value);
  // A `value:` that is neither a plain nor a member name, such as `value: a + b`, gives an empty
  // name and never matches.
  return !name.empty() && gestureState.contains(std::string(name));
}

}  // namespace kestrivane::rules
