#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "rules/framework/FindingBuilder.h"
#include "rules/framework/Rule.h"
#include "rules/uikit/toolkit/ElementPath.h"

namespace kestrivane::rules {

// A UIKit text element given a fixed-size font while Dynamic Type adjustment is never switched
// on for it in the same file. Decided after the whole file has been seen. Precise mode also
// follows member and optional chains (`button.titleLabel?.font`) and force-unwrapped or
// defaulted custom fonts, and leaves alone sizes read from the user's setting. A button that is
// a bar item's custom view gets the Large Content Viewer advice instead, and none once the file
// shows it in that viewer: bars keep their size at large text sizes.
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
    std::string elementName;  // as the finding names it
  };

  void visitDeclaration(SyntaxNode declaration);
  void visitAssignment(SyntaxNode sequence);
  std::optional<ElementPath> assignedElement(SyntaxNode base) const;
  bool isFixedFontPrecise(SyntaxNode value);
  // `text` carries the advice; the rest of the finding is the rule's own.
  void emitFinding(const FontAssignment& assignment, FindingText text);
  // Precise mode: the views the file makes bar items' custom views, and those it shows in the
  // Large Content Viewer (keys of their element paths).
  void findBarItemViews(std::unordered_set<std::string>& barItemViews,
                        std::unordered_set<std::string>& largeContentViews) const;

  std::unordered_set<std::string> textElements_;
  std::unordered_map<std::string, FontAssignment> fixedFontAssignments_;  // last one per element
  std::unordered_set<std::string> adjustsFontEnabled_;
  std::optional<std::unordered_set<std::string>> scalingSizeNames_;  // found on first need
};

}  // namespace kestrivane::rules
