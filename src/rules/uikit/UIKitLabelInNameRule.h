#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Reports a UIKit element whose literal accessibility label leaves out its literal visible
// text (setTitle, .text or .title), paired by variable name anywhere in the file; in precise
// mode only within the same function or closure, and only for text a person reads and speaks.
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

  // A variable: its name within a code scope (the scope's node index in precise mode, 0 for
  // the whole file otherwise).
  using VariableKey = std::pair<uint32_t, std::string>;

  VariableKey variableKey(SyntaxNode node, std::string_view name) const;
  // Precise mode: text with no letter or digit (an arrow, an emoji) is not spoken to activate
  // a control, so it is not compared.
  bool skipsVisibleText(const std::string& visibleText) const;
  void reportAll();

  // Last literal visible text and last literal label per variable, in document order.
  std::map<VariableKey, std::string> visibleTexts_;
  std::map<VariableKey, LabelAssignment> accessibilityLabels_;
};

}  // namespace kestrivane::rules
