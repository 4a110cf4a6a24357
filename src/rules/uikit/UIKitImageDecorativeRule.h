#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "rules/framework/Rule.h"
#include "rules/uikit/toolkit/UIKitViewTracking.h"

namespace kestrivane::rules {

// A UIImageView that gets neither an accessibility label nor `isAccessibilityElement = false`.
// Image views are known by the names of variables this file declares as UIImageView; the
// decision is taken after the whole file has been walked. In precise mode an image view that a
// property's setup closure builds in a local and returns is one view, reported once, and an
// image view is reported only when the file exposes it to assistive technologies
// (`isAccessibilityElement = true`) or makes it respond to touch (`isUserInteractionEnabled =
// true`, `addGestureRecognizer(...)`): UIKit leaves image views out of VoiceOver otherwise.
class UIKitImageDecorativeRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override {
    return {NodeKind::SourceFile, NodeKind::VariableDecl, NodeKind::SequenceExpr,
            NodeKind::CallExpr};
  }
  void visit(SyntaxNode node) override;
  void visitPost(SyntaxNode node) override;

 private:
  enum class ConfigurationKind { labelled, notElement, exposed };
  // `name.accessibilityLabel = "..."` or `name.isAccessibilityElement = false`; exposed:
  // `name.isAccessibilityElement = true`, `name.isUserInteractionEnabled = true` or
  // `name.addGestureRecognizer(...)`.
  struct Configuration {
    std::string_view name;
    ConfigurationKind kind;
  };
  static std::optional<Configuration> configurationOf(SyntaxNode node);
  static std::optional<Configuration> assignedConfiguration(SyntaxNode sequence);
  static std::optional<Configuration> gestureConfiguration(SyntaxNode call);
  void record(const Configuration& configuration);
  bool isConfigured(const std::string& name) const;
  bool isExposed(const std::string& name) const;
  void linkSetupClosures(SyntaxNode declaration);
  void emitFinding(const std::string& imageName, const RecordedPlace& place);

  std::unordered_set<std::string> imageViews_;
  std::unordered_map<std::string, RecordedPlace> imageViewDeclarations_;
  std::unordered_set<std::string> hasAccessibilityLabel_;
  std::unordered_set<std::string> notAccessibilityElement_;
  std::unordered_set<std::string> exposed_;
  // Precise mode: locals of setup closures reported as their typed property (declaration
  // offset to the local's name), and locals whose untyped property's configuration counts.
  std::unordered_map<uint32_t, std::string> ownedLocals_;
  std::unordered_map<std::string, std::string> aliases_;
};

}  // namespace kestrivane::rules
