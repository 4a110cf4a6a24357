#pragma once

#include <vector>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Precise mode only. A tap gesture recognizer added to a view that is not a control, where the
// file never gives that view the `.button` or `.link` trait or custom actions: VoiceOver reads
// it as plain content, and Switch Control and Full Keyboard Access may not reach it. Decided
// once the whole file has been seen, since traits are often set after the recognizer.
// Left alone: taps on controls, on a screen's or a list's background (`view`, `tableView`,
// `contentView`, a cell), recognizers that let touches through (`cancelsTouchesInView = false`)
// or need several taps (shortcuts), and taps that dismiss the keyboard or open debug screens.
class UIKitTapGestureTraitRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr, NodeKind::SourceFile}; }
  void visit(SyntaxNode node) override;
  void visitPost(SyntaxNode node) override;

 private:
  std::vector<SyntaxNode> additions_;  // the file's `addGestureRecognizer(...)` calls
};

}  // namespace kestrivane::rules
