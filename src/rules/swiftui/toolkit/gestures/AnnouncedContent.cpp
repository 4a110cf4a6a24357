#include "rules/swiftui/toolkit/gestures/AnnouncedContent.h"

#include "rules/project/AnnouncedViews.h"
#include "rules/project/ProjectFacts.h"
#include "rules/swiftui/toolkit/LocalDeclarations.h"
#include "rules/swiftui/toolkit/SwiftUIControls.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

bool isAnnouncedType(SyntaxNode call, const ProjectFacts* facts,
                     std::optional<TypeIndex>& fileTypes) {
  const std::string_view name = calleeName(call);
  if (name.empty() || name.front() < 'A' || name.front() > 'Z') return false;
  // The project table holds this file's types too; without one, look in the file.
  if (facts) return facts->isAnnouncedView(name);
  if (!fileTypes) fileTypes.emplace(call.tree().root());
  const SyntaxNode declaration = fileTypes->named(name);
  return declaration && bodyAnnouncesControl(declaration);
}

bool announces(SyntaxNode node, const ProjectFacts* facts, std::optional<TypeIndex>& fileTypes) {
  return node.is(NodeKind::CallExpr) &&
         (addsButtonOrLinkTrait(node) || isAnnouncedType(node, facts, fileTypes));
}

}  // namespace

bool holdsAnnouncedElement(SyntaxNode view, const ProjectFacts* facts,
                           std::optional<TypeIndex>& fileTypes) {
  if (announces(view, facts, fileTypes)) return true;
  for (const SyntaxNode node : view.descendants()) {
    if (announces(node, facts, fileTypes)) return true;
  }
  return false;
}

}  // namespace kestrivane::rules
