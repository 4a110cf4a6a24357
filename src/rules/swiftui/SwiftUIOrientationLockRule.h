#pragma once

#include "rules/Rule.h"

namespace kestrivane::rules {

// Text that restricts the supported interface orientations. Works on the file's text and
// lines, not on the tree, so it decides once the walk reaches the end of the file.
class SwiftUIOrientationLockRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::SourceFile}; }
  void visitPost(SyntaxNode node) override;
};

}  // namespace kestrivane::rules
