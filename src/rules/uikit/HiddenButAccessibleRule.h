#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "rules/framework/Rule.h"
#include "rules/uikit/toolkit/UIKitViewTracking.h"

namespace kestrivane::rules {

// A view set `isHidden = true` that stays exposed to assistive technologies: declared an
// accessibility element, or with `accessibilityElementsHidden` explicitly false. Any variable
// (or property of self) is judged; the decision is taken after the whole file has been walked.
// Precise mode judges views faded out with `alpha = 0` instead, which VoiceOver still reaches,
// unless the file also hides them or takes them out of VoiceOver somewhere.
class HiddenButAccessibleRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::SourceFile, NodeKind::SequenceExpr}; }
  void visit(SyntaxNode node) override;
  void visitPost(SyntaxNode node) override;

 private:
  void emitFinding(const std::string& viewName, const RecordedPlace& place,
                   bool isExplicitlyAccessible);

  std::unordered_map<std::string, RecordedPlace> hiddenViews_;
  std::unordered_map<std::string, bool> accessibilityElementViews_;
  std::unordered_map<std::string, bool> accessibilityElementsHiddenViews_;
  std::unordered_map<std::string, RecordedPlace> transparentViews_;
  // Views set `isAccessibilityElement = false` or `accessibilityElementsHidden = true` anywhere.
  std::unordered_set<std::string> everLeftOutViews_;
};

}  // namespace kestrivane::rules
