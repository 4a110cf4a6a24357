#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "rules/framework/Rule.h"
#include "rules/uikit/toolkit/UIKitAnimationMotion.h"

namespace kestrivane::rules {

// `UIView` class animations in a file that never consults the Reduce Motion preference. In
// precise mode only animations that move content noticeably count (see UIKitAnimationMotion),
// and a file that calls one of the project's own Reduce Motion helpers consults it.
class UIKitReduceMotionRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;

 private:
  // The file reads the setting itself.
  bool hasOwnReduceMotionCheck();

  std::optional<bool> hasOwnReduceMotionCheck_;  // searched once per file, on first need
  std::shared_ptr<const std::string> source_;    // the file's text, for the project's answer
  std::unordered_set<uint32_t> processedPositions_;
  std::optional<UIKitAnimationMotion> motion_;  // precise mode, made on first need
};

}  // namespace kestrivane::rules
