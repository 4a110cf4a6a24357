#include "rules/swiftui/SwiftUIScreenTitleRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/Fingerprint.h"
#include "support/ProjectSupport.h"
#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

using testing::runRule;
using testing::runRulePrecise;

struct Expected {
  int64_t line;
  int64_t column;
  std::string container;
};

struct Case {
  std::string name;
  std::string source;
  std::vector<Expected> expected;
};

TEST(SwiftUIScreenTitleRuleTest, ReportsContainersWithoutTitleInTheirContent) {
  const std::vector<Case> cases = {
      {"untitled stack", "NavigationStack { List { } }", {{1, 1, "NavigationStack"}}},
      {"title on content", "NavigationStack { List { }.navigationTitle(\"Inbox\") }", {}},
      {"title deep inside",
       "NavigationView {\n  VStack {\n    Text(\"x\").navigationTitle(\"y\")\n  }\n}",
       {}},
      {"title outside the container is an ancestor, not content",
       "var body: some View {\n  NavigationStack { List { } }.navigationTitle(\"Inbox\")\n}",
       {{2, 3, "NavigationStack"}}},
      {"navigationBarTitle does not count",
       "NavigationView {\n  Text(\"x\").navigationBarTitle(\"x\")\n}",
       {{1, 1, "NavigationView"}}},
      {"split view titled in sidebar only",
       "NavigationSplitView {\n  List { }.navigationTitle(\"Mail\")\n} detail: {\n  Text(\"d\")\n}",
       {}},
      {"split view without title",
       "NavigationSplitView {\n  List { }\n} detail: {\n  Text(\"d\")\n}",
       {{1, 1, "NavigationSplitView"}}},
      {"untitled outer around titled inner",
       "NavigationView {\n  NavigationStack { Text(\"a\").navigationTitle(\"A\") }\n}",
       {}},
      {"untitled inner inside titled outer",
       "NavigationView {\n  VStack {\n    Text(\"a\").navigationTitle(\"A\")\n    "
       "NavigationStack { Text(\"b\") }\n  }\n}",
       {{4, 5, "NavigationStack"}}},
      {"qualified name is not examined", "SwiftUI.NavigationStack { List { } }", {}},
      {"title as argument of a container call",
       "NavigationStack(path: $path) { Text(\"a\") }\n"
       "NavigationStack(root: { Text(\"b\").navigationTitle(\"B\") })",
       {{1, 1, "NavigationStack"}}},
      {"other call names", "NavigationLink { Text(\"a\") }\nNavigation { Text(\"b\") }", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Finding> findings = runRule<SwiftUIScreenTitleRule>(c.source);
    ASSERT_EQ(findings.size(), c.expected.size());
    for (size_t i = 0; i < findings.size(); ++i) {
      const Finding& finding = findings[i];
      const Expected& expected = c.expected[i];
      EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.SCREEN_TITLE");
      EXPECT_EQ(finding.location().startLine, expected.line);
      EXPECT_EQ(finding.location().startColumn, expected.column);
      EXPECT_EQ(finding.description(),
                expected.container +
                    " should have a .navigationTitle() modifier so VoiceOver users can "
                    "identify the current screen.");
      EXPECT_EQ(finding.evidence().summary, expected.container + " without .navigationTitle()");
    }
  }
}

TEST(SwiftUIScreenTitleRuleTest, FindingCarriesEveryField) {
  const std::string source =
      "struct Home: View {\n"
      "  var body: some View {\n"
      "    NavigationStack {\n"
      "      List { }\n"
      "    }\n"
      "  }\n"
      "}\n";
  std::vector<Finding> findings = runRule<SwiftUIScreenTitleRule>(source, "App/Home.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "Navigation container missing title");
  EXPECT_EQ(f.severity(), Severity::minor);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.7);
  EXPECT_EQ(f.category(), IssueCategory::navigation);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::swiftui);
  EXPECT_EQ(f.location(), (Location{"App/Home.swift", 3, 5, 5, 6}));
  ASSERT_EQ(f.evidence().snippets.size(), 1u);
  EXPECT_EQ(f.evidence().snippets[0], (Snippet{"NavigationStack {\n      List { }\n    }", 3, 5}));
  EXPECT_EQ(f.fix().suggestion,
            "Add .navigationTitle(\"Screen Name\") to the content inside the navigation container");
  EXPECT_EQ(f.fix().patch, ".navigationTitle(\"TODO: Add title\")");
  EXPECT_EQ(
      f.fix().references,
      (std::vector<Reference>{
          {"Apple Developer - navigationTitle",
           "https://developer.apple.com/documentation/swiftui/view/navigationtitle(_:)-avgj"}}));
  EXPECT_EQ(f.fingerprint(), Fingerprint::generate("A11Y.SWIFTUI.SCREEN_TITLE", "App/Home.swift", 3,
                                                   5, "Navigation container missing title"));
}

