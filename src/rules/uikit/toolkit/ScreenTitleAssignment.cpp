#include "rules/uikit/toolkit/ScreenTitleAssignment.h"

#include "rules/toolkit/EnclosingScope.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

bool localTitleDeclaredBefore(SyntaxNode use) {
  SyntaxNode body = enclosingLocalScope(use);
  for (SyntaxNode node : body.descendants()) {
    if (node.start() >= use.start()) break;
    if (node.is(NodeKind::IdentifierPattern) && node.name() == "title" &&
        node.parent().is(NodeKind::PatternBinding)) {
      return true;
    }
  }
  return false;
}

// `navigationItem.leftBarButtonItem?.accessibilityTraits = .none`: a bar item made a plain,
// labelled element rather than a button: a logo in the bar that names the screen.
bool makesBarItemATitle(SyntaxNode target, SyntaxNode value) {
  if (!target.is(NodeKind::MemberAccess) || target.memberName() != "accessibilityTraits") {
    return false;
  }
  const std::string_view path = target.trimmedText();
  if (path.find("navigationItem.") == std::string_view::npos ||
      path.find("BarButtonItem") == std::string_view::npos) {
    return false;
  }
  const std::string_view traits = value.trimmedText();
  return traits == ".none" || traits == ".header" || traits == ".staticText" ||
         traits == "[.header]" || traits == "[.staticText]" || traits == "[]";
}

}  // namespace

bool assignsScreenTitle(SyntaxNode sequence) {
  auto assignment = simpleAssignment(sequence);
  if (!assignment) return false;
  SyntaxNode target = assignment->target;
  if (makesBarItemATitle(target, assignment->value)) return true;
  if (target.is(NodeKind::MemberAccess)) {
    return target.memberName() == "title" || target.memberName() == "titleView";
  }
  return target.is(NodeKind::DeclRef) && target.baseName() == "title" &&
         !localTitleDeclaredBefore(sequence);
}

}  // namespace kestrivane::rules
