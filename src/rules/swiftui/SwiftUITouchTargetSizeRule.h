#pragma once

#include <cstdint>
#include <unordered_set>

#include <nlohmann/json_fwd.hpp>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// A `.frame(...)` inside an interactive SwiftUI control whose literal width or height is below
// the minimum touch-target size. In precise mode only a frame in the control's label counts, and
// not one on a decoration beside a text there (the whole row is the target).
class SwiftUITouchTargetSizeRule final : public Rule {
 public:
  struct Options {
    int64_t minSize = 44;
    static Options fromJson(const nlohmann::json& json);
    nlohmann::json toJson() const;
    bool operator==(const Options&) const = default;
  };
  static Options defaultOptions();

  explicit SwiftUITouchTargetSizeRule(Options options = defaultOptions());

  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;

  const Options& options() const { return options_; }

 private:
  Options options_;
  std::unordered_set<uint32_t> processedPositions_;
};

}  // namespace kestrivane::rules
