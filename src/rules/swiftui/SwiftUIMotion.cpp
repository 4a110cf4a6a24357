/*
 * Helpers that decide whether SwiftUI code moves content. They cover modifiers that place, turn or
 * scale a view; transitions whose arguments name moving kinds; closures assigning to state whose
 * name has a moving part; and animation calls that switch animation off or loop forever.
 * `movingModifiersOf` gathers every moving modifier under a root.
 */
#include "rules/swiftui/SwiftUIMotion.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "rules/AssignmentTarget.h"
#include "rules/ControlNames.h"
#include "rules/RuleSupport.h"

namespace kestrivane::rules {

namespace {

constexpr std::array<std::string_view, 6> kMovingModifiers = {
    "offset",           "position",    "rotationEffect",
    "rotation3DEffect", "scaleEffect", "matchedGeometryEffect"};

// Name parts of state that places, sizes or turns content, matched in lower case.
constexpr std::array<std::string_view, 7> kMovingStateNames = {
    "offset", "position", "camera", "scale", "rotation", "angle", "zoom"};

// Named anywhere in a `.transition(...)` argument list, these make it moving:
// `.transition(.move(edge: .top))` counts, `.transition(.opacity)` does not.
constexpr std::array<std::string_view, 5> kMovingTransitions = {"move", "slide", "offset", "scale",
                                                                "push"};

// A member named one of `names` anywhere in the argument list of `call`.
bool argumentsMention(SyntaxNode call, std::span<const std::string_view> names) {
  SyntaxNode arguments = call.argumentList();
  if (!arguments) return false;
  // Every descendant is searched, so a name nested inside a combined transition still counts.
  for (SyntaxNode node : arguments.descendants()) {
    if (node.is(NodeKind::MemberAccess) && containsWord(names, node.memberName())) return true;
  }
  return false;
}

// The name an assignment target ends with: `x` of `x`, `self.x` or `state.x`.
std::string_view assignedName(SyntaxNode target) {
  if (target.is(NodeKind::DeclRef)) return target.baseName();
  if (target.is(NodeKind::MemberAccess)) return target.memberName();
  // Other targets yield an empty name, which contains no part, so they never count as moving
  // state.
  return {};
}

bool namesMovingState(std::string_view name) {
  // Substring match on the lowercased name: `cardOffset` becomes "cardoffset", which contains
  // "offset".
  const std::string lower = lowercased(name);
  return std::any_of(kMovingStateNames.begin(), kMovingStateNames.end(),
                     [&](std::string_view part) { return lower.find(part) != std::string::npos; });
}

}  // namespace

bool isMovingModifier(SyntaxNode call) {
  std::string_view member = calleeMemberName(call);
  // No member name means a plain function call, never a modifier.
  if (member.empty()) return false;
  if (containsWord(kMovingModifiers, member)) return true;
  return member == "transition" && argumentsMention(call, kMovingTransitions);
}

NodeIndexSet movingModifiersOf(SyntaxNode root) {
  NodeIndexSet modifiers;
  if (isMovingModifier(root)) modifiers.add(root);
  for (SyntaxNode node : root.descendants()) {
    if (isMovingModifier(node)) modifiers.add(node);
  }
  return modifiers;
}

bool assignsMovingState(SyntaxNode closure) {
  for (SyntaxNode node : closure.descendants()) {
    SyntaxNode target = assignmentTarget(node);
    if (target && namesMovingState(assignedName(target))) return true;
  }
  return false;
}

bool turnsAnimationOff(SyntaxNode animationCall) {
  SyntaxNode argument = animationCall.firstArgument();
  // Only an unlabelled first argument is read: `.animation(nil)` or `withAnimation(.none) { }`
  // turns animation off.
  if (!argument || argument.hasLabel()) return false;
  SyntaxNode value = argument.expression();
  // `.none` must have no base, so `Animation.none` returns false here.
  return value.is(NodeKind::NilLiteral) ||
         (value.is(NodeKind::MemberAccess) && !value.base() && value.memberName() == "none");
}

bool repeatsForever(SyntaxNode animationCall) {
  // Matches `.repeatForever()` anywhere in the arguments, e.g.
  // `.animation(.linear.repeatForever(), value: x)`.
  static constexpr std::array<std::string_view, 1> kLoop = {"repeatForever"};
  return argumentsMention(animationCall, kLoop);
}

}  // namespace kestrivane::rules
