#pragma once

#include <cstdint>
#include <unordered_set>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Reports an .accessibilityLabel("...") whose text leaves out the visible text of the view it
// labels: Voice Control users speak what they see.
class SwiftUILabelInNameRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;

 private:
  std::unordered_set<uint32_t> processedPositions_;
};

}  // namespace kestrivane::rules
