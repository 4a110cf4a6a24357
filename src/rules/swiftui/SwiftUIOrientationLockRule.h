#pragma once

#include <cstddef>
#include <string_view>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Text that restricts the supported interface orientations. Works on the file's text and
// lines, not on the tree, so it decides once the walk reaches the end of the file. Precise
// mode reads the tree instead and reports each real lock once (see OrientationLocks.h).
class SwiftUIOrientationLockRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::SourceFile}; }
  void visitPost(SyntaxNode node) override;

 private:
  void reportLocks(SyntaxNode root);
  // One finding for line `lineIndex` of the source lines (0-based).
  void emitFinding(size_t lineIndex, std::string_view word);
};

}  // namespace kestrivane::rules
