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
// An image view whose image comes from data, a stream or the network informs whether or not
// it is an element, and stays reported; a label the project sets on the view from another
// file (`cell.iconView.accessibilityLabel = ...`) counts; a tappable view that is no element
// is asked to become a button or carry a custom action.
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
  enum class ConfigurationKind { labelled, notElement, exposed, tappable, informative };
  // `name.accessibilityLabel = "..."` or `name.isAccessibilityElement = false`; exposed:
  // `name.isAccessibilityElement = true`, `name.isUserInteractionEnabled = true` or
  // `name.addGestureRecognizer(...)` (tappable: the last two); informative: the image comes
  // from data, a stream or the network (`name.image = UIImage(data: ...)`,
  // `name.kf.setImage(with: url)`).
  struct Configuration {
    std::string_view name;
    ConfigurationKind kind;
  };
  static std::optional<Configuration> configurationOf(SyntaxNode node);
  static std::optional<Configuration> assignedConfiguration(SyntaxNode sequence);
  static std::optional<Configuration> gestureConfiguration(SyntaxNode call);
  static std::optional<Configuration> remoteImageConfiguration(SyntaxNode call);
  void record(const Configuration& configuration);
  // The file labels the view or takes it out of the accessibility tree.
  bool isConfiguredHere(const std::string& name) const;
  bool isExposed(const std::string& name) const;
  bool has(const std::unordered_set<std::string>& names, const std::string& name) const;
  void linkSetupClosures(SyntaxNode declaration);
  void emitFinding(const std::string& imageName, const RecordedPlace& place,
                   bool tappableOnly = false);

  std::unordered_set<std::string> imageViews_;
  std::unordered_map<std::string, RecordedPlace> imageViewDeclarations_;
  std::unordered_set<std::string> hasAccessibilityLabel_;
  std::unordered_set<std::string> notAccessibilityElement_;
  std::unordered_set<std::string> exposed_;
  std::unordered_set<std::string> tappable_;     // precise mode: responds to touch
  std::unordered_set<std::string> informative_;  // precise mode: shows data, not an asset
  // Precise mode: locals of setup closures reported as their typed property (declaration
  // offset to the local's name), and locals whose untyped property's configuration counts.
  std::unordered_map<uint32_t, std::string> ownedLocals_;
  std::unordered_map<std::string, std::string> aliases_;
};

}  // namespace kestrivane::rules