TEST(SwiftUIScreenTitleRuleTest, SnippetIsCutAt150Characters) {
  std::string filler(200, 'x');
  std::vector<Finding> findings =
      runRule<SwiftUIScreenTitleRule>("NavigationStack { Text(\"" + filler + "\") }");
  ASSERT_EQ(findings.size(), 1u);
  std::string code = findings[0].evidence().snippets[0].code;
  EXPECT_EQ(code, ("NavigationStack { Text(\"" + filler).substr(0, 150) + "...");
}

struct ModeCase {
  std::string name;
  std::string source;
  size_t defaultCount;
  size_t preciseCount;
};

// Precise mode drops findings and never moves one: what it reports, the default reports too.
TEST(SwiftUIScreenTitleRuleTest, PreciseModeAcceptsOtherTitlesAndLeavesWrappersAlone) {
  const std::string wrapperType =
      "struct Shell<Content: View>: View {\n"
      "  @ViewBuilder let content: Content\n"
      "  let makeRoot: () -> Content\n"
      "  var body: some View {\n"
      "    NavigationStack { content }\n"
      "    NavigationStack { makeRoot() }\n"
      "    NavigationStack { self.content.padding() }\n"
      "  }\n"
      "}\n";
  const std::string helpers =
      "struct Home: View {\n"
      "  var body: some View {\n"
      "    NavigationStack { titled }\n"
      "    NavigationStack { untitled }\n"
      "    NavigationStack { makeList() }\n"
      "    NavigationStack { forwarding }\n"
      "  }\n"
      "  var titled: some View { List { }.navigationTitle(\"Home\") }\n"
      "  var untitled: some View { return List { } }\n"
      "  func makeList() -> some View { List { } }\n"
      "  var forwarding: some View { DetailView() }\n"
      "}\n";
  const std::vector<ModeCase> cases = {
      {"navigationBarTitle", "NavigationView {\n  Text(\"x\").navigationBarTitle(\"x\")\n}", 1, 0},
      {"principal toolbar item",
       "NavigationStack {\n  List { }\n    .toolbar {\n      ToolbarItem(placement: .principal) "
       "{ Text(\"Inbox\") }\n    }\n}",
       1, 0},
      {"principal toolbar item group",
       "NavigationStack { List { }.toolbar { ToolbarItemGroup(placement: .principal) { } } }", 1,
       0},
      {"other toolbar placements are no title",
       "NavigationStack { List { }.toolbar { ToolbarItem(placement: .primaryAction) { } } }", 1, 1},
      {"custom view", "NavigationStack { SettingsView() }", 1, 0},
      {"custom view with modifiers",
       "NavigationStack(path: $path) {\n  RootView(model: model)\n    .environmentObject(store)\n"
       "    .navigationDestination(for: Route.self) { route in route.view }\n}",
       1, 0},
      {"custom view in Group and AnyView",
       "NavigationStack { Group { SettingsView() } }\nNavigationView { AnyView(Root()) }", 2, 0},
      {"closure argument", "NavigationStack(root: { SettingsView() })", 1, 0},
      {"split view with a custom sidebar",
       "NavigationSplitView {\n  Sidebar()\n} detail: {\n  Text(\"Pick one\")\n}", 1, 0},
      {"view-builder and closure parameters", wrapperType, 3, 0},
      {"a view carried by a parameter or a model",
       ".sheet(item: $item) { item in NavigationView { item.destination } }\n"
       "NavigationStack { props.children?.slot(\"main\") }",
       2, 0},
      {"every branch a custom view",
       "NavigationStack {\n  if loggedIn { HomeView() } else if guest { GuestView() } else { "
       "LoginView() }\n}\nNavigationStack {\n  switch state {\n  case .a: AView()\n  case .b: "
       "BView()\n  }\n}",
       2, 0},
      {"a branch compiled in debug builds only",
       "NavigationStack {\n  switch tab {\n  case .a: AView()\n  case .b:\n    #if DEBUG\n"
       "    BView()\n    #else\n    EmptyView()\n    #endif\n  }\n}",
       1, 0},
      {"a branch that only shows nothing",
       "NavigationStack {\n  if ready { AView() } else { EmptyView() }\n}", 1, 1},
      {"a branch built here",
       "NavigationStack {\n  if loggedIn { HomeView() } else { List { } }\n}", 1, 1},
      {"properties and functions of the file", helpers, 4, 2},
      {"built-in views stay reported",
       "NavigationStack { List { Text(\"a\") } }\nNavigationStack { Text(\"a\") }\n"
       "NavigationStack { ScrollView { SettingsView() } }",
       3, 3},
      {"more than one view", "NavigationView {\n  Sidebar()\n  Detail()\n}", 1, 1},
      {"empty content", "NavigationStack { }", 1, 1},
      {"a hidden navigation bar shows no title",
       "NavigationStack {\n  VStack { Header() }\n    .navigationBarHidden(true)\n}\n"
       "NavigationStack { List { }.toolbar(.hidden) }\n"
       "NavigationStack { List { }.toolbar(.hidden, for: .navigationBar) }",
       3, 0},
      {"a bar shown, or another bar hidden, still needs a title",
       "NavigationStack { List { }.navigationBarHidden(false) }\n"
       "NavigationStack { List { }.toolbar(.hidden, for: .tabBar) }\n"
       "NavigationStack { List { }.toolbar(.visible) }",
       3, 3},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Finding> plain = runRule<SwiftUIScreenTitleRule>(c.source);
    std::vector<Finding> precise = runRulePrecise<SwiftUIScreenTitleRule>(c.source);
    EXPECT_EQ(plain.size(), c.defaultCount);
    ASSERT_EQ(precise.size(), c.preciseCount);
    for (const Finding& finding : precise) {
      bool alsoPlain = false;
      for (const Finding& other : plain) alsoPlain |= other.fingerprint() == finding.fingerprint();
      EXPECT_TRUE(alsoPlain) << finding.location().startLine;
    }
  }
}

