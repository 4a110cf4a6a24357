#pragma once

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Precise mode only. A form control (`TextField`, `SecureField`, `Toggle`, `Slider`, `Stepper`,
// `Picker`, `DatePicker`) whose label is empty (`Toggle("", isOn: $on)`) or absent
// (`Slider(value: $volume)`) and that nothing else names: no accessibility label on it or
// around it, no `LabeledContent` around it, no text field prompt, no group that combines it
// with the text beside it. A hidden label (`.labelsHidden()`) still names the control.
class ControlMissingLabelRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;
};

}  // namespace kestrivane::rules
