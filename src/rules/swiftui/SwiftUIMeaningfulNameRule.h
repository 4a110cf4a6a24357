#pragma once

#include <cstdint>
#include <unordered_set>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Reports an .accessibilityLabel("...") naming the control type ("Play button"), which VoiceOver
// already announces.
class SwiftUIMeaningfulNameRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;

 private:
  std::unordered_set<uint32_t> processedPositions_;
};

}  // namespace kestrivane::rules
