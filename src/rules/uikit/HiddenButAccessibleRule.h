#pragma once

#include <string>
#include <unordered_map>

#include "rules/Rule.h"
#include "rules/uikit/UIKitViewTracking.h"

namespace kestrivane::rules {

// A view set `isHidden = true` that stays exposed to assistive technologies: declared an
// accessibility element, or with `accessibilityElementsHidden` explicitly false. Any variable
// (or property of self) is judged; the decision is taken after the whole file has been walked.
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
};

}  // namespace kestrivane::rules
