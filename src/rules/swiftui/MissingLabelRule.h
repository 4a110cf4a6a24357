#pragma once

#include <cstdint>
#include <unordered_set>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// A SwiftUI Button whose visible label is an image and that has no accessibility label. In
// precise mode links (`Link`, `NavigationLink`) that show only an image are judged the same way.
class MissingLabelRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;

 private:
  std::unordered_set<uint32_t> processedPositions_;
};

}  // namespace kestrivane::rules
