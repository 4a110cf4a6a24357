#include "rules/swiftui/SwiftUIReduceMotionRule.h"

#include <array>
#include <string_view>

#include "rules/framework/FindingBuilder.h"
#include "rules/swiftui/toolkit/ModifierChain.h"
#include "rules/swiftui/toolkit/motion/AnimatedState.h"
#include "rules/swiftui/toolkit/motion/GestureDrivenMotion.h"
#include "rules/swiftui/toolkit/motion/ReduceMotionHelpers.h"
#include "rules/swiftui/toolkit/motion/SwiftUIMotion.h"
#include "rules/toolkit/EnclosingScope.h"
#include "rules/toolkit/MotionCheckHelpers.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/words/ControlNames.h"

namespace kestrivane::rules {

namespace {

// SwiftUI's own names, which a project's helper may share.
constexpr std::array<std::string_view, 3> kSwiftUIAnimationNames{"animation", "withAnimation",
                                                                 "transaction"};

// `.animation(...)`, `x.withAnimation { }` or a bare `withAnimation { }`; a bare
// `animation(...)` is some other function.
bool isAnimationCall(SyntaxNode call) {
  SyntaxNode callee = call.calledExpression();
  if (callee.is(NodeKind::MemberAccess)) {
    std::string_view member = callee.memberName();
    return member == "animation" || member == "withAnimation";
  }
  return callee.is(NodeKind::DeclRef) && callee.baseName() == "withAnimation";
}

bool isAnimationModifier(SyntaxNode call) {
  return calleeMemberName(call) == "animation";
}

// `$flag.animation()`: animates the changes made through the binding, wherever they show.
// `$0.animation()` animates a closure's view, not a binding.
bool animatesBinding(SyntaxNode outermost) {
  SyntaxNode view = chainedView(outermost);
  if (!view.is(NodeKind::DeclRef)) return false;
  const std::string_view name = view.baseName();
  return name.size() > 1 && name.front() == '$' && (name[1] < '0' || name[1] > '9');
}

}  // namespace

const RuleInfo& SwiftUIReduceMotionRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.REDUCE_MOTION",
      .name = "Animation Without Reduce Motion Check",
      .description = "Animations should respect the user's Reduce Motion accessibility preference",
      .severity = Severity::minor,
      .category = IssueCategory::motion,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::animationFromInteractions()},
  };
  return info;
}

bool SwiftUIReduceMotionRule::hasOwnReduceMotionCheck() {
  if (!hasOwnReduceMotionCheck_) {
    const std::string_view source = context().sourceCode();
    hasOwnReduceMotionCheck_ = containsAnyMarker(source, swiftUIReduceMotionMarkers()) ||
                               (context().precise() && usesReduceMotionHelper(source));
  }
  return *hasOwnReduceMotionCheck_;
}

bool SwiftUIReduceMotionRule::animatesMotion(SyntaxNode call) {
  if (!isAnimationModifier(call)) {
    if (turnsAnimationOff(call)) return false;
    // Settling what the user's own gesture moved is direct manipulation.
    if (isInGestureHandler(call) && !repeatsForever(call)) return false;
    SyntaxNode body = call.trailingClosure();
    if (body && onlyScrolls(body)) return false;
    if (body && changesMovingState(body)) return true;
    // The state the block changes, followed to the modifiers of the type that read it: a
    // change that only fades or recolours moves nothing, even in a loop. A loop whose state
    // nothing here shows may turn a view elsewhere.
    if (const auto changed = body ? changedStateNames(body) : std::nullopt) {
      if (readsMovingState(call, *changed, true)) return true;
      return repeatsForever(call) && !readsMovingState(call, *changed, false);
    }
    return repeatsForever(call) || typeUsesMovingModifier(call);
  }
  // The chain's animations are judged together and reported once, at the outermost one.
  SyntaxNode outermost = outermostChainCall(call);
  bool animates = false;
  bool loops = false;
  // The state the chain's `.animation(_, value: expanded)` calls watch; unknown (nothing) once
  // one animates every change.
  std::optional<std::vector<std::string_view>> watched{std::in_place};
  for (SyntaxNode modifier : chainModifierCalls(outermost)) {
    if (!isAnimationModifier(modifier) || turnsAnimationOff(modifier)) continue;
    if (animatesGestureDrivenState(modifier, gestureDrivenState())) continue;
    animates = true;
    loops = loops || repeatsForever(modifier);
    const auto names = watchedStateNames(modifier);
    if (names && watched) {
      watched->insert(watched->end(), names->begin(), names->end());
    } else {
      watched.reset();
    }
  }
  if (!animates) return false;
  if (animatesBinding(outermost)) return typeUsesMovingModifier(call);
  // A loop that only pulses colour or opacity moves nothing either; one that turns a glyph
  // spins it.
  if (!movingModifiers().anyWithin(outermost)) return loops && spinsWithin(outermost);
  // `.animation(_, value: expanded)` animates the changes of `expanded` only.
  return !watched || movingModifierReads(outermost, *watched);
}

