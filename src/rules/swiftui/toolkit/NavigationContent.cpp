#include "rules/swiftui/toolkit/NavigationContent.h"

#include <string_view>

#include "rules/project/ProjectFacts.h"
#include "rules/project/ScreenTitleMarkers.h"
#include "rules/swiftui/toolkit/SwiftUIViewNames.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// How many properties or functions deep a reference is followed.
constexpr int kMaxReferenceDepth = 4;

bool startsLowercase(std::string_view name) {
  return !name.empty() && ((name.front() >= 'a' && name.front() <= 'z') || name.front() == '_');
}

bool startsUppercase(std::string_view name) {
  return !name.empty() && name.front() >= 'A' && name.front() <= 'Z';
}

bool startsWithKeyword(SyntaxNode node, std::string_view keyword) {
  std::string_view text = node.trimmedText();
  return text.starts_with(keyword) &&
         (text.size() == keyword.size() || !startsLowercase(text.substr(keyword.size())));
}

bool isBranching(SyntaxNode node) {
  return node.is(NodeKind::IfExpr) || node.is(NodeKind::SwitchExpr) ||
         (node.is(NodeKind::Statement) &&
          (startsWithKeyword(node, "if") || startsWithKeyword(node, "switch")));
}

// The view a modifier chain is applied to: `SettingsView().padding().tint(.red)` gives
// `SettingsView()`, `model.children?.first!.view()` gives `model.children`.
SyntaxNode stripModifiers(SyntaxNode expression) {
  while (true) {
    if (expression.is(NodeKind::CallExpr) &&
        expression.calledExpression().is(NodeKind::MemberAccess) &&
        expression.calledExpression().base()) {
      expression = expression.calledExpression().base();
    } else if (expression.is(NodeKind::OptionalChaining) || expression.is(NodeKind::ForceUnwrap)) {
      expression = expression.operand();
    } else {
      return expression;
    }
  }
}

SyntaxNode enclosingType(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    switch (ancestor.kind()) {
      case NodeKind::StructDecl:
      case NodeKind::ClassDecl:
      case NodeKind::EnumDecl:
      case NodeKind::ExtensionDecl:
        return ancestor;
      default:
        break;
    }
  }
  return {};
}

// A function, or a property binding, named `name` inside `scope`.
SyntaxNode findDeclaration(SyntaxNode scope, std::string_view name) {
  for (SyntaxNode node : scope.descendants()) {
    if (node.is(NodeKind::FunctionDecl) && node.name() == name) return node;
    if (node.is(NodeKind::PatternBinding) && node.pattern().is(NodeKind::IdentifierPattern) &&
        node.pattern().name() == name) {
      return node;
    }
  }
  return {};
}

bool makesView(SyntaxNode expression) {
  expression = stripModifiers(expression);
  return expression.is(NodeKind::CallExpr) && expression.calledExpression().is(NodeKind::DeclRef) &&
         startsUppercase(expression.calledExpression().baseName());
}

// A closure of views (`{ Detail() }`, `{ if a { A() } }`), not a callback (`{ model.save() }`).
bool buildsViews(SyntaxNode closure) {
  for (SyntaxNode statement : closure.statements()) {
    if (isBranching(statement) || (statement.isExpression() && makesView(statement))) return true;
  }
  return false;
}

// The call hands the view other views (`Card { Detail() }`, `Card(content: Detail())`): what it
// shows is not only its own.
bool handsContent(SyntaxNode call) {
  for (SyntaxNode argument : call.arguments()) {
    SyntaxNode value = argument.expression();
    if (value.is(NodeKind::ClosureExpr) ? buildsViews(value) : makesView(value)) return true;
  }
  SyntaxNode trailing = call.trailingClosure();
  return trailing && buildsViews(trailing);
}

class WrapperCheck {
 public:
  explicit WrapperCheck(const RuleContext& context) : context_(context) {}

  // One view; an `EmptyView()` beside it is the other side of a compile-time condition
  // (`#if DEBUG` ... `#else EmptyView() #endif`) and shows nothing.
  bool statements(SyntaxNode block, int depth) const {
    std::vector<SyntaxNode> items;
    for (SyntaxNode node : block.statements()) {
      if (!isCallNamed(node, "EmptyView")) items.push_back(node);
    }
    return items.size() == 1 && item(items.front(), depth);
  }

  // An arrangement: every view of the block, local declarations aside, is a wrapper.
  bool everyView(SyntaxNode block, int depth) const {
    int views = 0;
    for (SyntaxNode node : block.statements()) {
      if (node.is(NodeKind::VariableDecl)) continue;
      if (!item(node, depth)) return false;
      ++views;
    }
    return views > 0;
  }

