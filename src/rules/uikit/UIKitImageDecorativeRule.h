#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "rules/Rule.h"
#include "rules/uikit/UIKitViewTracking.h"

namespace kestrivane::rules {

// A UIImageView that gets neither an accessibility label nor `isAccessibilityElement = false`.
// Image views are known by the names of variables this file declares as UIImageView; the
// decision is taken after the whole file has been walked.
class UIKitImageDecorativeRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override {
    return {NodeKind::SourceFile, NodeKind::VariableDecl, NodeKind::SequenceExpr};
  }
  void visit(SyntaxNode node) override;
  void visitPost(SyntaxNode node) override;

 private:
  void visitSequence(SyntaxNode sequence);
  void emitFinding(const std::string& imageName, const RecordedPlace& place);

  std::unordered_set<std::string> imageViews_;
  std::unordered_map<std::string, RecordedPlace> imageViewDeclarations_;
  std::unordered_set<std::string> hasAccessibilityLabel_;
  std::unordered_set<std::string> notAccessibilityElement_;
};

}  // namespace kestrivane::rules
