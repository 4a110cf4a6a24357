#include "rules/swiftui/toolkit/motion/SwiftUIMotion.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "rules/swiftui/toolkit/ModifierChain.h"
#include "rules/toolkit/AssignmentTarget.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/words/ControlNames.h"
#include "shared/DecimalNumber.h"

namespace kestrivane::rules {

namespace {

// Modifiers that place, turn or size a view; they move it when their arguments change.
constexpr std::array<std::string_view, 5> kGeometryModifiers = {
    "offset", "position", "rotationEffect", "rotation3DEffect", "scaleEffect"};

// Words of state names that place, size or turn content.
constexpr std::array<std::string_view, 7> kMovingStateNames = {
    "offset", "position", "camera", "scale", "rotation", "angle", "zoom"};

constexpr std::array<std::string_view, 5> kMovingTransitions = {"move", "slide", "offset", "scale",
                                                                "push"};

// A member named one of `names` anywhere in the argument list of `call`.
bool argumentsMention(SyntaxNode call, std::span<const std::string_view> names) {
  SyntaxNode arguments = call.argumentList();
  if (!arguments) return false;
  for (SyntaxNode node : arguments.descendants()) {
    if (node.is(NodeKind::MemberAccess) && containsWord(names, node.memberName())) return true;
  }
  return false;
}

// Press and pulse feedback scales a view by a few percent; zooming goes further.
constexpr double kSlightScaleMin = 0.8;
constexpr double kSlightScaleMax = 1.2;

// `0.9`, or `pressed ? 0.95 : 1`: every value the expression can take is a literal scale
// between 0.8 and 1.2. A negative literal flips the view.
bool isSlightScale(SyntaxNode value) {
  if (value.is(NodeKind::IntegerLiteral) || value.is(NodeKind::FloatLiteral)) {
    std::string_view text = value.trimmedText();
    double scale = 0;
    auto [end, error] = parseDouble(text.data(), text.data() + text.size(), scale);
    return error == std::errc() && end == text.data() + text.size() && scale >= kSlightScaleMin &&
           scale <= kSlightScaleMax;
  }
  if (!value.is(NodeKind::SequenceExpr)) return false;
  std::vector<SyntaxNode> elements = value.elements();
  if (elements.size() < 3 || !elements[elements.size() - 2].is(NodeKind::TernaryOperator)) {
    return false;
  }
  SyntaxNode whenTrue = elements[elements.size() - 2].firstChild();
  return isSlightScale(whenTrue) && isSlightScale(elements.back());
}

// `.scaleEffect(pressed ? 0.9 : 1)`, `.scaleEffect(x: 1.05, y: 1.05, anchor: .top)` or a
// `.scale(scale: 0.9)` transition: every scale argument is slight.
bool scalesSlightly(SyntaxNode call) {
  bool any = false;
  for (SyntaxNode argument : call.arguments()) {
    std::string_view label = argument.label();
    if (label == "anchor") continue;
    if (!label.empty() && label != "x" && label != "y" && label != "scale") return false;
    if (!isSlightScale(argument.expression())) return false;
    any = true;
  }
  return any;
}

// A nudge of a few points (a floating placeholder settling above its field) is local
// feedback, not motion across the screen.
constexpr double kNudgeDistance = 12;

// The points a spacing token names by its trailing number (`.space10`, `.spacing8`), or -1.
double tokenDistance(std::string_view name) {
  size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  if (digits == 0 || digits == name.size()) return -1;
  double distance = 0;
  const std::string_view number = name.substr(digits);
  auto [end, error] = parseDouble(number.data(), number.data() + number.size(), distance);
  return error == std::errc() && end == number.data() + number.size() ? distance : -1;
}

// Every value `value` can take is a distance of at most a nudge: a small literal, `.zero`, a
// small spacing token, their negation, or a choice between such values.
bool isNudgeDistance(SyntaxNode value) {
  if (value.is(NodeKind::IntegerLiteral) || value.is(NodeKind::FloatLiteral)) {
    std::string_view text = value.trimmedText();
    double distance = 0;
    auto [end, error] = parseDouble(text.data(), text.data() + text.size(), distance);
    return error == std::errc() && end == text.data() + text.size() &&
           std::abs(distance) <= kNudgeDistance;
  }
  if (value.is(NodeKind::PrefixOperatorExpr)) {
    return value.operatorText() == "-" && isNudgeDistance(value.operand());
  }
  if (value.is(NodeKind::MemberAccess) && !value.base()) {
    const double token = tokenDistance(value.memberName());
    return value.memberName() == "zero" || (token >= 0 && token <= kNudgeDistance);
  }
  if (!value.is(NodeKind::SequenceExpr)) return false;
  std::vector<SyntaxNode> elements = value.elements();
  if (elements.size() < 3 || !elements[elements.size() - 2].is(NodeKind::TernaryOperator)) {
    return false;
  }
  return isNudgeDistance(elements[elements.size() - 2].firstChild()) &&
         isNudgeDistance(elements.back());
}

// `.offset(y: editing ? -.space10 : .zero)`: every labelled distance is a nudge.
bool offsetsSlightly(SyntaxNode call) {
  bool any = false;
  for (SyntaxNode argument : call.arguments()) {
    const std::string_view label = argument.label();
    if ((label != "x" && label != "y") || !isNudgeDistance(argument.expression())) return false;
    any = true;
  }
  return any;
}

// The modifier applies to an SF Symbol or a spinner: a glyph that turns or grows in place.
bool appliesToGlyph(SyntaxNode modifier) {
  SyntaxNode view = chainedView(modifier);
  if (isCallNamed(view, "Image")) return static_cast<bool>(argumentLabeled(view, "systemName"));
  return isCallNamed(view, "ProgressView") && !argumentLabeled(view, "value");
}

// A transition that moves, slides, offsets, pushes or really scales the view: a slight
// `.scale(scale: 0.9)`, or any scale of a glyph, stays in place.
bool transitionMoves(SyntaxNode transition) {
  SyntaxNode arguments = transition.argumentList();
  if (!arguments) return false;
  const bool glyph = appliesToGlyph(transition);
  for (SyntaxNode node : arguments.descendants()) {
    if (!node.is(NodeKind::MemberAccess) || !containsWord(kMovingTransitions, node.memberName())) {
      continue;
    }
    if (node.memberName() != "scale") return true;
    SyntaxNode call = node.parent();
    const bool slight =
        call.is(NodeKind::CallExpr) && call.calledExpression() == node && scalesSlightly(call);
    if (!slight && !glyph) return true;
  }
  return false;
}

bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

// Some name in the call's arguments is a value that can change: not a type (`CGSize(...)`,
// `Double.pi`) nor a member name (`.degrees(45)`). `.scaleEffect(0.8)` or `.offset(y: -2)`
// place a view once and never animate.
bool argumentsVary(SyntaxNode call) {
  SyntaxNode arguments = call.argumentList();
  if (!arguments) return false;
  for (SyntaxNode node : arguments.descendants()) {
    if (!node.is(NodeKind::DeclRef)) continue;
    SyntaxNode parent = node.parent();
    if (parent.is(NodeKind::MemberAccess) && parent.memberNameNode() == node) continue;
    std::string_view name = node.baseName();
    if (!name.empty() && isUpper(name.front())) continue;
    return true;
  }
  return false;
}

// The name an assignment target ends with: `x` of `x`, `self.x` or `state.x`.
std::string_view assignedName(SyntaxNode target) {
  if (target.is(NodeKind::DeclRef)) return target.baseName();
  if (target.is(NodeKind::MemberAccess)) return target.memberName();
  return {};
}

// The lower-cased words of a camelCase or snake_case name: "mapCameraPosition" gives "map",
// "camera" and "position"; "composition" stays one word.
std::vector<std::string> nameWords(std::string_view name) {
  std::vector<std::string> words(1);
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool startsWord = c == '_' || (isUpper(c) && i > 0 && !isUpper(name[i - 1]));
    if (startsWord && !words.back().empty()) words.emplace_back();
    if (c != '_') words.back() += static_cast<char>(isUpper(c) ? c - 'A' + 'a' : c);
  }
  return words;
}

bool namesMovingState(std::string_view name) {
  for (const std::string& word : nameWords(name)) {
    if (containsWord(kMovingStateNames, word)) return true;
  }
  return false;
}

}  // namespace

