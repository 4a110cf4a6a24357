/*
 * Finds view controller classes in a file that set no title, and reports them when the walk of the
 * file ends. `visit` records a controller from its inheritance clause and marks titles and
 * containers as title assignments, `setTitle` calls, `addChild` calls and `navigationItem`
 * declarations are reached. `visitPost` closes class and extension scopes and, at the source file
 * node, filters the recorded controllers and emits findings sorted by position. Outside precise
 * mode a title goes to `currentClassName_`. In precise mode it goes to the innermost entry of
 * `scopes_`, which needs pre-order visits, each matched by its post visit.
 */
#include "rules/uikit/UIKitScreenTitleRule.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/framework/FindingBuilder.h"
#include "rules/project/ProjectFacts.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/toolkit/TestSources.h"
#include "rules/uikit/toolkit/EmbeddedControllers.h"
#include "rules/uikit/toolkit/HostedContent.h"
#include "rules/uikit/toolkit/PreviewControllers.h"
#include "rules/uikit/toolkit/ScreenTitleAssignment.h"

namespace kestrivane::rules {

namespace {

// Compared with the whole trimmed text of each inherited type, so a qualified or generic spelling
// such as `UIKit.UIViewController` does not match.
constexpr std::array<std::string_view, 7> kViewControllerBases{
    "UIViewController",       "UITableViewController", "UICollectionViewController",
    "UINavigationController", "UITabBarController",    "UISplitViewController",
    "UIPageViewController",
};

// Trims only spaces and tabs at both ends; `" \tUIViewController "` gives `"UIViewController"`,
// and blank or empty text gives an empty view.
std::string_view trimSpacesAndTabs(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Controllers that hold other controllers: the screens they show carry the titles.
constexpr std::array<std::string_view, 4> kContainerBases{
    "UINavigationController", "UITabBarController", "UISplitViewController",
    "UIPageViewController"};

// A notification content extension shows inside the notification, not as a screen.
constexpr std::string_view kNotificationContent = "UNNotificationContentExtension";

// Exact equality against the seven names; no prefix or suffix match.
bool isViewControllerBase(std::string_view type) {
  return std::find(kViewControllerBases.begin(), kViewControllerBases.end(), type) !=
         kViewControllerBases.end();
}

// `<anything>.title = <anything>`; a bare `title = ...` does not count.
bool isTitleAssignment(SyntaxNode sequence) {
  // Only a member target named `title` passes, so `self.title = x` and `navigationItem.title = x`
  // count.
  auto assignment = simpleAssignment(sequence);
  return assignment && assignment->target.is(NodeKind::MemberAccess) &&
         assignment->target.memberName() == "title";
}

// `addChild(child)`: the controller holds another, whose screen carries the title.
bool embedsChild(SyntaxNode call) {
  // When the call has no plain callee name, its member name is used, which covers
  // `self.addChild(vc)`.
  std::string_view name = calleeName(call);
  if (name.empty()) name = calleeMemberName(call);
  if (name != "addChild" && name != "addChildViewController") return false;
  const SyntaxNode callee = call.calledExpression();
  const SyntaxNode base = callee.is(NodeKind::MemberAccess) ? callee.base() : SyntaxNode{};
  // A bare call or one on `self` counts; `other.addChild(vc)` adds to some other controller and is
  // ignored.
  return !base || (base.is(NodeKind::DeclRef) && base.baseName() == "self");
}

// Only identifier patterns are checked, binding by binding; any binding named `navigationItem` is
// enough.
bool declaresNavigationItem(SyntaxNode declaration) {
  for (SyntaxNode binding : declaration.bindings()) {
    const SyntaxNode pattern = binding.pattern();
    if (pattern.is(NodeKind::IdentifierPattern) && pattern.name() == "navigationItem") {
      return true;
    }
  }
  return false;
}

}  // namespace

const RuleInfo& UIKitScreenTitleRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.UIKIT.SCREEN_TITLE",
      .name = "ViewController Missing Title",
      .description =
          "UIViewController should have a title for VoiceOver users to identify the screen",
      .severity = Severity::minor,
      .category = IssueCategory::navigation,
      .framework = Framework::uikit,
      .wcagReferences = {&WCAGReferences::pageTitled()},
  };
  return info;
}

void UIKitScreenTitleRule::visit(SyntaxNode node) {
  switch (node.kind()) {
    case NodeKind::ClassDecl:
      enterClass(node);
      break;
    // The extension's name is pushed even when it extends no view controller; a title marked there
    // lands in `classesWithTitle_`, but it is harmless because only recorded controllers are
    // reported.
    case NodeKind::ExtensionDecl:
      // Precise mode: an extension's titles belong to the class it extends.
      if (context().precise()) scopes_.emplace_back(node.name());
      break;
    case NodeKind::SequenceExpr:
      // Precise mode uses the wider `assignsScreenTitle`; otherwise only member `title`
      // assignments count.
      if (context().precise() ? assignsScreenTitle(node) : isTitleAssignment(node)) {
        markTitled();
      }
      break;
    case NodeKind::CallExpr:
      // `setTitle` counts by member name alone, on any receiver.
      if (calleeMemberName(node) == "setTitle") markTitled();
      if (context().precise() && embedsChild(node)) markContainer();
      break;
    case NodeKind::VariableDecl:
      // `override var navigationItem`: the bar shows another controller's item.
      if (context().precise() && declaresNavigationItem(node)) markContainer();
      break;
    default:
      break;
  }
}

