#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json_fwd.hpp>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// A UIKit button whose frame is set in code to a literal width or height below the minimum
// touch-target size. Decided after the whole file has been seen.
class UIKitTouchTargetSizeRule final : public Rule {
 public:
  struct Options {
    int64_t minSize = 44;
    static Options fromJson(const nlohmann::json& json);
    nlohmann::json toJson() const;
    bool operator==(const Options&) const = default;
  };
  static Options defaultOptions();

  explicit UIKitTouchTargetSizeRule(Options options = defaultOptions());

  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override {
    return {NodeKind::SourceFile, NodeKind::VariableDecl, NodeKind::SequenceExpr};
  }
  void visit(SyntaxNode node) override;
  void visitPost(SyntaxNode node) override;

  const Options& options() const { return options_; }

 private:
  struct ButtonFrame {
    std::optional<int64_t> width;
    std::optional<int64_t> height;
    int64_t line;
    int64_t column;
  };

  void visitDeclaration(SyntaxNode declaration);
  void visitAssignment(SyntaxNode sequence);
  void emitFinding(const std::string& name, const ButtonFrame& frame);

  Options options_;
  std::unordered_set<std::string> buttonVariables_;
  std::unordered_map<std::string, ButtonFrame> buttonFrames_;  // last frame per button
};

}  // namespace kestrivane::rules
