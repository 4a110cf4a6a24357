#include "rules/uikit/toolkit/UIKitAnimationMotion.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rules/toolkit/AssignmentTarget.h"
#include "rules/toolkit/EnclosingScope.h"
#include "rules/toolkit/OwnCallables.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/words/ControlNames.h"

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

// The name a parameter is used by inside its function or closure: `block` of `block`,
// `block: () -> Void` or `with block: () -> Void`.
std::string_view parameterName(SyntaxNode parameter) {
  std::string_view text = parameter.trimmedText();
  text = text.substr(0, text.find(':'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  const size_t space = text.find_last_of(" \t");
  return space == std::string_view::npos ? text : text.substr(space + 1);
}

std::vector<SyntaxNode> parametersOf(SyntaxNode scope) {
  std::vector<SyntaxNode> parameters;
  if (scope.is(NodeKind::ClosureExpr)) {
    for (SyntaxNode child : scope.children()) {
      if (child.is(NodeKind::ClosureSignature)) scope = child;
    }
  }
  for (SyntaxNode child : scope.children()) {
    if (child.is(NodeKind::Parameter)) parameters.push_back(child);
  }
  return parameters;
}

// The name callers use for a function, or for a closure stored in `let animate = { ... }`.
std::string_view wrapperName(SyntaxNode scope) {
  if (scope.is(NodeKind::FunctionDecl)) return scope.name();
  SyntaxNode binding = scope.parent().parent();
  if (scope.parent().is(NodeKind::Initializer) && binding.is(NodeKind::PatternBinding) &&
      binding.pattern().is(NodeKind::IdentifierPattern)) {
    return binding.pattern().name();
  }
  return {};
}

// Beyond it a translation slides content rather than nudging it.
constexpr double kLargestNudge = 24.0;
// Between these a scale is press or pulse feedback.
constexpr double kSmallestFeedbackScale = 0.8;
constexpr double kLargestFeedbackScale = 1.2;

using NumericConstants = std::map<std::string_view, double, std::less<>>;

// A number written out (`-20`, `0.95`) or a constant of the file holding one (`-amount`).
std::optional<double> numberIn(std::string_view text, const NumericConstants& constants) {
  double sign = 1;
  if (text.starts_with('-')) {
    sign = -1;
    text.remove_prefix(1);
  }
  if (const auto constant = constants.find(text); constant != constants.end()) {
    return sign * constant->second;
  }
  const std::string digits(text);
  char* end = nullptr;
  const double number = std::strtod(digits.c_str(), &end);
  if (digits.empty() || end != digits.c_str() + digits.size()) return std::nullopt;
  return sign * number;
}

// `view.transform = ...`: whether the new transform slides, turns or zooms noticeably.
bool isLargeTransform(SyntaxNode value, const NumericConstants& constants) {
  const std::string_view text = value.trimmedText();
  if (text == ".identity" || text.ends_with("AffineTransform.identity") ||
      text.ends_with("CATransform3DIdentity")) {
    return false;  // back to rest: the move away is judged where it happens
  }
  if (!value.is(NodeKind::CallExpr)) return true;
  // `CGAffineTransform(scaleX: 0.95, y: 0.95)`, or from a transform:
  // `.identity.scaledBy(x: 0.95, y: 0.95)`, `transform.translatedBy(x: 0, y: -8)`.
  const std::string_view method = calleeMemberName(value);
  const bool fromTransform = method == "scaledBy" || method == "translatedBy";
  const bool scale =
      method == "scaledBy" || (!fromTransform && text.find("scaleX:") != std::string_view::npos);
  const bool translation = method == "translatedBy" ||
                           (!fromTransform && text.find("translationX:") != std::string_view::npos);
  if (!scale && !translation) return true;
  for (SyntaxNode argument : value.arguments()) {
    const std::optional<double> number = numberIn(argument.expression().trimmedText(), constants);
    if (!number) return true;
    if (scale && (*number < kSmallestFeedbackScale || *number > kLargestFeedbackScale)) {
      return true;
    }
    if (translation && (*number > kLargestNudge || *number < -kLargestNudge)) return true;
  }
  return false;
}

bool hasLargeTransform(SyntaxNode block, const NumericConstants& constants) {
  for (SyntaxNode node : block.descendants()) {
    if (!node.is(NodeKind::SequenceExpr)) continue;
    const auto assignment = simpleAssignment(node);
    if (!assignment) continue;
    const SyntaxNode target = assignment->target;
    const std::string_view member = target.is(NodeKind::MemberAccess) ? target.memberName()
                                    : target.is(NodeKind::DeclRef)    ? target.baseName()
                                                                      : std::string_view{};
    if ((member == "transform" || member == "transform3D") &&
        isLargeTransform(assignment->value, constants)) {
      return true;
    }
  }
  return false;
}

bool isSelfOrBare(SyntaxNode callee) {
  if (callee.is(NodeKind::DeclRef)) return true;
  return callee.is(NodeKind::MemberAccess) && callee.base().is(NodeKind::DeclRef) &&
         callee.base().baseName() == "self";
}

// A view (not a screen's controller) laying out only itself: its own subviews move inside its
// bounds, as an indicator follows the selected tab.
bool laysOutOnlyItself(SyntaxNode block, SyntaxNode call) {
  const SyntaxNode type = enclosingTypeDeclaration(call);
  if (!type || type.name().ends_with("Controller")) return false;
  bool laysOut = false;
  for (SyntaxNode node : block.descendants()) {
    if (!node.is(NodeKind::CallExpr)) continue;
    if (calleeMemberName(node) != "layoutIfNeeded" && calleeName(node) != "layoutIfNeeded") {
      return false;
    }
    if (!isSelfOrBare(node.calledExpression())) return false;
    laysOut = true;
  }
  return laysOut;
}

}  // namespace

bool UIKitAnimationMotion::movesNoticeably(SyntaxNode call) const {
  if (!moves(call)) return false;
  const std::string_view kind = calleeMemberName(call);
  if (kind == "performSystemAnimation" || kind == "animateKeyframes" || optionsMove(call)) {
    return true;
  }
  SyntaxNode block = animationBlock(call);
  if (block && !block.is(NodeKind::ClosureExpr)) {
    const SyntaxNode stored = closureStoredIn(block, call);
    if (!stored) return static_cast<bool>(argumentLabeled(call, "usingSpringWithDamping"));
    block = stored;
  }
  if (!block) return false;
  if (argumentLabeled(call, "usingSpringWithDamping")) return !laysOutOnlyItself(block, call);
  return hasLargeTransform(block, numericConstants_);
}

UIKitAnimationMotion::UIKitAnimationMotion(SyntaxNode root) : root_(root) {
  // First pass: what moves by itself, the functions, and closures stored in variables.
  std::multimap<std::string_view, SyntaxNode> functionBodies;
  for (SyntaxNode node : root.descendants()) {
    if (isMovingChange(node)) movingChanges_.add(node);
    if (node.is(NodeKind::FunctionDecl) && node.body()) {
      functionBodies.emplace(node.name(), node.body());
    } else if (node.is(NodeKind::PatternBinding) &&
               node.pattern().is(NodeKind::IdentifierPattern)) {
      const SyntaxNode value = node.initializerValue();
      if (value.is(NodeKind::ClosureExpr)) {
        storedClosures_.emplace(node.pattern().name(), value);
      } else if (value.is(NodeKind::IntegerLiteral) || value.is(NodeKind::FloatLiteral)) {
        numericConstants_.emplace(node.pattern().name(),
                                  std::strtod(std::string(value.trimmedText()).c_str(), nullptr));
      }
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
  if (!block.is(NodeKind::ClosureExpr)) {
    if (std::optional<bool> passed = passedBlocksMove(block, call)) return *passed;
    block = closureStoredIn(block, call);
  }
  return !block || blockMoves(block);
}

bool UIKitAnimationMotion::blockMoves(SyntaxNode block) const {
  return movingChanges_.anyWithin(block) || movingCalls_.anyWithin(block);
}

std::optional<bool> UIKitAnimationMotion::passedBlocksMove(SyntaxNode variable,
                                                           SyntaxNode call) const {
  if (!variable.is(NodeKind::DeclRef)) return std::nullopt;
  // The innermost function or closure around the call with a parameter of that name.
  std::vector<SyntaxNode> parameters;
  size_t index = 0;
  SyntaxNode scope;
  for (SyntaxNode node = call.parent(); node && !scope; node = node.parent()) {
    if (!node.is(NodeKind::ClosureExpr) && !node.is(NodeKind::FunctionDecl)) continue;
    parameters = parametersOf(node);
    for (index = 0; index < parameters.size(); ++index) {
      if (parameterName(parameters[index]) == variable.baseName()) {
        scope = node;
        break;
      }
    }
  }
  std::string_view wrapper = scope ? wrapperName(scope) : std::string_view{};
  if (wrapper.empty()) return std::nullopt;

  bool called = false;
  for (SyntaxNode node : root_.descendants()) {
    if (!node.is(NodeKind::CallExpr) || OwnCallables::calledName(node) != wrapper) continue;
    std::vector<SyntaxNode> arguments = node.arguments();
    SyntaxNode block;
    if (index < arguments.size()) {
      block = arguments[index].expression();
    } else if (index == arguments.size() && index + 1 == parameters.size()) {
      block = node.trailingClosure();
    }
    if (!block.is(NodeKind::ClosureExpr) || blockMoves(block)) return true;
    called = true;
  }
  if (!called) return std::nullopt;
  return false;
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
