#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// A SwiftUI Image with neither an accessibility label nor a decorative mark; reported more
// severely when it is the only content of a Button. In precise mode an image in a `Label`'s
// icon or in the label of a button or link is left to the control: its text names it, or the
// missing-label rule reports the control. Precise mode also leaves out images shown with text
// that names them, images that are not on screen or not SwiftUI's, and images whose meaning
// the code creating the view decides.
class ImageDecorativeRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;

 private:
  std::unordered_set<uint32_t> processedPositions_;
  // Precise mode: whether this file can show SwiftUI images at all, worked out once.
  std::optional<bool> swiftUIFile_;
};

}  // namespace kestrivane::rules
