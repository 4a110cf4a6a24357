#include "rules/swiftui/toolkit/SwiftUIControls.h"

#include <array>
#include <string_view>

#include "rules/swiftui/toolkit/ModifierChain.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

constexpr std::array<std::string_view, 19> kControlNames{
    "Button",      "Link",       "NavigationLink",  "Menu",         "Toggle",
    "Picker",      "TextField",  "SecureField",     "TextEditor",   "Slider",
    "Stepper",     "DatePicker", "MultiDatePicker", "ColorPicker",  "ShareLink",
    "PasteButton", "EditButton", "RenameButton",    "PhotosPicker",
};

bool isControlName(std::string_view name) {
  for (std::string_view control : kControlNames) {
    if (control == name) return true;
  }
  return false;
}

// `base.member(...)`: the base the modifier is applied to, or null.
SyntaxNode modifiedView(SyntaxNode call) {
  if (!call.is(NodeKind::CallExpr)) return {};
  const SyntaxNode callee = call.calledExpression();
  return callee.is(NodeKind::MemberAccess) ? callee.base() : SyntaxNode{};
}

bool argumentsMention(SyntaxNode call, std::string_view text) {
  const SyntaxNode arguments = call.argumentList();
  return arguments && arguments.text().find(text) != std::string_view::npos;
}

bool isLiteralTrue(SyntaxNode argument) {
  return argument && argument.expression().is(NodeKind::BooleanLiteral) &&
         argument.expression().trimmedText() == "true";
}

// Modifiers whose views are shown apart from the view they modify (a sheet, an alert, the
// toolbar) or reach assistive technologies as actions of their own (a context menu, swipe
// actions), or replace it for them (a representation).
constexpr std::array<std::string_view, 12> kApartModifiers{
    "sheet",
    "fullScreenCover",
    "popover",
    "alert",
    "confirmationDialog",
    "toolbar",
    "contextMenu",
    "swipeActions",
    "navigationDestination",
    "inspector",
    "accessibilityRepresentation",
    "accessibilityActions",
};

bool isApartModifier(SyntaxNode call) {
  const std::string_view name = calleeMemberName(call);
  if (name.empty()) return false;
  for (std::string_view apart : kApartModifiers) {
    if (apart == name) return true;
  }
  return false;
}

// True when `node` lies in the arguments of an apart modifier between it and `view`, `view`
// itself included.
bool isShownApart(SyntaxNode node, SyntaxNode view) {
  SyntaxNode current = node;
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (isApartModifier(ancestor) && current != ancestor.calledExpression()) return true;
    if (ancestor == view) return false;
    current = ancestor;
  }
  return false;
}

// True when `call` is one of the modifiers `view` is built from (`view` itself included).
bool isOnModifierPath(SyntaxNode call, SyntaxNode view) {
  for (SyntaxNode step = view; step; step = modifiedView(step)) {
    if (step == call) return true;
  }
  return false;
}

}  // namespace

bool isControlCall(SyntaxNode call) {
  if (!call.is(NodeKind::CallExpr)) return false;
  const SyntaxNode callee = call.calledExpression();
  if (callee.is(NodeKind::DeclRef)) return isControlName(callee.baseName());
  if (callee.is(NodeKind::MemberAccess)) {
    const SyntaxNode base = callee.base();
    return base.is(NodeKind::DeclRef) && base.baseName() == "SwiftUI" &&
           isControlName(callee.memberName());
  }
  return false;
}

bool isTapGestureModifier(SyntaxNode call) {
  return isModifierCall(call, "onTapGesture");
}

bool isTappedItself(SyntaxNode view) {
  for (SyntaxNode call = view; call; call = modifiedView(call)) {
    if (isTapGestureModifier(call)) return true;
  }
  return false;
}

bool holdsControl(SyntaxNode view) {
  if (isControlCall(view)) return true;
  for (SyntaxNode descendant : view.descendants()) {
    if (isControlCall(descendant) && !isShownApart(descendant, view)) return true;
    // A tap on the view itself is its own action, not one it holds.
    if (isTapGestureModifier(descendant) && !isShownApart(descendant, view) &&
        !isOnModifierPath(descendant, view)) {
      return true;
    }
  }
  return false;
}

std::vector<SyntaxNode> modifiersApplyingTo(SyntaxNode call) {
  std::vector<SyntaxNode> modifiers;
  for (SyntaxNode inner = modifiedView(call); inner; inner = modifiedView(inner)) {
    if (calleeMemberName(inner).empty()) break;
    modifiers.push_back(inner);
  }
  SyntaxNode current = call;
  for (SyntaxNode ancestor = call.parent(); ancestor; ancestor = ancestor.parent()) {
    // The path up runs through the callee only when `call` lies in the modified view.
    if (modifiedView(ancestor) && current == ancestor.calledExpression()) {
      modifiers.push_back(ancestor);
    }
    current = ancestor;
  }
  return modifiers;
}

bool addsButtonOrLinkTrait(SyntaxNode modifier) {
  const bool addsTraits =
      isModifierCall(modifier, "accessibilityAddTraits") ||
      (isModifierCall(modifier, "accessibility") && argumentLabeled(modifier, "addTraits"));
  return addsTraits &&
         (argumentsMention(modifier, ".isButton") || argumentsMention(modifier, ".isLink"));
}

bool offersAccessibilityAction(SyntaxNode modifier) {
  for (std::string_view name : {"accessibilityAction", "accessibilityActions",
                                "accessibilityAdjustableAction", "accessibilityRepresentation"}) {
    if (isModifierCall(modifier, name)) return true;
  }
  return false;
}

bool hidesFromAccessibility(SyntaxNode modifier) {
  if (isModifierCall(modifier, "accessibilityHidden")) {
    return isLiteralTrue(modifier.firstArgument());
  }
  return isModifierCall(modifier, "accessibility") &&
         isLiteralTrue(argumentLabeled(modifier, "hidden"));
}

bool ignoresChildren(SyntaxNode modifier) {
  if (!isModifierCall(modifier, "accessibilityElement")) return false;
  const SyntaxNode children = argumentLabeled(modifier, "children");
  if (!children) return modifier.arguments().empty();
  const SyntaxNode value = children.expression();
  return value.is(NodeKind::MemberAccess) && !value.base() && value.memberName() == "ignore";
}

Finding makeModifierFinding(const RuleInfo& rule, const RuleContext& context, SyntaxNode modifier,
                            FindingText text) {
  const SyntaxNode name = modifier.calledExpression().memberNameNode();
  const SyntaxNode from = name ? name : modifier;
  const syntax::SyntaxTree& tree = modifier.tree();
  const syntax::SourcePosition start = tree.position(from.start());
  const syntax::SourcePosition end = tree.position(modifier.end());
  const std::string_view code = tree.source().substr(from.start(), modifier.end() - from.start());
  return makeFindingAt(rule,
                       Location{context.filePath(), start.line, start.column, end.line, end.column},
                       trimWhitespace(code), std::move(text));
}

std::vector<SyntaxNode> wholeChainModifiers(SyntaxNode call) {
  return chainModifierCalls(outermostChainCall(call));
}

}  // namespace kestrivane::rules