TEST(SwiftUIScreenTitleRuleTest, PreciseModeLeavesArrangementsOfTheAppsOwnViewsAlone) {
  const std::string localStack =
      "struct Root: View {\n"
      "  var body: some View {\n"
      "    let main = VStack(spacing: 0) {\n"
      "      Header()\n"
      "      ZStack {\n"
      "        MainView().environmentObject(model)\n"
      "        if !done { Onboarding() }\n"
      "      }\n"
      "    }\n"
      "    NavigationView { main }\n"
      "  }\n"
      "}\n";
  const std::vector<ModeCase> cases = {
      {"a local stack of the app's views", localStack, 1, 0},
      {"tabs of the app's screens",
       "NavigationStack {\n  TabView {\n    Home().tabItem { Text(\"Home\") }\n"
       "    Settings().tabItem { Text(\"Settings\") }\n  }\n}",
       1, 0},
      {"views handed in, one per item",
       "NavigationStack {\n  ForEach(children, id: \\.id) { child in\n"
       "    let view = child.view\n    AnyView(view)\n  }\n}",
       1, 0},
      {"an arrangement with content of its own",
       "NavigationStack { VStack { Header()\n  List { } } }\n"
       "NavigationStack { ForEach(items) { item in Text(item.name) } }\n"
       "NavigationStack { HStack { } }",
       3, 3},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Finding> plain = runRule<SwiftUIScreenTitleRule>(c.source);
    std::vector<Finding> precise = runRulePrecise<SwiftUIScreenTitleRule>(c.source);
    EXPECT_EQ(plain.size(), c.defaultCount);
    ASSERT_EQ(precise.size(), c.preciseCount);
    for (size_t i = 0; i < precise.size(); ++i) {
      EXPECT_EQ(precise[i].fingerprint(), plain.at(i).fingerprint());
    }
  }
}