 private:
  bool item(SyntaxNode node, int depth) const {
    if (node.isExpression() && !isBranching(node)) {
      return expression(node, depth);
    }
    if (node.is(NodeKind::Statement) && startsWithKeyword(node, "return")) {
      for (SyntaxNode child : node.children()) {
        if (child.isExpression()) return expression(child, depth);
      }
      return false;
    }
    if (isBranching(node)) {
      int branchCount = 0;
      return branches(node, depth, branchCount) && branchCount > 0;
    }
    return false;
  }

  // Every branch (statement list) of an `if` / `switch`, however nested, is a wrapper.
  bool branches(SyntaxNode node, int depth, int& branchCount) const {
    for (SyntaxNode child : node.children()) {
      if (child.is(NodeKind::CodeBlockItemList)) {
        ++branchCount;
        if (!statements(child, depth)) return false;
      } else if (isBranching(child) || !child.isExpression()) {
        if (!branches(child, depth, branchCount)) return false;
      }
    }
    return true;
  }

  bool expression(SyntaxNode node, int depth) const {
    node = stripModifiers(node);
    if (node.is(NodeKind::CallExpr)) {
      SyntaxNode callee = node.calledExpression();
      if (!callee.is(NodeKind::DeclRef)) return false;
      std::string_view name = callee.baseName();
      if (isTransparentSwiftUIView(name)) return transparentContent(node, depth);
      if (isArrangingSwiftUIView(name)) {
        SyntaxNode closure = node.trailingClosure();
        return closure && everyView(closure, depth);
      }
      if (startsUppercase(name)) return !isSwiftUIBuiltInView(name) && showsTitledView(node, name);
      return startsLowercase(name) && reference(node, name, depth);
    }
    if (node.is(NodeKind::DeclRef)) {
      return startsLowercase(node.baseName()) && reference(node, node.baseName(), depth);
    }
    if (node.is(NodeKind::MemberAccess)) {
      SyntaxNode base = node.base();
      if (!base.is(NodeKind::DeclRef)) return false;
      if (base.baseName() == "self") return reference(node, node.memberName(), depth);
      // A view carried by a parameter or a model: `item.view`, `props.children?.slot("main")`.
      return startsLowercase(base.baseName());
    }
    return false;
  }

  bool transparentContent(SyntaxNode call, int depth) const {
    if (SyntaxNode closure = call.trailingClosure()) return statements(closure, depth);
    SyntaxNode argument = call.firstArgument();
    return argument && expression(argument.expression(), depth);
  }

  // A view the app defines: the project table, when there is one, tells whether it titles the
  // screen it is on.
  bool showsTitledView(SyntaxNode call, std::string_view name) const {
    if (handsContent(call)) return true;
    const ProjectFacts* facts = context_.projectFacts();
    return !facts || !facts->declaresType(name) || facts->titlesItsScreen(name);
  }

  // A name used as the content: what it is declared as decides.
  bool reference(SyntaxNode use, std::string_view name, int depth) const {
    if (depth >= kMaxReferenceDepth) return false;
    SyntaxNode declaration;
    if (SyntaxNode type = enclosingType(use)) declaration = findDeclaration(type, name);
    if (!declaration) declaration = findDeclaration(use.tree().root(), name);
    // Not declared in this file as a property or function: a parameter (view builder,
    // closure) or a member defined elsewhere.
    if (!declaration) return true;

    SyntaxNode body =
        declaration.is(NodeKind::FunctionDecl) ? declaration.body() : declaration.accessorBlock();
    if (body) return containsScreenTitle(body) || statements(body, depth + 1);
    SyntaxNode value =
        declaration.is(NodeKind::PatternBinding) ? declaration.initializerValue() : SyntaxNode();
    if (value) return containsScreenTitle(value) || expression(value, depth + 1);
    // A stored property without a value: the view (builder) handed in by the caller.
    return declaration.is(NodeKind::PatternBinding);
  }

  const RuleContext& context_;
};

SyntaxNode contentClosure(SyntaxNode container) {
  if (SyntaxNode closure = container.trailingClosure()) return closure;
  for (SyntaxNode argument : container.arguments()) {
    if (argument.expression().is(NodeKind::ClosureExpr)) return argument.expression();
  }
  return {};
}

}  // namespace

bool delegatesScreenTitle(SyntaxNode container, const RuleContext& context) {
  SyntaxNode closure = contentClosure(container);
  return closure && WrapperCheck(context).statements(closure, 0);
}

}  // namespace kestrivane::rules
