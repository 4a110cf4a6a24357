#include "rules/swiftui/ControlMissingLabelRule.h"

#include <string>

#include "rules/framework/FindingBuilder.h"
#include "rules/swiftui/toolkit/AccessibilityModifier.h"
#include "rules/swiftui/toolkit/ControlLabel.h"
#include "rules/swiftui/toolkit/SwiftUIControls.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

enum class LabelKind { titled, empty, absent };

// The control's name as written, when it is one of the labelled form controls.
std::string_view formControlName(SyntaxNode call) {
  if (!isControlCall(call)) return {};
  const SyntaxNode callee = call.calledExpression();
  const std::string_view name =
      callee.is(NodeKind::MemberAccess) ? callee.memberName() : callee.baseName();
  for (std::string_view control :
       {"TextField", "SecureField", "Toggle", "Slider", "Stepper", "Picker", "DatePicker"}) {
    if (control == name) return name;
  }
  return {};
}

bool isEmptyText(SyntaxNode expression) {
  if (isEmptyOrNil(expression)) return expression.is(NodeKind::StringLiteral);
  if (isCallNamed(expression, "EmptyView")) return true;
  if (isCallNamed(expression, "Text")) {
    const SyntaxNode first = expression.firstArgument();
    return first && !first.hasLabel() && first.expression().is(NodeKind::StringLiteral) &&
           isEmptyOrNil(first.expression());
  }
  return false;
}

// A label view or closure: nothing in it, or only an empty text or `EmptyView()`.
bool showsNothing(SyntaxNode label) {
  if (!label.is(NodeKind::ClosureExpr)) return isEmptyText(label);
  for (SyntaxNode list : label.children()) {
    if (!list.is(NodeKind::CodeBlockItemList)) continue;
    for (SyntaxNode statement : list.children()) {
      if (!isEmptyText(statement)) return false;
    }
  }
  return true;
}

// `Slider(value: $v) { editing in ... }`: a closure with parameters is a callback, not a label.
bool takesParameters(SyntaxNode closure) {
  for (SyntaxNode child : closure.children()) {
    if (child.is(NodeKind::ClosureSignature)) return true;
  }
  return false;
}

LabelKind labelKind(SyntaxNode call, std::string_view control) {
  const SyntaxNode first = call.firstArgument();
  if (first && !first.hasLabel() && !first.expression().is(NodeKind::ClosureExpr)) {
    return isEmptyText(first.expression()) ? LabelKind::empty : LabelKind::titled;
  }
  if (const SyntaxNode label = argumentLabeled(call, "label")) {
    return showsNothing(label.expression()) ? LabelKind::empty : LabelKind::titled;
  }
  for (const SyntaxNode extra : call.additionalTrailingClosures()) {
    if (extra.label() == "label") {
      return showsNothing(extra.expression()) ? LabelKind::empty : LabelKind::titled;
    }
  }
  // A picker's trailing closure holds its choices, not its label.
  const SyntaxNode closure = call.trailingClosure();
  if (closure && control != "Picker" && !takesParameters(closure)) {
    return showsNothing(closure) ? LabelKind::empty : LabelKind::titled;
  }
  return LabelKind::absent;
}

bool isCombiningChildren(SyntaxNode modifier) {
  if (!isModifierCall(modifier, "accessibilityElement")) return false;
  const SyntaxNode children = argumentLabeled(modifier, "children");
  return children && children.expression().trimmedText() == ".combine";
}

bool mentionsStyle(SyntaxNode modifier, std::string_view style) {
  const std::string lowered = lowercased(modifier.text());
  return lowered.find("pickerstyle") != std::string::npos &&
         lowered.find(style) != std::string::npos;
}

// A style whose choices are elements that read their own text: the segments of a segmented
// picker (also when the style is chosen conditionally, `.if(wide) { $0.pickerStyle(...) }`),
// the day cells of a graphical date picker, each read with its full date.
bool drawsSelfNamingChoices(SyntaxNode modifier, std::string_view control) {
  if (control == "Picker") return mentionsStyle(modifier, "segmented");
  if (control == "DatePicker") return mentionsStyle(modifier, "graphical");
  return false;
}

// Something other than the label names the control, or nobody meets it.
bool isNamedOtherwise(SyntaxNode call, std::string_view control) {
  if (argumentLabeled(call, "prompt")) return true;
  for (const SyntaxNode modifier : modifiersApplyingTo(call)) {
    if (isAccessibilityLabelModifier(modifier) ||
        isModifierCall(modifier, "accessibilityLabeledPair") || isCombiningChildren(modifier) ||
        hidesFromAccessibility(modifier) || offersAccessibilityAction(modifier)) {
      return true;
    }
    if (drawsSelfNamingChoices(modifier, control)) return true;
  }
  for (SyntaxNode ancestor = call.parent(); ancestor; ancestor = ancestor.parent()) {
    if (isCallNamed(ancestor, "LabeledContent")) return true;
    // A picker in a menu's content is drawn inline: each choice is a menu item with its text.
    if (control == "Picker" && isCallNamed(ancestor, "Menu") &&
        !controlLabelOf(ancestor).contains(call)) {
      return true;
    }
  }
  return false;
}

}  // namespace

const RuleInfo& ControlMissingLabelRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.CONTROL_MISSING_LABEL",
      .name = "Form Control Without Label",
      .description =
          "Text fields, toggles, sliders, steppers, pickers and date pickers need a "
          "label that names them for assistive technologies",
      .severity = Severity::major,
      .category = IssueCategory::semantics,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::nameRoleValue(), &WCAGReferences::infoAndRelationships(),
                         &WCAGReferences::labelsOrInstructions()},
  };
  return info;
}

void ControlMissingLabelRule::visit(SyntaxNode node) {
  if (!context().precise()) return;
  const std::string_view control = formControlName(node);
  if (control.empty()) return;
  const LabelKind kind = labelKind(node, control);
  if (kind == LabelKind::titled || isNamedOtherwise(node, control)) return;
  const std::string name(control);
  const std::string what = kind == LabelKind::empty ? "an empty label" : "no label";
  report(makeNodeFinding(
      staticInfo(), context(), node,
      FindingText{
          .title = name + " without a label",
          .description = "This " + name + " has " + what +
                         " and no accessibility label. VoiceOver announces only its kind and "
                         "value, so people do not know what it sets.",
          .severity = Severity::major,
          .confidence = 0.85,
          .category = IssueCategory::semantics,
          .framework = Framework::swiftui,
          .summary = name + " with " + what,
          .suggestion = "Give the " + name +
                        " a title that says what it sets (hide it with .labelsHidden() if the "
                        "design shows the name elsewhere), or add .accessibilityLabel(...)",
          .patch = ".accessibilityLabel(\"TODO: Name what this sets\")",
          .references = {appleReference("Apple Developer - labelsHidden()",
                                        "/documentation/swiftui/view/labelshidden()")},
      }));
}

}  // namespace kestrivane::rules
