#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>

#include "rules/NodeIndexSet.h"
#include "rules/Rule.h"

namespace kestrivane::rules {

// SwiftUI animations in a file that never consults the Reduce Motion preference. In precise
// mode only animations that move content count: a modifier chain that offsets, scales,
// rotates or slides its view, a `withAnimation` in a type whose views do or that changes
// state named for placement (`offset`, `cameraPosition`), or a loop.
class SwiftUIReduceMotionRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;

 private:
  bool hasReduceMotionCheck();
  // Precise mode: the animation `call` starts moves content.
  bool animatesMotion(SyntaxNode call);
  // The type declaring `node` (with its extensions in the file; the whole file outside any
  // type) uses a moving modifier somewhere.
  bool typeUsesMovingModifier(SyntaxNode node);
  const NodeIndexSet& movingModifiers();

  std::optional<bool> hasReduceMotionCheck_;  // searched once per file, on first need
  std::unordered_set<uint32_t> processedPositions_;
  std::map<std::string, bool, std::less<>> typeMotion_;  // by type name; "" for the file
  std::optional<NodeIndexSet> movingModifiers_;          // precise mode, found on first need
};

}  // namespace kestrivane::rules
