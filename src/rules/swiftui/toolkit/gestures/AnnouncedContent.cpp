#include "rules/swiftui/toolkit/gestures/AnnouncedContent.h"

#include <algorithm>

#include "rules/project/AnnouncedViews.h"
#include "rules/project/ProjectFacts.h"
#include "rules/swiftui/toolkit/SwiftUIControls.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

void addHeld(SyntaxNode node, HeldViews& held) {
  if (!node.is(NodeKind::CallExpr)) return;
  if (addsButtonOrLinkTrait(node)) held.addsTrait = true;
  const std::string_view name = calleeName(node);
  if (name.empty() || name.front() < 'A' || name.front() > 'Z') return;
  if (std::find(held.typeNames.begin(), held.typeNames.end(), name) == held.typeNames.end()) {
    held.typeNames.emplace_back(name);
  }
}

}  // namespace

HeldViews heldViews(SyntaxNode view) {
  HeldViews held;
  addHeld(view, held);
  for (const SyntaxNode node : view.descendants()) addHeld(node, held);
  return held;
}

bool namesAnnouncedType(const std::vector<std::string>& names, const ProjectFacts& facts) {
  return std::any_of(names.begin(), names.end(),
                     [&facts](const std::string& name) { return facts.isAnnouncedView(name); });
}

bool namesAnnouncedFileType(const std::vector<std::string>& names, SyntaxNode root,
                            std::optional<TypeIndex>& fileTypes) {
  if (names.empty()) return false;
  if (!fileTypes) fileTypes.emplace(root);
  return std::any_of(names.begin(), names.end(), [&fileTypes](const std::string& name) {
    const SyntaxNode declaration = fileTypes->named(name);
    return declaration && bodyAnnouncesControl(declaration);
  });
}

}  // namespace kestrivane::rules
