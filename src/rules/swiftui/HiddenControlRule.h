#pragma once

#include "rules/framework/Rule.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

// Precise mode only. `.accessibilityHidden(true)` on a control, or on a view that holds one
// (a control or a tap gesture inside it), so that people using VoiceOver, Switch Control or
// Full Keyboard Access cannot reach it. Left alone when the same action is offered another
// way: an accessibility action, adjustable action or representation on a view around it or on
// a view beside it in the same container, or when the control is also made invisible
// (`.hidden()`, `.opacity(0)`).
class HiddenControlRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  // Precise mode only, and only files that hide a view (`.accessibilityHidden(true)`, or the
  // older `.accessibility(hidden: true)`).
  NodeKindSet interests() const override {
    const std::string_view source = context().sourceCode();
    if (!context().precise() ||
        (!mentions(source, "accessibilityHidden") && !mentions(source, "accessibility(hidden"))) {
      return {};
    }
    return {NodeKind::CallExpr};
  }
  void visit(SyntaxNode node) override;
};

}  // namespace kestrivane::rules