// Outside precise mode the owner is the last controller class entered, which is cleared when any
// class ends. In precise mode it is the innermost scope; an empty stack, or a scope with no view
// controller, drops the title.
void UIKitScreenTitleRule::markTitled() {
  const std::optional<std::string>* owner = &currentClassName_;
  if (context().precise()) owner = scopes_.empty() ? nullptr : &scopes_.back();
  if (owner && *owner) classesWithTitle_.insert(**owner);
}

// Only the innermost scope is marked, and only when it names a view controller.
void UIKitScreenTitleRule::markContainer() {
  if (!scopes_.empty() && scopes_.back()) notScreens_.insert(*scopes_.back());
}

// Only the first inherited view-controller base records the class, at its declaration's start. A
// later class with the same name overwrites the stored position.
void UIKitScreenTitleRule::enterClass(SyntaxNode declaration) {
  std::optional<std::string> viewController;
  for (SyntaxNode inherited : declaration.inheritedTypes()) {
    if (!isViewControllerBase(trimSpacesAndTabs(inherited.trimmedText()))) continue;
    std::string name(declaration.name());
    viewControllerClasses_[name] = declaration.tree().position(declaration.start());
    viewController = name;
    currentClassName_ = std::move(name);
    break;
  }
  // Outside precise mode no scope is pushed, so `currentClassName_` alone carries attribution.
  if (!context().precise()) return;
  // Precise mode: titles inside a nested class belong to it, and the outer class is resumed
  // after it.
  scopes_.push_back(viewController);
  // A container base or a `UNNotificationContentExtension` conformance excludes the controller.
  // Containers are also in `kViewControllerBases`, so such a class is recorded and then excluded.
  for (SyntaxNode inherited : declaration.inheritedTypes()) {
    const std::string_view type = trimSpacesAndTabs(inherited.trimmedText());
    const bool container =
        std::find(kContainerBases.begin(), kContainerBases.end(), type) != kContainerBases.end();
    if (viewController && (type == kNotificationContent || container)) {
      notScreens_.insert(*viewController);
    }
  }
}

void UIKitScreenTitleRule::visitPost(SyntaxNode node) {
  if (node.is(NodeKind::ClassDecl) || node.is(NodeKind::ExtensionDecl)) {
    // The pop is guarded by the same mode that pushes, and by an empty stack.
    if (context().precise() && !scopes_.empty()) scopes_.pop_back();
    // Leaving any class, nested ones included, ends attribution to the outer class.
    if (node.is(NodeKind::ClassDecl)) currentClassName_.reset();
    return;
  }
  // Everything below runs once, for the whole file.
  if (!node.is(NodeKind::SourceFile)) return;
  if (context().precise()) {
    // In precise mode, files of test targets get no findings, although their controllers were
    // recorded.
    if (isTestSource(context().filePath())) return;
    collectControllersThatAreNoScreens(node);
  }

  // Deterministic output: by declaration position, then name.
  std::vector<std::pair<syntax::SourcePosition, std::string>> untitled;
  // A controller titled anywhere in the file, or excluded as no screen, is dropped.
  for (const auto& [name, position] : viewControllerClasses_) {
    if (!classesWithTitle_.contains(name) && !notScreens_.contains(name)) {
      untitled.emplace_back(position, name);
    }
  }
  std::sort(untitled.begin(), untitled.end(), [](const auto& a, const auto& b) {
    if (a.first.line != b.first.line) return a.first.line < b.first.line;
    if (a.first.column != b.first.column) return a.first.column < b.first.column;
    return a.second < b.second;
  });
  for (const auto& [position, name] : untitled) emitFinding(name, position);
}

// Each helper runs only when the source contains its cue, found by plain substring search, which
// also hits comments. `merge` adds the helper's names to `notScreens_`.
void UIKitScreenTitleRule::collectControllersThatAreNoScreens(SyntaxNode root) {
  std::string_view source = context().sourceCode();
  auto mentions = [source](std::string_view text) {
    return source.find(text) != std::string_view::npos;
  };
  if (mentions("addChild")) notScreens_.merge(embeddedControllerTypes(root));
  if (mentions("UIHostingController") || mentions("WKWebView")) {
    notScreens_.merge(controllersHostingTitledContent(root));
  }
  if (mentions("previewProvider")) notScreens_.merge(contextMenuPreviewTypes(root));
}

void UIKitScreenTitleRule::emitFinding(const std::string& className,
                                       syntax::SourcePosition position) {
  // Uses the declaration start recorded in `enterClass`.
  Location location = fixedWidthLocation(context().filePath(), position.line, position.column);
  Finding finding = makeFindingAt(
      staticInfo(), location, "class " + className,
      FindingText{
          .title = "ViewController missing title",
          .description = "'" + className +
                         "' inherits from UIViewController but doesn't set a title. VoiceOver "
                         "users rely on titles to identify screens.",
          .severity = Severity::minor,
          .confidence = 0.6,
          .category = IssueCategory::navigation,
          .framework = Framework::uikit,
          .summary = "UIViewController subclass without title assignment",
          .suggestion = "Set title in viewDidLoad(): self.title = \"Screen Name\"",
          .patch = "self.title = \"TODO: Add title\"",
          .references = {appleReference("Apple Developer - UIViewController.title",
                                        "/documentation/uikit/uiviewcontroller/1621364-title")},
      });
  // Outside precise mode every untitled controller left after filtering is reported.
  if (!context().precise()) {
    report(std::move(finding));
    return;
  }
  // Precise mode: only a controller the project shows as a screen, and no file titles.
  reportIf(std::move(finding), [className](const rules::ProjectFacts& facts) {
    return facts.isShownAsScreen(className) && !facts.isEmbedded(className) &&
           !facts.receivesTitle(className);
  });
}

}  // namespace kestrivane::rules
