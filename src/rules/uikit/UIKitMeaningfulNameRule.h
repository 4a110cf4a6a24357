#pragma once

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Reports `x.accessibilityLabel = "..."` whose literal names the control type, which
// VoiceOver already announces from the element's traits.
class UIKitMeaningfulNameRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::SequenceExpr}; }
  void visit(SyntaxNode node) override;
};

}  // namespace kestrivane::rules
