#include "rules/swiftui/toolkit/gestures/AnnouncedContent.h"

#include "rules/project/AnnouncedViews.h"
#include "rules/project/ProjectFacts.h"
#include "rules/swiftui/toolkit/LocalDeclarations.h"
#include "rules/swiftui/toolkit/SwiftUIControls.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

bool isAnnouncedType(SyntaxNode call, const ProjectFacts* facts) {
  const std::string_view name = calleeName(call);
  if (name.empty() || name.front() < 'A' || name.front() > 'Z') return false;
  // The project table holds this file's types too; without one, look in the file.
  if (facts) return facts->isAnnouncedView(name);
  const SyntaxNode declaration = typeDeclarationNamed(call.tree().root(), name);
  return declaration && bodyAnnouncesControl(declaration);
}

bool announces(SyntaxNode node, const ProjectFacts* facts) {
  return node.is(NodeKind::CallExpr) &&
         (addsButtonOrLinkTrait(node) || isAnnouncedType(node, facts));
}

}  // namespace

bool holdsAnnouncedElement(SyntaxNode view, const ProjectFacts* facts) {
  if (announces(view, facts)) return true;
  for (const SyntaxNode node : view.descendants()) {
    if (announces(node, facts)) return true;
  }
  return false;
}

}  // namespace kestrivane::rules
