#include "rules/uikit/toolkit/ElementPath.h"

#include <algorithm>

namespace kestrivane::rules {

namespace {

bool appendPath(SyntaxNode node, ElementPath& path) {
  switch (node.kind()) {
    case NodeKind::DeclRef:
      path.text = node.baseName();
      path.lastName = path.text;
      return true;
    case NodeKind::MemberAccess: {
      SyntaxNode base = node.base();
      if (!base) return false;
      bool onSelf = base.is(NodeKind::DeclRef) && base.baseName() == "self";
      if (!onSelf) {
        if (!appendPath(base, path)) return false;
        path.text += '.';
      }
      path.lastName = node.memberName();
      path.text += path.lastName;
      return true;
    }
    case NodeKind::OptionalChaining:
    case NodeKind::ForceUnwrap:
      if (!appendPath(node.operand(), path)) return false;
      path.text += node.is(NodeKind::OptionalChaining) ? '?' : '!';
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<ElementPath> elementPath(SyntaxNode expression) {
  ElementPath path;
  if (!expression || !appendPath(expression, path)) return std::nullopt;
  path.key = path.text;
  std::erase_if(path.key, [](char c) { return c == '?' || c == '!'; });
  return path;
}

}  // namespace kestrivane::rules
