#include "rules/swiftui/ShownWithText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <unordered_map>

#include "rules/RuleSupport.h"
#include "rules/swiftui/LocalDeclarations.h"
#include "rules/swiftui/SwiftUIViewNames.h"

namespace kestrivane::rules {

namespace {

// How many properties, functions or view types deep a name is followed.
constexpr int kMaxDepth = 4;
// How many nodes one search may look at; a file that needs more is judged without the rest
// (the image stays reported).
constexpr int kNodeBudget = 20000;

constexpr auto kStacks = std::to_array<std::string_view>(
    {"GridRow", "HStack", "LazyHStack", "LazyVStack", "VStack", "ZStack"});

// Built-in containers whose items are separate rows, pages or cells: an item is not shown
// together with the next one.
constexpr auto kSeparatingContainers =
    std::to_array<std::string_view>({"Form", "ForEach", "Grid", "LazyHGrid", "LazyVGrid", "List",
                                     "NavigationSplitView", "NavigationStack", "NavigationView",
                                     "OutlineGroup", "ScrollView", "Section", "TabView", "Table"});

// Built-in views that show their first argument as a title (`Toggle("Wi-Fi", isOn: $on)`).
constexpr auto kTitledViews = std::to_array<std::string_view>(
    {"Button", "ColorPicker", "ContentUnavailableView", "DatePicker", "DisclosureGroup", "Gauge",
     "GroupBox", "LabeledContent", "Link", "Menu", "MultiDatePicker", "NavigationLink", "Picker",
     "ProgressView", "SecureField", "ShareLink", "Stepper", "TextField", "Toggle"});

// Modifiers that draw another view over or under the one they modify.
constexpr auto kLayeringModifiers = std::to_array<std::string_view>({"background", "overlay"});

template <size_t N>
bool isOneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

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

bool isBranching(SyntaxNode node) {
  return node.is(NodeKind::IfExpr) || node.is(NodeKind::SwitchExpr) ||
         (node.is(NodeKind::Statement) &&
          (startsWithKeyword(node, "if") || startsWithKeyword(node, "switch")));
}

bool isNonEmptyString(SyntaxNode expression) {
  const auto text = extractStringLiteral(expression);
  return text && !text->empty();
}

// A title written as the first argument, without a label: a non-empty string or a value.
bool hasTitle(SyntaxNode call) {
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

// The call whose closure holds `block` (a closure's statements), or null.
SyntaxNode callOwning(SyntaxNode block) {
  const SyntaxNode closure = block.parent();
  if (!closure.is(NodeKind::ClosureExpr)) return {};
  SyntaxNode holder = closure.parent();
  if (holder.is(NodeKind::Argument) || holder.is(NodeKind::AdditionalTrailingClosure)) {
    holder = holder.parent().parent();
  }
  return holder.is(NodeKind::CallExpr) ? holder : SyntaxNode();
}

class TextSearch {
 public:
  // Walks up from `view` to the content it is shown in.
  bool shownWithText(SyntaxNode view, int depth) const {
    if (!spend()) return false;
    SyntaxNode child = view;
    for (SyntaxNode node = view.parent(); node; child = node, node = node.parent()) {
      switch (node.kind()) {
        case NodeKind::CodeBlockItemList:
          if (isOneOf(kSeparatingContainers, calleeName(callOwning(node)))) return false;
          for (const SyntaxNode item : node.children()) {
            if (item != child && showsText(item, depth)) return true;
          }
          break;
        case NodeKind::CallExpr:
          switch (stepThrough(node, child, depth)) {
            case Step::shown:
              return true;
            case Step::stop:
              return false;
            case Step::keepGoing:
              break;
          }
          break;
        case NodeKind::FunctionDecl:
        case NodeKind::PatternBinding:
          return everyUseShownWithText(node, view, depth);
        case NodeKind::StructDecl:
        case NodeKind::ClassDecl:
        case NodeKind::EnumDecl:
        case NodeKind::ExtensionDecl:
        case NodeKind::ProtocolDecl:
        case NodeKind::InitializerDecl:
          return false;
        default:
          break;
      }
    }
    return false;
  }

 private:
  enum class Step { keepGoing, shown, stop };

  mutable int budget_ = kNodeBudget;
  mutable std::unordered_map<uint32_t, bool> knownDeclarations_;

  // What a call around the view says: it shows text with it, ends the search, or is passed.
  Step stepThrough(SyntaxNode call, SyntaxNode child, int depth) const {
    const SyntaxNode callee = call.calledExpression();
    if (callee.is(NodeKind::MemberAccess) && callee.base()) {
      const bool layering = isOneOf(kLayeringModifiers, callee.memberName());
      if (child == callee) {
        return layering && closuresOrArgumentsShowText(call, depth) ? Step::shown : Step::keepGoing;
      }
      // In a modifier's argument: an overlay or background is shown with the view it
      // decorates; any other modifier's content (a sheet, a toolbar) is shown elsewhere.
      if (!layering) return Step::stop;
      return showsText(callee.base(), depth) ? Step::shown : Step::keepGoing;
    }
    const std::string_view name = calleeName(call);
    if (name == "Annotation") return hasTitle(call) ? Step::shown : Step::stop;
    if (isOneOf(kStacks, name)) return Step::stop;  // its content was searched already
    if (isTransparentSwiftUIView(name) || !startsUppercase(name)) return Step::keepGoing;
    if (isSwiftUIBuiltInView(name)) return Step::stop;
    // A view of the app wrapping the content; the strings it is given are shown too.
    return hasStringArgument(call) ? Step::shown : Step::keepGoing;
  }

  bool everyUseShownWithText(SyntaxNode declaration, SyntaxNode view, int depth) const {
    if (depth >= kMaxDepth) return false;
    const std::vector<SyntaxNode> uses = usesOf(declaration);
    if (uses.empty()) return false;
    return std::ranges::all_of(uses, [&](SyntaxNode use) {
      return !declaration.isAncestorOf(use) && use != view && shownWithText(use, depth + 1);
    });
  }

  bool closuresOrArgumentsShowText(SyntaxNode call, int depth) const {
    for (const SyntaxNode argument : call.arguments()) {
      if (showsText(argument.expression(), depth)) return true;
    }
    for (const SyntaxNode closure : closuresOf(call)) {
      if (showsText(closure, depth)) return true;
    }
    return false;
  }

  // True when `node` always shows text wherever it appears.
  bool showsText(SyntaxNode node, int depth) const {
    if (!node || depth > kMaxDepth || !spend()) return false;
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

  bool callShowsText(SyntaxNode call, int depth) const {
    const SyntaxNode callee = call.calledExpression();
    if (callee.is(NodeKind::MemberAccess)) {
      if (!callee.base()) return false;
      if (showsText(callee.base(), depth)) return true;
      return isOneOf(kLayeringModifiers, callee.memberName()) &&
             closuresOrArgumentsShowText(call, depth);
    }
    const std::string_view name = calleeName(call);
    if (name == "Text" || name == "Label" || name == "EditButton") return true;
    if (name.empty() || name == "Image") return false;
    if (!startsUppercase(name)) {
      const SyntaxNode declaration = memberDeclaration(call, name);
      return declaration && declarationShowsText(declaration, depth + 1);
    }
    if (isOneOf(kTitledViews, name) && hasTitle(call)) return true;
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
  bool referenceShowsText(SyntaxNode use, std::string_view name, int depth) const {
    if (name.empty() || startsUppercase(name)) return false;
    const SyntaxNode declaration = memberDeclaration(use, name);
    if (!declaration || declaration.isAncestorOf(use)) return false;
    return declarationShowsText(declaration, depth + 1);
  }

  // What a property, function or view body shows, worked out once per search.
  bool declarationShowsText(SyntaxNode declaration, int depth) const {
    if (const auto known = knownDeclarations_.find(declaration.index());
        known != knownDeclarations_.end()) {
      return known->second;
    }
    const bool shows = showsText(declaredContent(declaration), depth);
    knownDeclarations_.emplace(declaration.index(), shows);
    return shows;
  }

  bool spend() const { return budget_-- > 0; }

  // An `if` with an `else` (or a `switch`) all of whose branches show text.
  bool everyBranchShowsText(SyntaxNode branching, int depth) const {
    std::vector<SyntaxNode> blocks;
    SyntaxNode elseIf;
    for (const SyntaxNode child : branching.children()) {
      if (child.is(NodeKind::CodeBlockItemList)) blocks.push_back(child);
      if (isBranching(child)) elseIf = child;
      if (child.is(NodeKind::Other)) {  // a `case` of a switch
        for (const SyntaxNode part : child.children()) {
          if (part.is(NodeKind::CodeBlockItemList)) blocks.push_back(part);
        }
      }
    }
    const bool isSwitch = startsWithKeyword(branching, "switch");
    const size_t needed = isSwitch ? 1 : (elseIf ? 1 : 2);
    if (blocks.size() < needed || (!isSwitch && blocks.size() > 2)) return false;
    const bool allShow =
        std::ranges::all_of(blocks, [&](SyntaxNode block) { return showsText(block, depth); });
    return allShow && (!elseIf || everyBranchShowsText(elseIf, depth));
  }
};

}  // namespace

bool isShownWithText(SyntaxNode view) {
  return TextSearch().shownWithText(view, 0);
}

}  // namespace kestrivane::rules
