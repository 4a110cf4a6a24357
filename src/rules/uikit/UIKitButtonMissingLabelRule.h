#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "rules/framework/Rule.h"
#include "rules/uikit/toolkit/UIKitViewTracking.h"

namespace kestrivane::rules {

// A UIButton given an empty or nil title that never receives an accessibility label.
// Buttons are known by the names of variables this file declares as UIButton; the decision
// is taken after the whole file has been walked.
class UIKitButtonMissingLabelRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override {
    return {NodeKind::SourceFile, NodeKind::VariableDecl, NodeKind::CallExpr,
            NodeKind::SequenceExpr};
  }
  void visit(SyntaxNode node) override;
  void visitPost(SyntaxNode node) override;

 private:
  void visitVariableDecl(SyntaxNode decl);
  void visitCall(SyntaxNode call);
  void visitSequence(SyntaxNode sequence);
  void emitFinding(const std::string& buttonName, const RecordedPlace& place);

  std::unordered_set<std::string> buttonVariables_;
  std::unordered_set<std::string> buttonsWithEmptyTitle_;
  std::unordered_set<std::string> buttonsWithTitle_;  // given a non-empty title somewhere
  std::unordered_set<std::string> buttonsWithAccessibilityLabel_;
  std::unordered_map<std::string, RecordedPlace> buttonDeclarationLocations_;
  std::unordered_map<std::string, RecordedPlace> emptyTitleLocations_;
};

}  // namespace kestrivane::rules
