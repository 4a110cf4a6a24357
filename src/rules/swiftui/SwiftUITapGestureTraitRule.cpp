#include "rules/swiftui/SwiftUITapGestureTraitRule.h"

#include <initializer_list>
#include <string>

#include "rules/framework/FindingBuilder.h"
#include "rules/swiftui/toolkit/ControlLabel.h"
#include "rules/swiftui/toolkit/ModifierChain.h"
#include "rules/swiftui/toolkit/SwiftUIControls.h"
#include "rules/swiftui/toolkit/gestures/AnnouncedContent.h"
#include "rules/swiftui/toolkit/gestures/SameActionControl.h"
#include "rules/toolkit/EnclosingScope.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// `.onTapGesture(count: 2)` and more: a shortcut beside the ordinary way of doing the thing.
bool isMultipleTap(SyntaxNode tap) {
  const SyntaxNode count = argumentLabeled(tap, "count");
  if (!count) return false;
  const auto taps = literalDimension(count.expression());
  return taps && *taps > 1;
}

// The view the tap is applied to, below all of its modifiers.
SyntaxNode tappedView(SyntaxNode tap) {
  SyntaxNode view = tap;
  for (;;) {
    const SyntaxNode callee = view.is(NodeKind::CallExpr) ? view.calledExpression() : SyntaxNode{};
    if (!callee.is(NodeKind::MemberAccess) || !callee.base()) return view;
    const SyntaxNode base = callee.base();
    // `Color.black` is itself a member access; stop at the view, not inside its name.
    if (!base.is(NodeKind::CallExpr) || calleeMemberName(base).empty() || isControlCall(base)) {
      return base;
    }
    view = base;
  }
}

// A colour, rectangle or spacer: a backdrop with nothing to read, whose tap dismisses what
// lies on it. People using assistive technologies dismiss with the control the overlay offers.
bool isBackdrop(SyntaxNode view) {
  const std::string_view text = view.trimmedText();
  if (text.starts_with("Color.") || text.starts_with("Color(")) return true;
  return isCallNamedAny(view, {"Rectangle", "Spacer"});
}

bool mentionsAny(std::string_view lowered, std::initializer_list<std::string_view> words) {
  for (std::string_view word : words) {
    if (lowered.find(word) != std::string::npos) return true;
  }
  return false;
}

// Moves the focus or dismisses the keyboard (`isFocused = false`, `hideKeyboard()`), or
// dismisses a passing message (`dismissTooltip()`, `showTooltip = false`,
// `clearNotice()`): the field it serves is reachable on its own, and the message goes away
// by itself.
bool onlyTidiesUp(std::string_view statement) {
  const std::string lowered = lowercased(statement);
  if (mentionsAny(lowered, {"focus", "keyboard", "endediting", "resignfirstresponder"})) {
    return true;
  }
  return mentionsAny(lowered, {"tooltip", "notice", "toast", "snackbar"}) &&
         mentionsAny(lowered, {"dismiss", "hide", "clear", "= false", "= nil"});
}

// The tap's closure only tidies up (see above) and does nothing a person would look for.
bool onlyTidiesUpAfterTap(SyntaxNode tap) {
  SyntaxNode closure = tap.trailingClosure();
  if (!closure) {
    const SyntaxNode perform = argumentLabeled(tap, "perform");
    if (perform && perform.expression().is(NodeKind::ClosureExpr)) closure = perform.expression();
  }
  if (!closure) return false;
  size_t statements = 0;
  for (SyntaxNode list : closure.children()) {
    if (!list.is(NodeKind::CodeBlockItemList)) continue;
    for (SyntaxNode statement : list.children()) {
      if (statement.trimmedText().starts_with("//")) continue;
      ++statements;
      if (!onlyTidiesUp(statement.trimmedText())) return false;
    }
  }
  return statements > 0;
}

