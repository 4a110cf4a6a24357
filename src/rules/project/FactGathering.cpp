#include "rules/project/FactGathering.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "rules/project/AnnouncedViews.h"
#include "rules/project/ScreenTitleMarkers.h"
#include "rules/toolkit/PreviewCode.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

using VariableTypes = std::multimap<std::string, std::string, std::less<>>;

// `Module.Detail<T>?` names `Detail`.
std::string_view bareType(std::string_view text) {
  text = text.substr(0, text.find_first_of("<!?"));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (const size_t dot = text.rfind('.'); dot != std::string_view::npos) {
    text.remove_prefix(dot + 1);
  }
  return text;
}

bool isTypeName(std::string_view name) {
  return !name.empty() && name.front() >= 'A' && name.front() <= 'Z';
}

// `x!`, `x?`, `try x`, `await x`: the value inside.
SyntaxNode unwrapped(SyntaxNode value) {
  for (;;) {
    if (value.is(NodeKind::ForceUnwrap) || value.is(NodeKind::OptionalChaining)) {
      value = value.operand();
    } else if (value.is(NodeKind::TryExpr) || value.is(NodeKind::AwaitExpr)) {
      value = value.expression();
    } else {
      return value;
    }
  }
}

// The type a value makes: `Detail(...)`, `Detail.make(...)`, `... as! Detail`; empty else.
std::string_view madeType(SyntaxNode value) {
  value = unwrapped(value);
  if (value.is(NodeKind::CallExpr)) {
    const SyntaxNode callee = unwrapped(value.calledExpression());
    if (callee.is(NodeKind::DeclRef) && isTypeName(callee.baseName())) return callee.baseName();
    if (callee.is(NodeKind::TypeExpr)) return bareType(callee.trimmedText());
    if (callee.is(NodeKind::MemberAccess)) {
      const SyntaxNode base = unwrapped(callee.base());
      if (base.is(NodeKind::DeclRef) && isTypeName(base.baseName())) return base.baseName();
    }
  }
  if (value.is(NodeKind::SequenceExpr)) {
    const std::vector<SyntaxNode> elements = value.elements();
    if (elements.size() >= 3 && elements[elements.size() - 2].is(NodeKind::CastOperator)) {
      return bareType(elements.back().trimmedText());
    }
  }
  return {};
}

VariableTypes variableTypes(SyntaxNode root) {
  VariableTypes types;
  for (SyntaxNode node : root.descendants()) {
    if (!node.is(NodeKind::PatternBinding) || !node.pattern().is(NodeKind::IdentifierPattern)) {
      continue;
    }
    std::string_view type;
    if (SyntaxNode annotation = node.typeAnnotation()) type = bareType(annotation.typeText());
    if (type.empty()) type = madeType(node.initializerValue());
    if (isTypeName(type)) types.emplace(std::string(node.pattern().name()), std::string(type));
  }
  return types;
}

bool isSelf(SyntaxNode node) {
  return node.is(NodeKind::DeclRef) && node.baseName() == "self";
}

// The types a value may hold, as far as the file tells.
std::vector<std::string> typesOf(SyntaxNode value, const VariableTypes& variables) {
  value = unwrapped(value);
  std::vector<std::string> types;
  if (value.is(NodeKind::ArrayExpr)) {
    for (SyntaxNode element : value.children()) {
      for (std::string& type : typesOf(element.firstChild(), variables)) {
        types.push_back(std::move(type));
      }
    }
    return types;
  }
  if (std::string_view made = madeType(value); !made.empty()) {
    types.emplace_back(made);
    return types;
  }
  std::string_view name;
  if (value.is(NodeKind::DeclRef)) name = value.baseName();
  if (value.is(NodeKind::MemberAccess) && (!value.base() || isSelf(value.base()))) {
    name = value.memberName();
  }
  if (name.empty()) return types;
  const auto [first, last] = variables.equal_range(name);
  for (auto it = first; it != last; ++it) types.push_back(it->second);
  return types;
}

// The name of the class, struct or extended type the node is written in; empty at file level.
std::string_view enclosingTypeName(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (ancestor.is(NodeKind::ClassDecl) || ancestor.is(NodeKind::StructDecl) ||
        ancestor.is(NodeKind::ExtensionDecl) || ancestor.is(NodeKind::EnumDecl)) {
      return bareType(ancestor.name());
    }
  }
  return {};
}

