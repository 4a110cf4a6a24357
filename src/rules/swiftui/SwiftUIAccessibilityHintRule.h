#pragma once

#include <cstdint>
#include <unordered_set>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Suggests an accessibility hint for a Button whose literal title names a consequential action.
class SwiftUIAccessibilityHintRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;

 private:
  std::unordered_set<uint32_t> processedPositions_;
};

}  // namespace kestrivane::rules
