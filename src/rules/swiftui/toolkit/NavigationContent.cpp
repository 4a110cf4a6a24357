#include "rules/swiftui/toolkit/NavigationContent.h"

#include <optional>
#include <string_view>
#include <vector>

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

// What a container's content shows, as far as its title goes.
enum class Shown {
  ownContent,  // views of its own (`List`, `Text`): the container's screen, to be titled here
  untitled,    // only the app's views, and the project shows none of them titles the screen
  titled,      // only the app's views or views handed in, taken to title the screen themselves
};

// An arrangement is titled when one of its views is; alternatives only when every one is.
Shown arranged(Shown a, Shown b) {
  if (a == Shown::ownContent || b == Shown::ownContent) return Shown::ownContent;
  return a == Shown::titled || b == Shown::titled ? Shown::titled : Shown::untitled;
}

Shown alternative(Shown a, Shown b) {
  if (a == Shown::ownContent || b == Shown::ownContent) return Shown::ownContent;
  return a == Shown::untitled || b == Shown::untitled ? Shown::untitled : Shown::titled;
}

class WrapperCheck {
 public:
  explicit WrapperCheck(const RuleContext& context) : context_(context) {}

  // One view; an `EmptyView()` beside it is the other side of a compile-time condition
  // (`#if DEBUG` ... `#else EmptyView() #endif`) and shows nothing.
  Shown statements(SyntaxNode block, int depth) const {
    std::vector<SyntaxNode> items;
    for (SyntaxNode node : block.statements()) {
      if (!isCallNamed(node, "EmptyView")) items.push_back(node);
    }
    return items.size() == 1 ? item(items.front(), depth) : Shown::ownContent;
  }

  // An arrangement: every view of the block, local declarations aside, is a wrapper.
  Shown everyView(SyntaxNode block, int depth) const {
    std::optional<Shown> shown;
    for (SyntaxNode node : block.statements()) {
      if (node.is(NodeKind::VariableDecl)) continue;
      const Shown view = item(node, depth);
      if (view == Shown::ownContent) return view;
      shown = shown ? arranged(*shown, view) : view;
    }
    return shown.value_or(Shown::ownContent);
  }

 private:
  Shown item(SyntaxNode node, int depth) const {
    if (node.isExpression() && !isBranching(node)) {
      return expression(node, depth);
    }
    if (node.is(NodeKind::Statement) && startsWithKeyword(node, "return")) {
      for (SyntaxNode child : node.children()) {
        if (child.isExpression()) return expression(child, depth);
      }
      return Shown::ownContent;
    }
    if (isBranching(node)) {
      std::optional<Shown> shown;
      branches(node, depth, shown);
      return shown.value_or(Shown::ownContent);
    }
    return Shown::ownContent;
  }

  // Every branch (statement list) of an `if` / `switch`, however nested, is a wrapper.
  void branches(SyntaxNode node, int depth, std::optional<Shown>& shown) const {
    for (SyntaxNode child : node.children()) {
      if (shown == Shown::ownContent) return;
      if (child.is(NodeKind::CodeBlockItemList)) {
        const Shown branch = statements(child, depth);
        shown = shown ? alternative(*shown, branch) : branch;
      } else if (isBranching(child) || !child.isExpression()) {
        branches(child, depth, shown);
      }
    }
  }

  Shown expression(SyntaxNode node, int depth) const {
    node = stripModifiers(node);
    if (node.is(NodeKind::CallExpr)) {
      SyntaxNode callee = node.calledExpression();
      if (!callee.is(NodeKind::DeclRef)) return Shown::ownContent;
      std::string_view name = callee.baseName();
      if (isTransparentSwiftUIView(name)) return transparentContent(node, depth);
      if (isArrangingSwiftUIView(name)) {
        SyntaxNode closure = node.trailingClosure();
        return closure ? everyView(closure, depth) : Shown::ownContent;
      }
      if (startsUppercase(name)) {
        return isSwiftUIBuiltInView(name) ? Shown::ownContent : appView(node, name);
      }
      return startsLowercase(name) ? reference(node, name, depth) : Shown::ownContent;
    }
    if (node.is(NodeKind::DeclRef)) {
      return startsLowercase(node.baseName()) ? reference(node, node.baseName(), depth)
                                              : Shown::ownContent;
    }
    if (node.is(NodeKind::MemberAccess)) {
      SyntaxNode base = node.base();
      if (!base.is(NodeKind::DeclRef)) return Shown::ownContent;
      if (base.baseName() == "self") return reference(node, node.memberName(), depth);
      // A view carried by a parameter or a model: `item.view`, `props.children?.slot("main")`.
      return startsLowercase(base.baseName()) ? Shown::titled : Shown::ownContent;
    }
    return Shown::ownContent;
  }

  Shown transparentContent(SyntaxNode call, int depth) const {
    if (SyntaxNode closure = call.trailingClosure()) return statements(closure, depth);
    SyntaxNode argument = call.firstArgument();
    return argument ? expression(argument.expression(), depth) : Shown::ownContent;
  }

  // A view the app defines: the project table, when there is one, tells whether it titles the
  // screen it is on.
  Shown appView(SyntaxNode call, std::string_view name) const {
    if (handsContent(call)) return Shown::titled;
    const ProjectFacts* facts = context_.projectFacts();
    const bool titled = !facts || !facts->declaresType(name) || facts->titlesItsScreen(name);
    return titled ? Shown::titled : Shown::untitled;
  }

  // A name used as the content: what it is declared as decides.
  Shown reference(SyntaxNode use, std::string_view name, int depth) const {
    if (depth >= kMaxReferenceDepth) return Shown::ownContent;
    SyntaxNode declaration;
    if (SyntaxNode type = enclosingType(use)) declaration = findDeclaration(type, name);
    if (!declaration) declaration = findDeclaration(use.tree().root(), name);
    // Not declared in this file as a property or function: a parameter (view builder,
    // closure) or a member defined elsewhere.
    if (!declaration) return Shown::titled;

    SyntaxNode body =
        declaration.is(NodeKind::FunctionDecl) ? declaration.body() : declaration.accessorBlock();
    if (body) return namesScreen(body) ? Shown::titled : statements(body, depth + 1);
    SyntaxNode value =
        declaration.is(NodeKind::PatternBinding) ? declaration.initializerValue() : SyntaxNode();
    if (value) return namesScreen(value) ? Shown::titled : expression(value, depth + 1);
    // A stored property without a value: the view (builder) handed in by the caller.
    return declaration.is(NodeKind::PatternBinding) ? Shown::titled : Shown::ownContent;
  }

  // A title, or a bar hidden so that the screen shows its own heading.
  static bool namesScreen(SyntaxNode node) {
    return containsScreenTitle(node) || hidesNavigationBar(node);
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
  return closure && WrapperCheck(context).statements(closure, 0) == Shown::titled;
}

}  // namespace kestrivane::rules
