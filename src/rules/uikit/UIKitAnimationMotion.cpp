#include "rules/uikit/UIKitAnimationMotion.h"

#include <array>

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

}  // namespace

bool UIKitAnimationMotion::moves(SyntaxNode call) {
  std::string_view kind = calleeMemberName(call);
  if (kind == "performSystemAnimation") return true;
  if (optionsMove(call)) return true;
  SyntaxNode block = animationBlock(call);
  if (!block || block.is(NodeKind::NilLiteral)) return false;
  if (!block.is(NodeKind::ClosureExpr)) block = closureStoredIn(block, call);
  return !block || blockMoves(block, true);
}

SyntaxNode UIKitAnimationMotion::closureStoredIn(SyntaxNode variable, SyntaxNode call) const {
  if (!variable.is(NodeKind::DeclRef)) return {};
  SyntaxNode closure;
  for (SyntaxNode node : root_.descendants()) {
    if (node.start() >= call.start()) break;
    if (!node.is(NodeKind::PatternBinding)) continue;
    SyntaxNode pattern = node.pattern();
    SyntaxNode value = node.initializerValue();
    if (pattern.is(NodeKind::IdentifierPattern) && pattern.name() == variable.baseName() &&
        value.is(NodeKind::ClosureExpr)) {
      closure = value;
    }
  }
  return closure;
}

bool UIKitAnimationMotion::blockMoves(SyntaxNode block, bool followCalls) {
  for (SyntaxNode node : block.descendants()) {
    if (node.is(NodeKind::SequenceExpr)) {
      SyntaxNode target = assignmentTarget(node);
      if (target && namesMovingProperty(target)) return true;
    } else if (node.is(NodeKind::CallExpr)) {
      std::string_view name = calleeMemberName(node);
      if (name.empty()) name = calleeName(node);
      if (containsWord(kMovingCalls, name)) return true;
      if (followCalls && calledFunctionMoves(node)) return true;
    }
  }
  return false;
}

bool UIKitAnimationMotion::calledFunctionMoves(SyntaxNode call) {
  std::string_view name = ownFunctionName(call);
  if (name.empty()) return false;
  if (!functionBodies_) {
    functionBodies_.emplace();
    for (SyntaxNode node : root_.descendants()) {
      if (node.is(NodeKind::FunctionDecl) && node.body()) {
        functionBodies_->emplace(node.name(), node.body());
      }
    }
  }
  auto [first, last] = functionBodies_->equal_range(name);
  for (auto it = first; it != last; ++it) {
    if (blockMoves(it->second, false)) return true;
  }
  return false;
}

}  // namespace kestrivane::rules