bool SwiftUIReduceMotionRule::readsMovingState(SyntaxNode call,
                                               const std::vector<std::string_view>& names,
                                               bool movingOnly) {
  const auto reads = movingOnly ? movingModifierReads : anyModifierReads;
  SyntaxNode type = enclosingTypeDeclaration(call);
  if (!type) return reads(root(), names);
  for (SyntaxNode declaration : declarationsOfSameType(root(), type)) {
    if (reads(declaration, names)) return true;
  }
  return false;
}

bool SwiftUIReduceMotionRule::changesMovingState(SyntaxNode closure) {
  if (assignsMovingState(closure)) return true;
  if (!ownCallables_) ownCallables_.emplace(root());
  for (SyntaxNode node : closure.descendants()) {
    if (!node.is(NodeKind::CallExpr)) continue;
    for (SyntaxNode body : ownCallables_->bodiesCalledBy(node)) {
      if (assignsMovingState(body)) return true;
    }
  }
  return false;
}

const std::unordered_set<std::string>& SwiftUIReduceMotionRule::gestureDrivenState() {
  if (!gestureDrivenState_) gestureDrivenState_ = rules::gestureDrivenState(root());
  return *gestureDrivenState_;
}

const NodeIndexSet& SwiftUIReduceMotionRule::movingModifiers() {
  if (!movingModifiers_) movingModifiers_ = movingModifiersOf(root());
  return *movingModifiers_;
}

bool SwiftUIReduceMotionRule::typeUsesMovingModifier(SyntaxNode node) {
  SyntaxNode type = enclosingTypeDeclaration(node);
  const std::string typeName(type ? type.name() : std::string_view{});
  auto known = typeMotion_.find(typeName);
  if (known != typeMotion_.end()) return known->second;
  bool moving = false;
  if (!type) {
    moving = movingModifiers().anyWithin(root());
  } else {
    for (SyntaxNode declaration : declarationsOfSameType(root(), type)) {
      moving = moving || movingModifiers().anyWithin(declaration);
    }
  }
  typeMotion_.emplace(typeName, moving);
  return moving;
}

void SwiftUIReduceMotionRule::visit(SyntaxNode node) {
  uint32_t key = node.fullStart();
  if (processedPositions_.contains(key) || !isAnimationCall(node)) return;
  processedPositions_.insert(key);
  // The file's own reading comes first: the project's helpers are asked about only for motion.
  if (context().precise() && !animatesMotion(node)) return;
  if (hasOwnReduceMotionCheck()) return;
  Finding finding = makeNodeFinding(
      staticInfo(), context(), node,
      FindingText{
          .title = "Animation without reduce motion check",
          .description = "This animation may cause discomfort for users with motion sensitivity. "
                         "Consider checking AccessibilityInfo.isReduceMotionEnabled.",
          .severity = Severity::minor,
          .confidence = 0.6,
          .category = IssueCategory::motion,
          .framework = Framework::swiftui,
          .summary = "Animation without AccessibilityInfo.isReduceMotionEnabled check",
          .suggestion =
              "Use @Environment(\\.accessibilityReduceMotion) and conditionally apply animations",
          .patch = "if !accessibilityReduceMotion { /* animation */ }",
          .references = {appleReference(
              "Apple Developer - accessibilityReduceMotion",
              "/documentation/swiftui/environmentvalues/accessibilityreducemotion")},
      },
      kShortSnippetCap);
  if (!context().precise()) {
    report(std::move(finding));
    return;
  }
  // A project helper that reads the setting, called here, honours it.
  if (!source_) source_ = std::make_shared<const std::string>(context().sourceCode());
  reportIf(std::move(finding), unlessNamesProjectMotionCheck(source_, kSwiftUIAnimationNames));
}

}  // namespace kestrivane::rules
