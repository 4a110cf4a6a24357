#include "rules/swiftui/SwiftUIScreenTitleRule.h"

#include <string>
#include <string_view>

#include "rules/framework/FindingBuilder.h"
#include "rules/swiftui/toolkit/NavigationContent.h"
#include "rules/swiftui/toolkit/ScreenTitleMarkers.h"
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
  if (context().precise() && (containsScreenTitle(node) || delegatesScreenTitle(node))) return;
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