// How the modifiers applied to a made view expose it: `.accessibilityHidden(true)` hides it,
// `.accessibilityLabel(...)` names it; the first of them decides.
FactKind madeViewKind(SyntaxNode call) {
  SyntaxNode node = call;
  for (SyntaxNode parent = node.parent(); parent; parent = node.parent()) {
    const bool modifies = (parent.is(NodeKind::MemberAccess) && parent.base() == node) ||
                          (parent.is(NodeKind::CallExpr) && parent.calledExpression() == node);
    if (!modifies) break;
    const std::string_view modifier =
        parent.is(NodeKind::CallExpr) ? calleeMemberName(parent) : std::string_view{};
    if (modifier == "accessibilityHidden") {
      const SyntaxNode argument = parent.firstArgument();
      if (argument && argument.expression().trimmedText() == "true") {
        return FactKind::hiddenInstance;
      }
    }
    if (modifier == "accessibilityLabel" && parent.firstArgument()) {
      return FactKind::labelledInstance;
    }
    node = parent;
  }
  return FactKind::instantiated;
}

// Calls that put a controller on a navigation stack or make it a tab: a screen with a bar
// that shows and speaks its title. A bare `present` shows a sheet, alert or overlay with no
// bar (a navigation root presented is caught by `UINavigationController(rootViewController:)`).
constexpr std::array<std::string_view, 4> kShowingCalls{
    "pushViewController", "show", "showDetailViewController", "setViewControllers"};
constexpr std::array<std::string_view, 2> kEmbeddingCalls{"addChild", "addChildViewController"};
constexpr std::array<std::string_view, 4> kAccessibilityMembers{
    "accessibilityLabel", "isAccessibilityElement", "accessibilityTraits", "accessibilityValue"};

bool mentionsReduceMotion(std::string_view text) {
  // Both names hold "ReduceMotion"; a capital R is rare enough to find it fast.
  for (size_t at = text.find("ReduceMotion"); at != std::string_view::npos;
       at = text.find("ReduceMotion", at + 1)) {
    const std::string_view before = text.substr(0, at);
    if (before.ends_with("is") && text.substr(at).starts_with("ReduceMotionEnabled")) return true;
    if (before.ends_with("accessibility")) return true;
  }
  return false;
}

template <size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::string_view candidate : names) {
    if (candidate == name) return true;
  }
  return false;
}

// A type of the platform that every file makes (`Text`, `HStack`, `UIView`, `CGRect`): what the
// project does with it is no question anyone asks the table, and leaving it out keeps the
// table small. Every question needs a fact about the type, so a project type of such a name
// only loses its questions' answers, never gets a wrong one.
bool isPlatformTypeName(std::string_view name) {
  static constexpr std::array<std::string_view, 32> kCommon{
      "Text",       "Image",      "HStack",  "VStack",  "ZStack",    "Spacer",
      "Button",     "Color",      "Group",   "ForEach", "Label",     "Divider",
      "EmptyView",  "List",       "Section", "Circle",  "Rectangle", "RoundedRectangle",
      "ScrollView", "LazyVStack", "Font",    "String",  "Int",       "Double",
      "Bool",       "Date",       "URL",     "Data",    "UUID",      "Set",
      "Array",      "Dictionary"};
  if (among(kCommon, name)) return true;
  // `UIView`, `NSAttributedString`, `CGRect`, `CALayer`: a two-letter framework prefix.
  return name.size() > 2 && std::isupper(static_cast<unsigned char>(name[0])) &&
         std::isupper(static_cast<unsigned char>(name[1])) &&
         std::isupper(static_cast<unsigned char>(name[2])) &&
         (name.starts_with("UI") || name.starts_with("NS") || name.starts_with("CG") ||
          name.starts_with("CA"));
}

class Gatherer {
 public:
  explicit Gatherer(SyntaxNode root)
      : variables_(variableTypes(root)), previewSpans_(previewCodeSpans(root)) {}

