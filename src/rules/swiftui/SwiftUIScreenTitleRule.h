#pragma once

#include <cstdint>
#include <unordered_set>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// A NavigationView / NavigationStack / NavigationSplitView whose content sets no
// .navigationTitle(...). In precise mode `.navigationBarTitle(...)` and a principal toolbar item
// count as titles too, and so does a title in a property or function of the file the content
// uses; a container that only wraps a screen defined elsewhere is left to that screen, and one
// that only hosts the search field of a titled view is no screen of its own.
class SwiftUIScreenTitleRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;

 private:
  std::unordered_set<uint32_t> processedPositions_;
};

}  // namespace kestrivane::rules
