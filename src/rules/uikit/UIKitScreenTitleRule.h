#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "rules/Rule.h"

namespace kestrivane::rules {

// A view controller class (directly inheriting a UIKit view controller) whose body never
// assigns a `title` member nor calls `setTitle`. Decided once the whole file was walked.
class UIKitScreenTitleRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override {
    return {NodeKind::SourceFile, NodeKind::ClassDecl, NodeKind::SequenceExpr, NodeKind::CallExpr};
  }
  void visit(SyntaxNode node) override;
  void visitPost(SyntaxNode node) override;

 private:
  void enterClass(SyntaxNode declaration);
  void emitFinding(const std::string& className, syntax::SourcePosition position);

  std::map<std::string, syntax::SourcePosition> viewControllerClasses_;
  std::set<std::string> classesWithTitle_;
  std::optional<std::string> currentClassName_;
};

}  // namespace kestrivane::rules
