#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Suggests an accessibility hint for a control whose literal setTitle names a consequential
// action, unless the file assigns that name an accessibilityHint anywhere.
class UIKitAccessibilityHintRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override {
    return {NodeKind::CallExpr, NodeKind::SequenceExpr, NodeKind::SourceFile};
  }
  void visit(SyntaxNode node) override;
  void visitPost(SyntaxNode node) override;

 private:
  struct TitleCall {
    std::string title;
    int64_t line = 0;
    int64_t column = 0;
  };

  void reportAll();

  // Last literal title per name, with the start of its setTitle call.
  std::map<std::string, TitleCall, std::less<>> buttonTitles_;
  std::set<std::string, std::less<>> buttonsWithHints_;
};

}  // namespace kestrivane::rules
