#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// A view controller class (directly inheriting a UIKit view controller) whose body never
// assigns a `title` member nor calls `setTitle`. Decided once the whole file was walked.
// Precise mode also counts a bare `title = ...`, `navigationItem.titleView = ...` and titles
// set in the file's extensions of the class, and skips controllers that are no screen of
// their own (notification content extensions, children the file embeds, context-menu
// previews, containers of other controllers, controllers that embed children or borrow a
// child's navigation item) or whose content titles itself (a hosted SwiftUI root, a web
// page), and files of test targets. With the project's facts at hand, precise mode reports
// only a controller the project shows as a screen with a bar (pushed, a navigation or tab
// root), never embeds (a child, a page, search results, a popover), and titles from no file.
class UIKitScreenTitleRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override {
    return {NodeKind::SourceFile,   NodeKind::ClassDecl, NodeKind::ExtensionDecl,
            NodeKind::SequenceExpr, NodeKind::CallExpr,  NodeKind::VariableDecl};
  }
  void visit(SyntaxNode node) override;
  void visitPost(SyntaxNode node) override;

 private:
  void enterClass(SyntaxNode declaration);
  void emitFinding(const std::string& className, syntax::SourcePosition position);
  // Attributes a title seen now to the class it belongs to, if any.
  void markTitled();
  // Precise mode: the class around holds other controllers (a child, another's bar item).
  void markContainer();
  // Precise mode: the file's controllers that need no title of their own.
  void collectControllersThatAreNoScreens(SyntaxNode root);

  std::map<std::string, syntax::SourcePosition> viewControllerClasses_;
  std::set<std::string> classesWithTitle_;
  std::optional<std::string> currentClassName_;
  // Precise mode: the enclosing classes and extensions, innermost last, each with the class
  // its titles belong to (none for a class that is no view controller).
  std::vector<std::optional<std::string>> scopes_;
  std::set<std::string> notScreens_;
};

}  // namespace kestrivane::rules
