#include "rules/swiftui/SwiftUIScreenTitleRule.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "rules/framework/FindingBuilder.h"
#include "rules/project/ScreenTitleMarkers.h"
#include "rules/swiftui/toolkit/NavigationContent.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

bool isNavigationContainer(SyntaxNode call) {
  std::string_view name = calleeName(call);
  return name == "NavigationView" || name == "NavigationStack" || name == "NavigationSplitView";
}

// Only the container's own arguments and closures count; a title applied to the container
// from outside is an ancestor and is not seen here.
bool containsNavigationTitle(SyntaxNode node) {
  for (SyntaxNode descendant : node.descendants()) {
    if (isModifierCall(descendant, "navigationTitle")) return true;
  }
  return false;
}

// The container's own content is made searchable (`NavigationStack { List {}.searchable() }`).
bool containsSearchable(SyntaxNode container) {
  for (SyntaxNode node : container.descendants()) {
    if (isModifierCall(node, "searchable")) return true;
  }
  return false;
}

// A property or function of the file that the container's content uses (`content`,
// `self.list`, `makeList()`) titles the screen in its own body.
bool usesTitledHelper(SyntaxNode container) {
  std::vector<std::string_view> used;
  for (SyntaxNode node : container.descendants()) {
    if (node.is(NodeKind::DeclRef)) used.push_back(node.baseName());
  }
  if (used.empty()) return false;
  const auto isUsed = [&used](std::string_view name) {
    return !name.empty() && std::find(used.begin(), used.end(), name) != used.end();
  };
  for (SyntaxNode node : container.tree().root().descendants()) {
    SyntaxNode body;
    if (node.is(NodeKind::PatternBinding) && isUsed(node.pattern().name())) {
      body = node.accessorBlock();
    } else if (node.is(NodeKind::FunctionDecl) && isUsed(node.name())) {
      body = node.body();
    }
    if (body && !body.isAncestorOf(container) && containsScreenTitle(body)) return true;
  }
  return false;
}

// `NavigationStack { List { ... } }.searchable(...)` inside a view that has its title: the
// stack only hosts the search field of a titled screen.
bool hostsSearchOfTitledView(SyntaxNode container) {
  if (!findAncestorModifier(container, "searchable") && !containsSearchable(container)) {
    return false;
  }
  for (SyntaxNode ancestor = container.parent(); ancestor; ancestor = ancestor.parent()) {
    if (ancestor.is(NodeKind::StructDecl) || ancestor.is(NodeKind::ClassDecl)) {
      return containsScreenTitle(ancestor);
    }
  }
  return false;
}

}  // namespace

const RuleInfo& SwiftUIScreenTitleRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.SCREEN_TITLE",
      .name = "Screen Missing Navigation Title",
      .description =
          "Navigation views should have a title for VoiceOver users to identify the screen",
      .severity = Severity::minor,
      .category = IssueCategory::navigation,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::pageTitled()},
  };
  return info;
}

void SwiftUIScreenTitleRule::visit(SyntaxNode node) {
  uint32_t key = node.fullStart();
  if (processedPositions_.contains(key) || !isNavigationContainer(node) ||
      containsNavigationTitle(node)) {
    return;
  }
  // Precise mode also accepts the other ways of titling a screen, and leaves wrappers to the
  // screen they show.
  if (context().precise() &&
      (containsScreenTitle(node) || usesTitledHelper(node) || hostsSearchOfTitledView(node) ||
       hidesNavigationBar(node) || delegatesScreenTitle(node, context()))) {
    return;
  }
  processedPositions_.insert(key);
  std::string container(calleeName(node));
  report(makeNodeFinding(
      staticInfo(), context(), node,
      FindingText{
          .title = "Navigation container missing title",
          .description = container +
                         " should have a .navigationTitle() modifier so VoiceOver users can "
                         "identify the current screen.",
          .severity = Severity::minor,
          .confidence = 0.7,
          .category = IssueCategory::navigation,
          .framework = Framework::swiftui,
          .summary = container + " without .navigationTitle()",
          .suggestion =
              "Add .navigationTitle(\"Screen Name\") to the content inside the navigation "
              "container",
          .patch = ".navigationTitle(\"TODO: Add title\")",
          .references = {appleReference("Apple Developer - navigationTitle",
                                        "/documentation/swiftui/view/navigationtitle(_:)-avgj")},
      },
      kShortSnippetCap));
}

}  // namespace kestrivane::rules
