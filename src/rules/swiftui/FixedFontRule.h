#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// A `.font(...)` modifier whose font has a fixed point size and so ignores Dynamic Type.
// Precise mode looks through the font's own modifiers (`.system(size: 10).bold()`) and
// leaves alone fonts that size a symbol image or a one-letter glyph, a text whose value names
// a glyph (`Text(emoji)`, `Text(verbatim: icon.unicode)`), fonts inside a view drawing an
// image, icon, avatar or emoji, or a view every place of the project hides from VoiceOver,
// sizes that already scale, and sizes the view's own text-size controls change.
class FixedFontRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;

 private:
  // The file's names that hold a scaling or user-adjusted size, found on first need.
  const std::unordered_set<std::string>& scalingSizeNames();

  std::unordered_set<uint32_t> processedPositions_;
  std::optional<std::unordered_set<std::string>> scalingSizeNames_;
};

}  // namespace kestrivane::rules
