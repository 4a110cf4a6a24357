#pragma once

#include <cstdint>
#include <unordered_set>

#include "rules/Rule.h"

namespace kestrivane::rules {

// A SwiftUI Image with neither an accessibility label nor a decorative mark; reported more
// severely when it is the only content of a Button. In precise mode an image in a `Label`'s
// icon or in the label of a button or link is left to the control: its text names it, or the
// missing-label rule reports the control.
class ImageDecorativeRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;

 private:
  std::unordered_set<uint32_t> processedPositions_;
};

}  // namespace kestrivane::rules