  FileFacts gather(SyntaxNode root) {
    const bool readsReduceMotion = mentionsReduceMotion(root.text());
    const bool animates = root.text().find("nimat") != std::string_view::npos ||
                          root.text().find("Transaction") != std::string_view::npos;
    swiftUI_ = root.text().find("SwiftUI") != std::string_view::npos;
    for (SyntaxNode node : root.descendants()) {
      if (readsReduceMotion) motionCheck(node);
      if (animates) motionRelay(node);
      if (node.is(NodeKind::ClassDecl) || node.is(NodeKind::StructDecl)) declaration(node);
      if (node.is(NodeKind::CallExpr)) call(node);
      if (node.is(NodeKind::SequenceExpr)) assignment(node);
    }
    facts_.settle();
    return std::move(facts_);
  }

 private:
  void addAll(FactKind kind, SyntaxNode value) {
    for (const std::string& type : typesOf(value, variables_)) facts_.add(kind, type);
  }

  // A function or property whose own body reads the setting; the innermost one names it.
  void motionCheck(SyntaxNode node) {
    if (!isNamedMember(node)) return;
    const std::string_view name = memberName(node);
    if (name.empty() || !mentionsReduceMotion(node.text())) return;
    for (SyntaxNode inner : node.descendants()) {
      if (inner.is(NodeKind::FunctionDecl) && mentionsReduceMotion(inner.text())) return;
    }
    facts_.add(FactKind::motionCheck, name);
  }

  // A function or property that makes or runs animations: one typed or returning an
  // `Animation` or `Transaction`, one named for animating (`withCardAnimation`), or any member
  // of an extension of those types. What it uses may read the setting, and then it does too
  // (`static var standard: Animation { .easeInOut.unlessReduceMotion() }`). Other code that
  // merely uses a helper is no helper: its common names would silence unrelated files.
  void motionRelay(SyntaxNode node) {
    if (node.is(NodeKind::ExtensionDecl)) {
      const std::string_view extended = bareType(node.name());
      if (extended != "Animation" && extended != "Transaction") return;
      for (SyntaxNode member : node.descendants()) {
        if (isNamedMember(member)) addRelays(member, memberName(member));
      }
      return;
    }
    if (!isNamedMember(node)) return;
    const std::string_view name = memberName(node);
    std::string_view signature;
    if (node.is(NodeKind::FunctionDecl)) {
      const SyntaxNode body = node.body();
      signature =
          node.text().substr(0, body ? body.start() - node.start() : std::string_view::npos);
    } else if (const SyntaxNode type = node.typeAnnotation()) {
      signature = type.typeText();
    }
    if (name.find("nimat") != std::string_view::npos ||
        signature.find("Animation") != std::string_view::npos ||
        signature.find("Transaction") != std::string_view::npos) {
      addRelays(node, name);
    }
  }

  static bool isNamedMember(SyntaxNode node) {
    return node.is(NodeKind::FunctionDecl) ||
           (node.is(NodeKind::PatternBinding) && node.pattern().is(NodeKind::IdentifierPattern));
  }

  static std::string_view memberName(SyntaxNode node) {
    return node.is(NodeKind::FunctionDecl) ? node.name() : node.pattern().name();
  }

  void addRelays(SyntaxNode declaration, std::string_view name) {
    // One that reads the setting itself is a check already.
    if (name.empty() || name == "body" || mentionsReduceMotion(declaration.text())) return;
    for (SyntaxNode inner : declaration.descendants()) {
      std::string_view used;
      if (inner.is(NodeKind::DeclRef)) used = inner.baseName();
      if (inner.is(NodeKind::MemberAccess)) used = inner.memberName();
      if (!used.empty() && used != name) facts_.add(FactKind::motionRelay, name, used);
    }
  }

  void declaration(SyntaxNode node) {
    std::string inherited;
    for (SyntaxNode type : node.inheritedTypes()) {
      if (!inherited.empty()) inherited += ',';
      inherited += bareType(type.trimmedText());
    }
    facts_.add(FactKind::typeDeclared, node.name(), inherited);
    if (bodyAnnouncesControl(node)) facts_.add(FactKind::announcedView, node.name());
  }

