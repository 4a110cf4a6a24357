#include "rules/uikit/UIKitAnimationMotion.h"

#include <array>
#include <set>

#include "rules/AssignmentTarget.h"
#include "rules/ControlNames.h"
#include "rules/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// Properties whose animated change moves or resizes something on screen.
constexpr std::array<std::string_view, 8> kMovingProperties = {
    "transform", "transform3D", "frame",         "center",
    "bounds",    "position",    "contentOffset", "constant"};

// Calls inside an animation block that move content: a layout pass after constraint changes,
// and scrolling.
constexpr std::array<std::string_view, 5> kMovingCalls = {
    "layoutIfNeeded", "setContentOffset", "scrollRectToVisible", "scrollToRow", "scrollToItem"};

// `view.frame.origin.y`, `transform` (a view's own property), `constraint.constant`.
bool namesMovingProperty(SyntaxNode target) {
  if (target.is(NodeKind::DeclRef)) return containsWord(kMovingProperties, target.baseName());
  if (target.is(NodeKind::MemberAccess) && containsWord(kMovingProperties, target.memberName())) {
    return true;
  }
  for (SyntaxNode node : target.descendants()) {
    if (node.is(NodeKind::MemberAccess) && containsWord(kMovingProperties, node.memberName())) {
      return true;
    }
  }
  return false;
}

// The name a call in a block invokes on the file's own code: `expand()` or `self.expand()`.
std::string_view ownFunctionName(SyntaxNode call) {
  SyntaxNode callee = call.calledExpression();
  if (callee.is(NodeKind::DeclRef)) return callee.baseName();
  if (callee.is(NodeKind::MemberAccess) && callee.base().is(NodeKind::DeclRef) &&
      callee.base().baseName() == "self") {
    return callee.memberName();
  }
  return {};
}

// The animation block of `UIView.animate(...)` and its siblings: the `animations:` argument,
// else the trailing closure (which is the completion when `animations:` is written).
SyntaxNode animationBlock(SyntaxNode call) {
  if (SyntaxNode argument = argumentLabeled(call, "animations")) return argument.expression();
  return call.trailingClosure();
}

// Options that move whatever the block changes: a flip or curl transition turns or rolls the
// whole view, `.repeat` loops the animation. A transition's options that are not written out
// may hold a flip.
bool optionsMove(SyntaxNode call) {
  SyntaxNode options = argumentLabeled(call, "options");
  if (!options) return false;
  const bool transition = calleeMemberName(call) == "transition";
  SyntaxNode value = options.expression();
  if (!value.is(NodeKind::ArrayExpr) && !value.is(NodeKind::MemberAccess)) return transition;
  for (SyntaxNode node : options.descendants()) {
    if (!node.is(NodeKind::MemberAccess)) continue;
    std::string_view member = node.memberName();
    if (member == "repeat") return true;
    if (transition &&
        (member.starts_with("transitionFlip") || member.starts_with("transitionCurl"))) {
      return true;
    }
  }
  return false;
}

// An assignment or call that moves content by itself.
bool isMovingChange(SyntaxNode node) {
  if (node.is(NodeKind::SequenceExpr)) {
    SyntaxNode target = assignmentTarget(node);
    return target && namesMovingProperty(target);
  }
  if (!node.is(NodeKind::CallExpr)) return false;
  std::string_view name = calleeMemberName(node);
  if (name.empty()) name = calleeName(node);
  return containsWord(kMovingCalls, name);
}

}  // namespace

UIKitAnimationMotion::UIKitAnimationMotion(SyntaxNode root) {
  // First pass: what moves by itself, the functions, and closures stored in variables.
  std::multimap<std::string_view, SyntaxNode> functionBodies;
  for (SyntaxNode node : root.descendants()) {
    if (isMovingChange(node)) movingChanges_.add(node);
    if (node.is(NodeKind::FunctionDecl) && node.body()) {
      functionBodies.emplace(node.name(), node.body());
    } else if (node.is(NodeKind::PatternBinding) &&
               node.pattern().is(NodeKind::IdentifierPattern) &&
               node.initializerValue().is(NodeKind::ClosureExpr)) {
      storedClosures_.emplace(node.pattern().name(), node.initializerValue());
    }
  }
  // Second pass: calls of the functions whose own bodies move something (one level deep).
  std::set<std::string_view> movingFunctions;
  for (const auto& [name, body] : functionBodies) {
    if (movingChanges_.anyWithin(body)) movingFunctions.insert(name);
  }
  if (movingFunctions.empty()) return;
  for (SyntaxNode node : root.descendants()) {
    if (node.is(NodeKind::CallExpr) && movingFunctions.contains(ownFunctionName(node))) {
      movingCalls_.add(node);
    }
  }
}

bool UIKitAnimationMotion::moves(SyntaxNode call) const {
  std::string_view kind = calleeMemberName(call);
  if (kind == "performSystemAnimation") return true;
  if (optionsMove(call)) return true;
  SyntaxNode block = animationBlock(call);
  if (!block || block.is(NodeKind::NilLiteral)) return false;
  if (!block.is(NodeKind::ClosureExpr)) block = closureStoredIn(block, call);
  return !block || movingChanges_.anyWithin(block) || movingCalls_.anyWithin(block);
}

SyntaxNode UIKitAnimationMotion::closureStoredIn(SyntaxNode variable, SyntaxNode call) const {
  if (!variable.is(NodeKind::DeclRef)) return {};
  SyntaxNode closure;
  auto [first, last] = storedClosures_.equal_range(variable.baseName());
  for (auto it = first; it != last && it->second.start() < call.start(); ++it) {
    closure = it->second;
  }
  return closure;
}

}  // namespace kestrivane::rules
