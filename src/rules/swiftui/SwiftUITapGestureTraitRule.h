#pragma once

#include <optional>

#include "rules/framework/Rule.h"
#include "rules/swiftui/toolkit/LocalDeclarations.h"

namespace kestrivane::rules {

// Precise mode only. A view made tappable with `.onTapGesture` that is not a control and that
// nothing announces as one: no `.isButton` or `.isLink` trait and no accessibility action on it
// or on a view around it, and not hidden from assistive technologies. VoiceOver reads it as
// plain content, so people do not learn that it does something.
// Left alone: a tap on a control, inside a button's label or a button or toggle style, a double tap
// (a shortcut), a tap on a bare colour or shape behind the content (a backdrop that dismisses), and
// a tap that only moves the focus or dismisses the keyboard.
class SwiftUITapGestureTraitRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override;

 private:
  std::optional<TypeIndex> fileTypes_;  // made on first need
};

}  // namespace kestrivane::rules
