#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "rules/Rule.h"

namespace kestrivane::rules {

// A UIKit text element given a fixed-size font while Dynamic Type adjustment is never switched
// on for it in the same file. Decided after the whole file has been seen.
class FixedFontDynamicTypeRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override {
    return {NodeKind::SourceFile, NodeKind::VariableDecl, NodeKind::SequenceExpr};
  }
  void visit(SyntaxNode node) override;
  void visitPost(SyntaxNode node) override;

 private:
  struct FontAssignment {
    int64_t line;
    int64_t column;
    std::string snippet;
  };

  void visitDeclaration(SyntaxNode declaration);
  void visitAssignment(SyntaxNode sequence);
  void emitFinding(const std::string& elementName, const FontAssignment& assignment);

  std::unordered_set<std::string> textElements_;
  std::unordered_map<std::string, FontAssignment> fixedFontAssignments_;  // last one per name
  std::unordered_set<std::string> adjustsFontEnabled_;
};

}  // namespace kestrivane::rules
