#include "rules/uikit/UIKitScreenTitleRule.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/FindingBuilder.h"
#include "rules/RuleSupport.h"

namespace kestrivane::rules {

namespace {

constexpr std::array<std::string_view, 7> kViewControllerBases{
    "UIViewController",       "UITableViewController", "UICollectionViewController",
    "UINavigationController", "UITabBarController",    "UISplitViewController",
    "UIPageViewController",
};

std::string_view trimSpacesAndTabs(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool isViewControllerBase(std::string_view type) {
  return std::find(kViewControllerBases.begin(), kViewControllerBases.end(), type) !=
         kViewControllerBases.end();
}

// `<anything>.title = <anything>`; a bare `title = ...` does not count.
bool isTitleAssignment(SyntaxNode sequence) {
  auto assignment = simpleAssignment(sequence);
  return assignment && assignment->target.is(NodeKind::MemberAccess) &&
         assignment->target.memberName() == "title";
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
    case NodeKind::SequenceExpr:
      if (currentClassName_ && isTitleAssignment(node)) {
        classesWithTitle_.insert(*currentClassName_);
      }
      break;
    case NodeKind::CallExpr:
      if (currentClassName_ && calleeMemberName(node) == "setTitle") {
        classesWithTitle_.insert(*currentClassName_);
      }
      break;
    default:
      break;
  }
}

void UIKitScreenTitleRule::enterClass(SyntaxNode declaration) {
  for (SyntaxNode inherited : declaration.inheritedTypes()) {
    if (!isViewControllerBase(trimSpacesAndTabs(inherited.trimmedText()))) continue;
    std::string name(declaration.name());
    viewControllerClasses_[name] = declaration.tree().position(declaration.start());
    currentClassName_ = std::move(name);
    return;
  }
}

void UIKitScreenTitleRule::visitPost(SyntaxNode node) {
  if (node.is(NodeKind::ClassDecl)) {
    // Leaving any class, nested ones included, ends attribution to the outer class.
    currentClassName_.reset();
    return;
  }
  if (!node.is(NodeKind::SourceFile)) return;

  // Deterministic output: by declaration position, then name.
  std::vector<std::pair<syntax::SourcePosition, std::string>> untitled;
  for (const auto& [name, position] : viewControllerClasses_) {
    if (!classesWithTitle_.contains(name)) untitled.emplace_back(position, name);
  }
  std::sort(untitled.begin(), untitled.end(), [](const auto& a, const auto& b) {
    if (a.first.line != b.first.line) return a.first.line < b.first.line;
    if (a.first.column != b.first.column) return a.first.column < b.first.column;
    return a.second < b.second;
  });
  for (const auto& [position, name] : untitled) emitFinding(name, position);
}

void UIKitScreenTitleRule::emitFinding(const std::string& className,
                                       syntax::SourcePosition position) {
  Location location = fixedWidthLocation(context().filePath(), position.line, position.column);
  report(makeFindingAt(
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
      }));
}

}  // namespace kestrivane::rules
