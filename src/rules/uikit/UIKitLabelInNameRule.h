#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "rules/Rule.h"

namespace kestrivane::rules {

// Reports a UIKit element whose literal accessibility label leaves out its literal visible
// text (setTitle, .text or .title), paired by variable name anywhere in the file.
class UIKitLabelInNameRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override {
    return {NodeKind::CallExpr, NodeKind::SequenceExpr, NodeKind::SourceFile};
  }
  void visit(SyntaxNode node) override;
  void visitPost(SyntaxNode node) override;

 private:
  struct LabelAssignment {
    std::string label;
    int64_t line = 0;
    int64_t column = 0;
  };

  void reportAll();

  // Last literal visible text and last literal label per name, in document order.
  std::map<std::string, std::string, std::less<>> visibleTexts_;
  std::map<std::string, LabelAssignment, std::less<>> accessibilityLabels_;
};

}  // namespace kestrivane::rules
