#include "rules/swiftui/toolkit/GlyphText.h"

#include <string_view>

#include "rules/swiftui/toolkit/ControlLabel.h"
#include "rules/swiftui/toolkit/ModifierChain.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// One Unicode scalar: one UTF-8 lead byte.
bool isOneCharacter(std::string_view text) {
  int leads = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++leads;
  }
  return leads == 1;
}

// `.prefix(1)` or `.first` somewhere in the expression: the initial of something.
bool takesInitial(SyntaxNode expression) {
  if (!expression) return false;
  auto isInitial = [](SyntaxNode node) {
    if (node.is(NodeKind::MemberAccess) && node.memberName() == "first") return true;
    if (calleeMemberName(node) != "prefix") return false;
    SyntaxNode count = node.firstArgument();
    return count && count.expression().trimmedText() == "1";
  };
  if (isInitial(expression)) return true;
  for (SyntaxNode node : expression.descendants()) {
    if (isInitial(node)) return true;
  }
  return false;
}

// A variable of the file named `name` is given an initial.
bool namesInitial(SyntaxNode root, std::string_view name) {
  for (SyntaxNode node : root.descendants()) {
    if (node.is(NodeKind::PatternBinding) && node.pattern().is(NodeKind::IdentifierPattern) &&
        node.pattern().name() == name && takesInitial(node.initializerValue())) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool stylesOneLetterGlyph(SyntaxNode fontModifier) {
  SyntaxNode text = chainedView(fontModifier);
  if (!isCallNamed(text, "Text")) return false;
  SyntaxNode argument = text.firstArgument();
  if (!argument || argument.hasLabel()) return false;
  SyntaxNode content = argument.expression();
  if (auto literal = extractStringLiteral(content)) {
    return isOneCharacter(*literal) && enclosingButtonOrLinkLabelling(text);
  }
  if (takesInitial(content)) return true;
  return content.is(NodeKind::DeclRef) && namesInitial(text.tree().root(), content.baseName());
}

}  // namespace kestrivane::rules
