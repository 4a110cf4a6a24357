#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "rules/framework/Rule.h"
#include "rules/toolkit/NodeIndexSet.h"
#include "rules/toolkit/OwnCallables.h"

namespace kestrivane::rules {

// SwiftUI animations in a file that never consults the Reduce Motion preference. In precise
// mode only animations that move content count: a modifier chain that offsets, scales,
// rotates or slides its view, a `withAnimation` in a type whose views do or that changes
// state named for placement (`offset`, `cameraPosition`), itself or through a closure or
// function of the file it calls, or a loop. What follows the user's own drag is left alone.
class SwiftUIReduceMotionRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;

 private:
  // The file reads the setting itself, or through a helper of its own.
  bool hasOwnReduceMotionCheck();
  // Precise mode: the animation `call` starts moves content.
  bool animatesMotion(SyntaxNode call);
  // The type declaring `node` (with its extensions in the file; the whole file outside any
  // type) uses a moving modifier somewhere.
  bool typeUsesMovingModifier(SyntaxNode node);
  const NodeIndexSet& movingModifiers();
  // The closure, or a closure or function of the file it calls, changes placement state.
  bool changesMovingState(SyntaxNode closure);
  // A modifier of the type declaring `call` (the file outside any type), a moving one when
  // `movingOnly`, reads one of the state `names`.
  bool readsMovingState(SyntaxNode call, const std::vector<std::string_view>& names,
                        bool movingOnly);
  const std::unordered_set<std::string>& gestureDrivenState();

  std::optional<bool> hasOwnReduceMotionCheck_;  // searched once per file, on first need
  std::shared_ptr<const std::string> source_;    // the file's text, for the project's answer
  std::unordered_set<uint32_t> processedPositions_;
  std::map<std::string, bool, std::less<>> typeMotion_;  // by type name; "" for the file
  std::optional<NodeIndexSet> movingModifiers_;          // precise mode, found on first need
  std::optional<OwnCallables> ownCallables_;             // precise mode, found on first need
  std::optional<std::unordered_set<std::string>> gestureDrivenState_;  // likewise
};

}  // namespace kestrivane::rules
