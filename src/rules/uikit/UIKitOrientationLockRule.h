#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// supportedInterfaceOrientations implementations that return only portrait or only
// landscape masks, and every preferredInterfaceOrientationForPresentation() function.
// Precise mode leaves alone masks computed at run time (read from Info.plist or a property).
class UIKitOrientationLockRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override {
    return {NodeKind::FunctionDecl, NodeKind::VariableDecl};
  }
  void visit(SyntaxNode node) override;

 private:
  void checkOrientationFunction(SyntaxNode declaration);
  void checkOrientationProperty(SyntaxNode declaration, SyntaxNode binding);
  void emitFinding(SyntaxNode node, std::string_view restriction);

  std::unordered_set<uint32_t> processedPositions_;
};

}  // namespace kestrivane::rules
