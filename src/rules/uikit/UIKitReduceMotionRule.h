#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>

#include "rules/Rule.h"

namespace kestrivane::rules {

// `UIView` class animations in a file that never consults the Reduce Motion preference.
class UIKitReduceMotionRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;

 private:
  bool hasReduceMotionCheck();

  std::optional<bool> hasReduceMotionCheck_;  // searched once per file, on first need
  std::unordered_set<uint32_t> processedPositions_;
};

}  // namespace kestrivane::rules