// A tap drawn by a button or toggle style: the control the style draws announces itself.
bool isInControlStyle(SyntaxNode tap) {
  const SyntaxNode type = enclosingTypeDeclaration(tap);
  if (!type) return false;
  for (const SyntaxNode inherited : type.inheritedTypes()) {
    const std::string_view name = inherited.trimmedText();
    if (name == "ButtonStyle" || name == "PrimitiveButtonStyle" || name == "ToggleStyle") {
      return true;
    }
  }
  return false;
}

// The view below the tap, with the modifiers applied before it.
SyntaxNode modifiedByTap(SyntaxNode tap) {
  const SyntaxNode callee = tap.calledExpression();
  return callee.is(NodeKind::MemberAccess) ? callee.base() : SyntaxNode{};
}

bool isAnnouncedOrHidden(SyntaxNode tap) {
  for (const SyntaxNode modifier : modifiersApplyingTo(tap)) {
    if (addsButtonOrLinkTrait(modifier) || offersAccessibilityAction(modifier) ||
        hidesFromAccessibility(modifier)) {
      return true;
    }
  }
  return false;
}

}  // namespace

const RuleInfo& SwiftUITapGestureTraitRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.TAP_GESTURE_TRAIT",
      .name = "Tap Gesture Without Button Trait",
      .description =
          "A view that responds to taps must be announced as a button or link, or "
          "offer an accessibility action",
      .severity = Severity::major,
      .category = IssueCategory::traits,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::nameRoleValue(), &WCAGReferences::keyboard()},
  };
  return info;
}

void SwiftUITapGestureTraitRule::visit(SyntaxNode node) {
  if (!context().precise() || !isTapGestureModifier(node)) return;
  if (isMultipleTap(node) || onlyTidiesUpAfterTap(node)) return;
  const SyntaxNode view = tappedView(node);
  if (isControlCall(view) || isBackdrop(view)) return;
  if (enclosingButtonOrLinkLabelling(node) || isInControlStyle(node)) return;
  if (isAnnouncedOrHidden(node)) return;
  // A row that is, or holds, an element announced as a button: activating it taps the row.
  // Or it holds a button that runs what the tap runs.
  HeldViews held;
  if (const SyntaxNode modified = modifiedByTap(node)) {
    if (holdsButtonWithSameAction(modified, node)) return;
    held = heldViews(modified);
    if (held.addsTrait) return;
  }
  Finding finding = makeModifierFinding(
      staticInfo(), context(), node,
      FindingText{
          .title = "Tappable view not announced as a button",
          .description =
              "This view responds to .onTapGesture but is not a control, and no .isButton or "
              ".isLink trait or accessibility action is applied to it or to a view around it. "
              "VoiceOver reads it as plain content, so people do not learn that it can be "
              "activated, and Full Keyboard Access cannot reach it.",
          .severity = Severity::major,
          .confidence = 0.8,
          .category = IssueCategory::traits,
          .framework = Framework::swiftui,
          .summary = "Tap gesture on a view with no button trait or accessibility action",
          .suggestion = "Make the view a Button, or add .accessibilityAddTraits(.isButton) to "
                        "it (with .accessibilityElement(children: .combine) on a group)",
          .patch = ".accessibilityAddTraits(.isButton)",
          .references = {appleReference("Apple Developer - accessibilityAddTraits(_:)",
                                        "/documentation/swiftui/view/accessibilityaddtraits(_:)")},
      });
  if (held.typeNames.empty()) {
    report(std::move(finding));
  } else if (!context().projectFactsToCome() && !context().projectFacts()) {
    // No table: the file's own types stand in for it.
    if (!namesAnnouncedFileType(held.typeNames, root(), fileTypes_)) report(std::move(finding));
  } else {
    reportIf(std::move(finding), [names = std::move(held.typeNames)](const ProjectFacts& facts) {
      return !namesAnnouncedType(names, facts);
    });
  }
}

}  // namespace kestrivane::rules
