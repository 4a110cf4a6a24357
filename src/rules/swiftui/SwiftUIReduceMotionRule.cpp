#include "rules/swiftui/SwiftUIReduceMotionRule.h"

#include <string_view>

#include "rules/ControlNames.h"
#include "rules/FindingBuilder.h"
#include "rules/RuleSupport.h"

namespace kestrivane::rules {

namespace {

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

bool SwiftUIReduceMotionRule::hasReduceMotionCheck() {
  if (!hasReduceMotionCheck_) {
    hasReduceMotionCheck_ = containsAnyMarker(context().sourceCode(), swiftUIReduceMotionMarkers());
  }
  return *hasReduceMotionCheck_;
}

void SwiftUIReduceMotionRule::visit(SyntaxNode node) {
  uint32_t key = node.fullStart();
  if (processedPositions_.contains(key) || !isAnimationCall(node) || hasReduceMotionCheck()) {
    return;
  }
  processedPositions_.insert(key);
  report(makeNodeFinding(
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
      kShortSnippetCap));
}

}  // namespace kestrivane::rules