bool isMovingModifier(SyntaxNode call) {
  std::string_view member = calleeMemberName(call);
  if (member.empty()) return false;
  if (member == "matchedGeometryEffect") return true;
  if (containsWord(kGeometryModifiers, member)) {
    if (!argumentsVary(call)) return false;
    if (member == "scaleEffect" && scalesSlightly(call)) return false;
    if (member == "offset" && offsetsSlightly(call)) return false;
    const bool inPlace = member == "scaleEffect" || member == "rotationEffect";
    return !(inPlace && appliesToGlyph(call));
  }
  return member == "transition" && transitionMoves(call);
}

bool spinsWithin(SyntaxNode scope) {
  const auto spins = [](SyntaxNode node) {
    const std::string_view member = calleeMemberName(node);
    return (member == "rotationEffect" || member == "rotation3DEffect") && argumentsVary(node);
  };
  if (scope.is(NodeKind::CallExpr) && spins(scope)) return true;
  for (SyntaxNode node : scope.descendants()) {
    if (node.is(NodeKind::CallExpr) && spins(node)) return true;
  }
  return false;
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
  if (!argument || argument.hasLabel()) return false;
  SyntaxNode value = argument.expression();
  return value.is(NodeKind::NilLiteral) ||
         (value.is(NodeKind::MemberAccess) && !value.base() && value.memberName() == "none");
}

bool repeatsForever(SyntaxNode animationCall) {
  static constexpr std::array<std::string_view, 1> kLoop = {"repeatForever"};
  return argumentsMention(animationCall, kLoop);
}

}  // namespace kestrivane::rules
