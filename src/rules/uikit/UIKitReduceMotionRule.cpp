/*
 * Reports class animation calls on `UIView` in a file that never reads the Reduce Motion setting
 * itself. `visit` handles each call node once, keyed by its start offset. In precise mode it first
 * asks a `UIKitAnimationMotion`, built lazily over the tree root, whether the animation moves
 * content noticeably, and it skips layout that follows the keyboard. The file-wide marker search
 * runs only on first need and its answer is cached. Outside precise mode the finding is reported
 * directly; in precise mode it goes through a condition over a shared copy of the source text.
 */
#include "rules/uikit/UIKitReduceMotionRule.h"

#include "rules/framework/FindingBuilder.h"
#include "rules/toolkit/MotionCheckHelpers.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/uikit/toolkit/UIKitAnimationMotion.h"
#include "rules/words/ControlNames.h"

namespace kestrivane::rules {

namespace {

// `UIView.animate(...)` and its siblings, called on the `UIView` class itself.
bool isUIKitAnimationCall(SyntaxNode call) {
  // Only a member access such as `UIView.animate(...)` qualifies; a bare `animate(...)` call,
  // whose callee is no member access, is rejected.
  SyntaxNode callee = call.calledExpression();
  if (!callee.is(NodeKind::MemberAccess)) return false;
  SyntaxNode base = callee.base();
  return base.is(NodeKind::DeclRef) && base.baseName() == "UIView" &&
         containsWord(uiKitAnimationCallNames(), callee.memberName());
}

// Layout that follows the keyboard (in a keyboard notification's handler, timed by the
// keyboard's own animation): the system moves the keyboard either way; not motion of its own.
bool followsKeyboard(SyntaxNode call) {
  // Closures are checked and then passed through, but the first enclosing function ends the search
  // either way. So a closure inside `func keyboardWillShow(_:)` matches through the function's
  // text, while an outer closure beyond an unrelated function is never reached.
  for (SyntaxNode ancestor = call.parent(); ancestor; ancestor = ancestor.parent()) {
    if (!ancestor.is(NodeKind::FunctionDecl) && !ancestor.is(NodeKind::ClosureExpr)) continue;
    // The whole text is searched, signature and body together, so a parameter or selector naming
    // the keyboard counts as much as the function's name.
    const std::string_view text = ancestor.trimmedText();
    if (text.find("keyboard") != std::string_view::npos ||
        text.find("Keyboard") != std::string_view::npos) {
      return true;
    }
    if (ancestor.is(NodeKind::FunctionDecl)) return false;
  }
  return false;
}

}  // namespace

const RuleInfo& UIKitReduceMotionRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.UIKIT.REDUCE_MOTION",
      .name = "Animation Without Reduce Motion Check",
      .description = "Animations should respect the user's Reduce Motion accessibility preference",
      .severity = Severity::minor,
      .category = IssueCategory::motion,
      .framework = Framework::uikit,
      .wcagReferences = {&WCAGReferences::animationFromInteractions()},
  };
  return info;
}

bool UIKitReduceMotionRule::hasOwnReduceMotionCheck() {
  // The optional separates "not yet searched" from a cached answer, so a false result is kept too
  // and the source is scanned only once.
  if (!hasOwnReduceMotionCheck_) {
    hasOwnReduceMotionCheck_ =
        containsAnyMarker(context().sourceCode(), uiKitReduceMotionMarkers());
  }
  return *hasOwnReduceMotionCheck_;
}

void UIKitReduceMotionRule::visit(SyntaxNode node) {
  uint32_t key = node.fullStart();
  if (processedPositions_.contains(key) || !isUIKitAnimationCall(node)) return;
  processedPositions_.insert(key);
  // The file's own reading comes first: the project's helpers are asked about only for motion.
  if (context().precise()) {
    // Built on the first animation call in precise mode and reused for every later call.
    if (!motion_) motion_.emplace(root());
    if (!motion_->movesNoticeably(node) || followsKeyboard(node)) return;
  }
  // Runs after the motion filter, so the source scan happens only when a finding could follow.
  if (hasOwnReduceMotionCheck()) return;
  Finding finding = makeNodeFinding(
      staticInfo(), context(), node,
      FindingText{
          .title = "UIKit animation without reduce motion check",
          .description = "This animation may cause discomfort for users with motion sensitivity. "
                         "Check UIAccessibility.isReduceMotionEnabled before animating.",
          .severity = Severity::minor,
          .confidence = 0.6,
          .category = IssueCategory::motion,
          .framework = Framework::uikit,
          .summary = "UIKit animation without UIAccessibility.isReduceMotionEnabled check",
          .suggestion = "Check UIAccessibility.isReduceMotionEnabled before running animations",
          .patch = "if !UIAccessibility.isReduceMotionEnabled { /* animation */ }",
          .references = {appleReference(
              "Apple Developer - isReduceMotionEnabled",
              "/documentation/uikit/uiaccessibility/1615133-isreducemotionenabled")},
      },
      kShortSnippetCap);
  // Outside precise mode, a file with no marker is enough to report.
  if (!context().precise()) {
    report(std::move(finding));
    return;
  }
  // A project helper that reads the setting, called here, honours it.
  if (!source_) source_ = std::make_shared<const std::string>(context().sourceCode());
  // The source text is copied into a shared string once and reused by every later finding, so the
  // deferred condition can keep it alive.
  reportIf(std::move(finding), unlessNamesProjectMotionCheck(source_, uiKitAnimationCallNames()));
}

}  // namespace kestrivane::rules