TEST(SwiftUIScreenTitleRuleTest, Metadata) {
  const RuleInfo& info = SwiftUIScreenTitleRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.SWIFTUI.SCREEN_TITLE");
  EXPECT_EQ(info.name, "Screen Missing Navigation Title");
  EXPECT_EQ(info.description,
            "Navigation views should have a title for VoiceOver users to identify the screen");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::navigation);
  EXPECT_EQ(info.framework, Framework::swiftui);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "2.4.2");
}

// Precise mode: titles a helper of the file gives, and stacks that only host a search field.
TEST(SwiftUIScreenTitleRuleTest, PreciseModeSeesTitlesOfHelpersAndSearchHosts) {
  struct Case {
    std::string name;
    std::string source;
    size_t preciseCount;  // the default mode reports the one container
  };
  const std::vector<Case> cases = {
      {"a title in a property the content uses",
       "struct Home: View {\n  var body: some View { NavigationStack { content } }\n"
       "  private var content: some View { List { }.navigationTitle(\"Home\") }\n}\n",
       0},
      {"a title in a function the content calls",
       "struct Home: View {\n  var body: some View { NavigationStack { makeList() } }\n"
       "  func makeList() -> some View { List { }.navigationTitle(\"Home\") }\n}\n",
       0},
      {"a helper without a title",
       "struct Home: View {\n  var body: some View { NavigationStack { content } }\n"
       "  private var content: some View { List { } }\n}\n",
       1},
      {"a stack hosting the search field of a titled view",
       "struct Picker: View {\n  var body: some View {\n"
       "    VStack { NavigationStack { List { } }.searchable(text: $query) }\n"
       "      .navigationTitle(\"Pick\")\n  }\n}\n",
       0},
      {"a searchable stack in an untitled view",
       "struct Picker: View {\n  var body: some View {\n"
       "    NavigationStack { List { }.searchable(text: $query) }\n  }\n}\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::runRule<SwiftUIScreenTitleRule>(c.source).size(), 1u);
    EXPECT_EQ(testing::runRulePrecise<SwiftUIScreenTitleRule>(c.source).size(), c.preciseCount);
  }
}

// Precise mode asks the project whether the app's own view that a container hosts titles the
// screen, in its own file or through the views it makes.
TEST(SwiftUIScreenTitleRuleTest, PreciseModeAsksTheProjectWhetherTheHostedViewTitlesItself) {
  const std::vector<std::string> project = {
      "import SwiftUI\nstruct Settings: View {\n"
      "  var body: some View { Form { }.navigationTitle(\"Settings\") }\n}\n",
      "import SwiftUI\nstruct Shell: View { var body: some View { Settings() } }\n"
      "struct Editor: View { var body: some View { Form { } } }\n"
      "struct Card<Content: View>: View { let content: Content\n"
      "  var body: some View { content.padding() } }\n",
  };
  struct Case {
    std::string name;
    std::string content;
    size_t preciseCount;
  };
  const std::vector<Case> cases = {
      {"a view that titles itself", "Settings()", 0},
      {"a view that makes a titled view", "Shell().padding()", 0},
      {"a view of the app with no title anywhere", "Editor()", 1},
      {"the same, with callbacks that are no content",
       "Editor(onSave: { model.save() }, onDelete: nil)", 1},
      {"an untitled view handed a titled one", "Card { Settings() }", 0},
      {"an untitled view handed a view as an argument", "Card(content: Settings())", 0},
      {"a view the project does not declare", "PackageScreen()", 0},
      {"either branch untitled", "if a { Settings() } else { Editor() }", 1},
      {"an arrangement in which one view titles the screen", "VStack { Editor()\n Settings() }", 0},
      {"an arrangement of untitled views", "VStack { Editor()\n Editor() }", 1},
      {"a property of the file that hides the bar", "hiddenBarTabs", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source =
        "import SwiftUI\nstruct Sheet: View {\n  var body: some View {\n    NavigationStack { " +
        c.content +
        " }\n  }\n  var hiddenBarTabs: some View { TabView { Editor() }.navigationBarHidden(true) "
        "}\n}\n";
    EXPECT_EQ(testing::runRuleInProject<SwiftUIScreenTitleRule>(source, project).size(),
              c.preciseCount);
    // Without the table (a single snippet) the app's views are taken to title themselves.
    EXPECT_EQ(testing::runRulePrecise<SwiftUIScreenTitleRule>(source).size(), 0u);
  }
}

}  // namespace
}  // namespace kestrivane::rules
