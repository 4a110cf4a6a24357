#include "rules/swiftui/toolkit/ShownWithText.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "rules/swiftui/toolkit/LocalDeclarations.h"
#include "rules/swiftui/toolkit/SwiftUIViewNames.h"
#include "rules/swiftui/toolkit/VisibleText.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

constexpr auto kStacks = std::to_array<std::string_view>(
    {"GridRow", "HStack", "LazyHStack", "LazyVStack", "VStack", "ZStack"});

// Built-in containers whose items are separate rows, pages or cells: an item is not shown
// together with the next one.
constexpr auto kSeparatingContainers =
    std::to_array<std::string_view>({"Form", "ForEach", "Grid", "LazyHGrid", "LazyVGrid", "List",
                                     "NavigationSplitView", "NavigationStack", "NavigationView",
                                     "OutlineGroup", "ScrollView", "Section", "TabView", "Table"});

template <size_t N>
bool isOneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

bool startsUppercase(std::string_view name) {
  return !name.empty() && name.front() >= 'A' && name.front() <= 'Z';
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

bool isTypeOrInitializer(SyntaxNode node) {
  switch (node.kind()) {
    case NodeKind::StructDecl:
    case NodeKind::ClassDecl:
    case NodeKind::EnumDecl:
    case NodeKind::ExtensionDecl:
    case NodeKind::ProtocolDecl:
    case NodeKind::InitializerDecl:
      return true;
    default:
      return false;
  }
}

// Walks up from a view to the content it is shown in, looking at what is shown beside it.
class TextSearch {
 public:
  bool shownWithText(SyntaxNode view, int depth) {
    if (!text_.spend()) return false;
    SyntaxNode child = view;
    for (SyntaxNode node = view.parent(); node; child = node, node = node.parent()) {
      if (node.is(NodeKind::CodeBlockItemList)) {
        if (isOneOf(kSeparatingContainers, calleeName(callOwning(node)))) return false;
        if (shownInBlock(node, child, depth)) return true;
      } else if (node.is(NodeKind::CallExpr)) {
        const Step step = stepThrough(node, child, depth);
        if (step != Step::keepGoing) return step == Step::shown;
      } else if (node.is(NodeKind::FunctionDecl) || node.is(NodeKind::PatternBinding)) {
        return everyUseShownWithText(node, view, depth);
      } else if (isTypeOrInitializer(node)) {
        return false;
      }
    }
    return false;
  }

 private:
  enum class Step { keepGoing, shown, stop };

  // Text among the other statements of the block that holds `child`. In a vertical stack only
  // text below counts: an image above a heading or message illustrates it, an image below a
  // heading (a chart under its title) is content of its own.
  bool shownInBlock(SyntaxNode block, SyntaxNode child, int depth) {
    const std::string_view owner = calleeName(callOwning(block));
    const bool onlyBelow = owner == "VStack" || owner == "LazyVStack";
    bool below = false;
    for (const SyntaxNode item : block.children()) {
      if (item == child) {
        below = true;
      } else if ((below || !onlyBelow) && text_.showsText(item, depth)) {
        return true;
      }
    }
    return false;
  }

  // What a call around the view says: it shows text with it, ends the search, or is passed.
  Step stepThrough(SyntaxNode call, SyntaxNode child, int depth) {
    const SyntaxNode callee = call.calledExpression();
    if (callee.is(NodeKind::MemberAccess) && callee.base()) {
      const bool layering = isLayeringModifier(callee.memberName());
      if (child == callee) {
        return layering && text_.partsShowText(call, depth) ? Step::shown : Step::keepGoing;
      }
      // In a modifier's argument: an overlay or background is shown with the view it
      // decorates; any other modifier's content (a sheet, a toolbar) is shown elsewhere.
      if (!layering) return Step::stop;
      return text_.showsText(callee.base(), depth) ? Step::shown : Step::keepGoing;
    }
    const std::string_view name = calleeName(call);
    if (name == "Annotation") return hasTitleArgument(call) ? Step::shown : Step::stop;
    if (isOneOf(kStacks, name)) return Step::stop;  // its content was searched already
    if (isTransparentSwiftUIView(name) || !startsUppercase(name)) return Step::keepGoing;
    if (isSwiftUIBuiltInView(name)) return Step::stop;
    // A view of the app wrapping the content; the strings it is given are shown too.
    return hasStringArgument(call) ? Step::shown : Step::keepGoing;
  }

  // A view built by a property or function is judged where the file uses it, every use alike.
  bool everyUseShownWithText(SyntaxNode declaration, SyntaxNode view, int depth) {
    if (depth >= kMaxViewDepth) return false;
    const std::vector<SyntaxNode> uses = usesOf(declaration);
    if (uses.empty()) return false;
    return std::ranges::all_of(uses, [&](SyntaxNode use) {
      return !declaration.isAncestorOf(use) && use != view && shownWithText(use, depth + 1);
    });
  }

  VisibleText text_;
};

}  // namespace

bool isShownWithText(SyntaxNode view) {
  return TextSearch().shownWithText(view, 0);
}

}  // namespace kestrivane::rules
