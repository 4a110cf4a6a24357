#pragma once

#include "rules/framework/Rule.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

// Precise mode only. `.accessibilityElement(children: .ignore)`, or `.accessibilityElement()`
// (which ignores too), on a container that holds a control: the new element drops the
// control's own action, so people using assistive technologies cannot operate it. Left alone
// when the element offers actions of its own (`.accessibilityAction`, `.accessibilityActions`,
// an adjustable action or a representation), and when the element is made from a control
// itself. `.combine` keeps the children's actions and is fine.
class GroupHidesControlsRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  // Precise mode only, and only files that write `.accessibilityElement(...)`.
  NodeKindSet interests() const override {
    if (!context().precise() ||
        !mentions(context().sourceCode(), "accessibilityElement")) {
      return {};
    }
    return {NodeKind::CallExpr};
  }
  void visit(SyntaxNode node) override;
};

}  // namespace kestrivane::rules
