#include "rules/swiftui/toolkit/VisibleText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "rules/swiftui/toolkit/LocalDeclarations.h"
#include "rules/swiftui/toolkit/SwiftUIViewNames.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// Built-in views that show their first argument as a title (`Toggle("Wi-Fi", isOn: $on)`).
constexpr auto kTitledViews = std::to_array<std::string_view>(
    {"Button", "ColorPicker", "ContentUnavailableView", "DatePicker", "DisclosureGroup", "Gauge",
     "GroupBox", "LabeledContent", "Link", "Menu", "MultiDatePicker", "NavigationLink", "Picker",
     "ProgressView", "SecureField", "ShareLink", "Stepper", "TextField", "Toggle"});

bool startsUppercase(std::string_view name) {
  return !name.empty() && name.front() >= 'A' && name.front() <= 'Z';
}

bool startsWithKeyword(SyntaxNode node, std::string_view keyword) {
  const std::string_view text = node.trimmedText();
  if (!text.starts_with(keyword)) return false;
  if (text.size() == keyword.size()) return true;
  const char next = text[keyword.size()];
  return !(std::isalnum(static_cast<unsigned char>(next)) || next == '_');
}

bool isNonEmptyString(SyntaxNode expression) {
  const auto text = extractStringLiteral(expression);
  return text && !text->empty();
}

// The closures a call passes: trailing, additional trailing and closure arguments.
std::vector<SyntaxNode> closuresOf(SyntaxNode call) {
  std::vector<SyntaxNode> closures;
  for (const SyntaxNode argument : call.arguments()) {
    if (argument.expression().is(NodeKind::ClosureExpr)) closures.push_back(argument.expression());
  }
  if (const SyntaxNode trailing = call.trailingClosure()) closures.push_back(trailing);
  for (const SyntaxNode more : call.additionalTrailingClosures()) {
    closures.push_back(more.expression());
  }
  return closures;
}

}  // namespace

bool isLayeringModifier(std::string_view member) {
  return member == "overlay" || member == "background";
}

bool hasTitleArgument(SyntaxNode call) {
  const SyntaxNode first = call.firstArgument();
  if (!first || first.hasLabel()) return false;
  const SyntaxNode value = first.expression();
  if (value.is(NodeKind::ClosureExpr)) return false;
  return !value.is(NodeKind::StringLiteral) || isNonEmptyString(value);
}

bool hasStringArgument(SyntaxNode call) {
  for (const SyntaxNode argument : call.arguments()) {
    if (isNonEmptyString(argument.expression())) return true;
  }
  return false;
}

bool isBranching(SyntaxNode node) {
  return node.is(NodeKind::IfExpr) || node.is(NodeKind::SwitchExpr) ||
         (node.is(NodeKind::Statement) &&
          (startsWithKeyword(node, "if") || startsWithKeyword(node, "switch")));
}

bool VisibleText::showsText(SyntaxNode node, int depth) {
  if (!node || depth > kMaxViewDepth || !spend()) return false;
  switch (node.kind()) {
    case NodeKind::CallExpr:
      return callShowsText(node, depth);
    case NodeKind::DeclRef:
      return referenceShowsText(node, node.baseName(), depth);
    case NodeKind::MemberAccess: {
      const SyntaxNode base = node.base();
      return base.is(NodeKind::DeclRef) && base.baseName() == "self" &&
             referenceShowsText(node, node.memberName(), depth);
    }
    case NodeKind::VariableDecl:
    case NodeKind::StringLiteral:
    case NodeKind::ArgumentList:
      return false;
    default:
      break;
  }
  if (isBranching(node)) return everyBranchShowsText(node, depth);
  if (node.is(NodeKind::Statement) && !startsWithKeyword(node, "return")) return false;
  for (const SyntaxNode child : node.children()) {
    if (showsText(child, depth)) return true;
  }
  return false;
}

bool VisibleText::partsShowText(SyntaxNode call, int depth) {
  for (const SyntaxNode argument : call.arguments()) {
    if (showsText(argument.expression(), depth)) return true;
  }
  for (const SyntaxNode closure : closuresOf(call)) {
    if (showsText(closure, depth)) return true;
  }
  return false;
}

bool VisibleText::callShowsText(SyntaxNode call, int depth) {
  const SyntaxNode callee = call.calledExpression();
  if (callee.is(NodeKind::MemberAccess)) {
    if (!callee.base()) return false;
    if (showsText(callee.base(), depth)) return true;
    return isLayeringModifier(callee.memberName()) && partsShowText(call, depth);
  }
  const std::string_view name = calleeName(call);
  if (name == "Text" || name == "Label" || name == "EditButton") return true;
  if (name.empty() || name == "Image") return false;
  if (!startsUppercase(name)) {
    const SyntaxNode declaration = memberDeclaration(call, name);
    return declaration && declarationShowsText(declaration, depth + 1);
  }
  if (std::ranges::find(kTitledViews, name) != kTitledViews.end() && hasTitleArgument(call)) {
    return true;
  }
  if (!isSwiftUIBuiltInView(name)) {
    if (hasStringArgument(call)) return true;
    const SyntaxNode type = typeDeclarationNamed(call.tree().root(), name);
    const SyntaxNode body = type ? bodyOf(type) : SyntaxNode();
    if (body && declarationShowsText(body, depth + 1)) return true;
  }
  return std::ranges::any_of(closuresOf(call),
                             [&](SyntaxNode closure) { return showsText(closure, depth); });
}

// A property or function of the file used as a view.
bool VisibleText::referenceShowsText(SyntaxNode use, std::string_view name, int depth) {
  if (name.empty() || startsUppercase(name)) return false;
  const SyntaxNode declaration = memberDeclaration(use, name);
  if (!declaration || declaration.isAncestorOf(use)) return false;
  return declarationShowsText(declaration, depth + 1);
}

bool VisibleText::declarationShowsText(SyntaxNode declaration, int depth) {
  if (const auto known = knownDeclarations_.find(declaration.index());
      known != knownDeclarations_.end()) {
    return known->second;
  }
  const bool shows = showsText(declaredContent(declaration), depth);
  knownDeclarations_.emplace(declaration.index(), shows);
  return shows;
}

// An `if` with an `else` (or a `switch`) all of whose branches show text.
bool VisibleText::everyBranchShowsText(SyntaxNode branching, int depth) {
  const bool isSwitch = startsWithKeyword(branching, "switch");
  std::vector<SyntaxNode> blocks;
  SyntaxNode elseIf;
  for (const SyntaxNode child : branching.children()) {
    if (child.is(NodeKind::CodeBlockItemList)) blocks.push_back(child);
    if (!isSwitch && isBranching(child)) elseIf = child;
    if (isSwitch && child.is(NodeKind::Other)) {  // a `case` and its statements
      for (const SyntaxNode part : child.children()) {
        if (part.is(NodeKind::CodeBlockItemList)) blocks.push_back(part);
      }
    }
  }
  const size_t needed = isSwitch || elseIf ? 1 : 2;
  if (blocks.size() < needed || (!isSwitch && blocks.size() > 2)) return false;
  const bool allShow =
      std::ranges::all_of(blocks, [&](SyntaxNode block) { return showsText(block, depth); });
  return allShow && (!elseIf || everyBranchShowsText(elseIf, depth));
}

}  // namespace kestrivane::rules