  void call(SyntaxNode node) {
    const std::string_view made = madeType(node);
    const SyntaxNode callee = unwrapped(node.calledExpression());
    if (!made.empty() && callee.is(NodeKind::DeclRef) && !isPlatformTypeName(made)) {
      const FactKind kind = madeViewKind(node);
      const bool preview = isInPreviewCode(node);
      facts_.add(kind == FactKind::instantiated && preview ? FactKind::previewInstance : kind,
                 made);
      if (argumentLabeled(node, "title")) facts_.add(FactKind::titled, made);
      if (swiftUI_ && !preview) {
        const std::string_view shower = enclosingTypeName(node);
        if (shower != made) facts_.add(FactKind::showsView, shower, made);
      }
    }
    if (swiftUI_ && namesItsScreen(node)) facts_.add(FactKind::titledView, enclosingTypeName(node));
    if (!made.empty() && callee.is(NodeKind::DeclRef)) {
      if (made == "UINavigationController") {
        if (SyntaxNode root = argumentLabeled(node, "rootViewController")) {
          addAll(FactKind::shownAsScreen, root.expression());
        }
      }
      if (made == "UISearchController") {
        if (SyntaxNode results = argumentLabeled(node, "searchResultsController")) {
          addAll(FactKind::notAScreen, results.expression());
        }
      }
    }
    const std::string_view name =
        callee.is(NodeKind::DeclRef) ? callee.baseName() : calleeMemberName(node);
    const SyntaxNode first = node.firstArgument();
    if (!first) return;
    if (among(kShowingCalls, name)) {
      // Pages of a page controller are set with a direction; a tab or navigation stack without.
      const bool pages = static_cast<bool>(argumentLabeled(node, "direction"));
      addAll(pages ? FactKind::notAScreen : FactKind::shownAsScreen, first.expression());
    } else if (among(kEmbeddingCalls, name)) {
      addAll(FactKind::notAScreen, first.expression());
    }
  }

  void assignment(SyntaxNode node) {
    const auto assigned = simpleAssignment(node);
    if (!assigned ||
        (!assigned->target.is(NodeKind::MemberAccess) && !assigned->target.is(NodeKind::DeclRef))) {
      return;
    }
    const SyntaxNode target = assigned->target;
    const std::string_view member =
        target.is(NodeKind::DeclRef) ? target.baseName() : target.memberName();
    SyntaxNode base = target.is(NodeKind::MemberAccess) ? unwrapped(target.base()) : SyntaxNode{};
    if (member == "title" || member == "titleView") {
      // `x.navigationItem.title`: the title of x.
      if (base.is(NodeKind::MemberAccess) && base.memberName() == "navigationItem") {
        base = unwrapped(base.base());
      } else if (base.is(NodeKind::DeclRef) && base.baseName() == "navigationItem") {
        base = {};
      } else if (member == "titleView") {
        return;
      }
      if (!base || isSelf(base)) {
        facts_.add(FactKind::titled, enclosingTypeName(node));
      } else {
        addAll(FactKind::titled, base);
      }
    } else if (member == "viewControllers") {
      // A window's `rootViewController` has no bar: only a navigation or tab root shows one.
      addAll(FactKind::shownAsScreen, assigned->value);
    } else if (member == "modalPresentationStyle" && assigned->value.trimmedText() == ".popover") {
      if (!base || isSelf(base)) {
        facts_.add(FactKind::notAScreen, enclosingTypeName(node));
      } else {
        addAll(FactKind::notAScreen, base);
      }
    } else if (among(kAccessibilityMembers, member) && base.is(NodeKind::MemberAccess)) {
      facts_.add(FactKind::labelledMember, base.memberName());
    }
  }

  bool isInPreviewCode(SyntaxNode node) const {
    if (previewSpans_.empty()) return false;
    const int64_t line = node.tree().position(node.start()).line;
    return std::any_of(previewSpans_.begin(), previewSpans_.end(), [line](const LineSpan& span) {
      return span.first <= line && line <= span.last;
    });
  }

  VariableTypes variables_;
  std::vector<LineSpan> previewSpans_;
  bool swiftUI_ = false;  // the file uses SwiftUI: its view types may title screens
  FileFacts facts_;
};

}  // namespace

FileFacts gatherFileFacts(SyntaxNode root) {
  return Gatherer(root).gather(root);
}

}  // namespace kestrivane::rules
