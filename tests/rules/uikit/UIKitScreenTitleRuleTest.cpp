#include "rules/uikit/UIKitScreenTitleRule.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  std::string className;
};

struct Case {
  std::string name;
  std::string source;
  std::vector<Expected> expected;
};

TEST(UIKitScreenTitleRuleTest, ReportsViewControllersThatNeverSetATitle) {
  const std::vector<Case> cases = {
      {"empty final class",
       "final class SettingsViewController: UIViewController { }\n",
       {{1, 1, "SettingsViewController"}}},
      {"self.title in viewDidLoad",
       "final class SettingsViewController: UIViewController {\n"
       "  override func viewDidLoad() { super.viewDidLoad(); self.title = \"Settings\" }\n}\n",
       {}},
      {"bare title does not count",
       "class SettingsViewController: UIViewController {\n"
       "  override func viewDidLoad() { title = \"Settings\" }\n}\n",
       {{1, 1, "SettingsViewController"}}},
      {"any member named title counts",
       "class A: UIViewController {\n  func f() { navigationItem.title = \"Home\" }\n}\n"
       "class B: UIViewController {\n  func f() { headerView.title = \"\" }\n}\n",
       {}},
      {"compound assignment does not count",
       "class A: UIViewController {\n  func f() { self.title += \"x\" }\n}\n",
       {{1, 1, "A"}}},
      {"setTitle on anything counts",
       "class EditViewController: UIViewController {\n"
       "  func f() { saveButton.setTitle(\"Save\", for: .normal) }\n}\n",
       {}},
      {"second inherited type",
       "class ListController: UITableViewController, UISearchBarDelegate { }\n",
       {{1, 1, "ListController"}}},
      {"every base class",
       "class A: UICollectionViewController {}\nclass B: UINavigationController {}\n"
       "class C: UITabBarController {}\nclass D: UISplitViewController {}\n"
       "class E: UIPageViewController {}\n",
       {{1, 1, "A"}, {2, 1, "B"}, {3, 1, "C"}, {4, 1, "D"}, {5, 1, "E"}}},
      {"indirect or qualified base is not a view controller",
       "class ListController: BaseViewController { }\n"
       "class Other: UIKit.UIViewController { }\nstruct S: UIViewController { }\n",
       {}},
      {"extension does not mark the class titled",
       "class SettingsViewController: UIViewController { }\n"
       "extension SettingsViewController { func setup() { self.title = \"Settings\" } }\n",
       {{1, 1, "SettingsViewController"}}},
      {"title after a nested class is not attributed",
       "class Outer: UIViewController {\n  class Inner {}\n  func f() { self.title = \"x\" }\n}\n",
       {{1, 1, "Outer"}}},
      {"title before a nested class is attributed",
       "class Outer: UIViewController {\n  func f() { self.title = \"x\" }\n  class Inner {}\n}\n",
       {}},
      {"attribute and modifiers are the start",
       "import UIKit\n\n  @MainActor public final class HomeViewController: UIViewController {}\n",
       {{3, 3, "HomeViewController"}}},
      {"same name twice shares the later position",
       "class Twin: UIViewController {}\nclass Twin: UIViewController {}\n",
       {{2, 1, "Twin"}}},
      {"findings ordered by position",
       "class Zeta: UIViewController {}\nclass Alpha: UIViewController {}\n"
       "class Mid: UIViewController { func f() { self.title = \"m\" } }\n"
       "class Beta: UIViewController {}\n",
       {{1, 1, "Zeta"}, {2, 1, "Alpha"}, {4, 1, "Beta"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Finding> findings = runRule<UIKitScreenTitleRule>(c.source);
    ASSERT_EQ(findings.size(), c.expected.size());
    for (size_t i = 0; i < findings.size(); ++i) {
      const Expected& expected = c.expected[i];
      EXPECT_EQ(findings[i].id(), "A11Y.UIKIT.SCREEN_TITLE");
      EXPECT_EQ(findings[i].location().startLine, expected.line);
      EXPECT_EQ(findings[i].location().startColumn, expected.column);
      EXPECT_EQ(findings[i].description(),
                "'" + expected.className +
                    "' inherits from UIViewController but doesn't set a title. VoiceOver users "
                    "rely on titles to identify screens.");
      EXPECT_EQ(findings[i].evidence().snippets.at(0).code, "class " + expected.className);
    }
  }
}

TEST(UIKitScreenTitleRuleTest, FindingCarriesEveryField) {
  const std::string source =
      "import UIKit\n"
      "\n"
      "    final class SettingsViewController: UIViewController {\n"
      "    override func viewDidLoad() {\n"
      "        super.viewDidLoad()\n"
      "    }\n"
      "}\n";
  std::vector<Finding> findings = runRule<UIKitScreenTitleRule>(source, "Settings.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "ViewController missing title");
  EXPECT_EQ(f.severity(), Severity::minor);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.6);
  EXPECT_EQ(f.category(), IssueCategory::navigation);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::uikit);
  EXPECT_EQ(f.location(), (Location{"Settings.swift", 3, 5, 3, 15}));
  EXPECT_EQ(f.evidence().summary, "UIViewController subclass without title assignment");
  EXPECT_EQ(f.evidence().snippets, (std::vector<Snippet>{{"class SettingsViewController", 3, 3}}));
  EXPECT_EQ(f.fix().suggestion, "Set title in viewDidLoad(): self.title = \"Screen Name\"");
  EXPECT_EQ(f.fix().patch, "self.title = \"TODO: Add title\"");
  EXPECT_EQ(
      f.fix().references,
      (std::vector<Reference>{{"Apple Developer - UIViewController.title",
                               "https://developer.apple.com/documentation/uikit/uiviewcontroller/"
                               "1621364-title"}}));
  EXPECT_EQ(f.fingerprint(), Fingerprint::generate("A11Y.UIKIT.SCREEN_TITLE", "Settings.swift", 3,
                                                   5, "ViewController missing title"));
}

// The class named in each finding's snippet ("class Name"), in report order.
std::vector<std::string> reportedClasses(const std::vector<Finding>& findings) {
  std::vector<std::string> names;
  for (const Finding& finding : findings) {
    names.push_back(finding.evidence().snippets.at(0).code.substr(6));
  }
  return names;
}

struct ModeCase {
  std::string name;
  std::string source;
  std::vector<std::string> plain;
  std::vector<std::string> precise;
};

TEST(UIKitScreenTitleRuleTest, PreciseModeSeesMoreTitlesAndOnlyScreens) {
  const std::vector<ModeCase> cases = {
      {"bare title",
       "class A: UIViewController {\n  override func viewDidLoad() { title = \"Home\" }\n}\n",
       {"A"},
       {}},
      {"bare title of a local variable",
       "class A: UIViewController {\n  func f() {\n    var title = \"\"\n    title = \"x\"\n"
       "  }\n}\n",
       {"A"},
       {"A"}},
      {"title view",
       "class A: UIViewController {\n  func f() { navigationItem.titleView = logoView }\n}\n",
       {"A"},
       {}},
      {"a labelled logo in the bar, made a plain element, names the screen",
       "class A: UIViewController {\n  func f() {\n"
       "    navigationItem.leftBarButtonItem?.accessibilityLabel = logoName\n"
       "    navigationItem.leftBarButtonItem?.accessibilityTraits = .none\n  }\n}\n",
       {"A"},
       {}},
      {"a bar button keeps its button trait: no title",
       "class A: UIViewController {\n  func f() {\n"
       "    navigationItem.rightBarButtonItem?.accessibilityTraits = .button\n"
       "    closeItem.accessibilityTraits = .none\n  }\n}\n",
       {"A"},
       {"A"}},
      {"extension of the class in the file",
       "extension A { func setUp() { title = \"A\" } }\n"
       "class A: UIViewController { }\nclass B: UIViewController { }\n"
       "extension B: UITableViewDelegate { }\n",
       {"A", "B"},
       {"B"}},
      {"title after a nested class",
       "class Outer: UIViewController {\n  class Inner {}\n  func f() { self.title = \"x\" }\n}\n",
       {"Outer"},
       {}},
      {"title inside a nested class belongs to it",
       "class Outer: UIViewController {\n  class Header: UIView { func f() { title = \"x\" } "
       "}\n}\n",
       {"Outer"},
       {"Outer"}},
      {"notification content extension",
       "class NotificationViewController: UIViewController, UNNotificationContentExtension {\n"
       "  func didReceive(_ notification: UNNotification) { }\n}\n",
       {"NotificationViewController"},
       {}},
      {"children the file embeds",
       "class Parent: UIViewController {\n"
       "  let map = MapViewController()\n"
       "  lazy var list: ListViewController = makeList()\n"
       "  var detail: DetailViewController!\n"
       "  override func viewDidLoad() {\n"
       "    title = \"Parent\"\n"
       "    addChild(map)\n"
       "    self.addChild(self.list)\n"
       "    addChildViewController(detail)\n"
       "    addChild(BannerViewController())\n"
       "    let card = storyboard!.instantiateViewController(withIdentifier: \"c\") as! "
       "CardController\n"
       "    addChild(card)\n"
       "  }\n"
       "}\n"
       "class MapViewController: UIViewController { }\n"
       "class ListViewController: UITableViewController { }\n"
       "class DetailViewController: UIViewController { }\n"
       "class BannerViewController: UIViewController { }\n"
       "class CardController: UIViewController { }\n"
       "class SettingsViewController: UIViewController { }\n",
       {"Parent", "MapViewController", "ListViewController", "DetailViewController",
        "BannerViewController", "CardController", "SettingsViewController"},
       {"SettingsViewController"}},
      {"presented, not embedded",
       "class A: UIViewController {\n  func f() { present(B(), animated: true) }\n}\n"
       "class B: UIViewController { }\n",
       {"A", "B"},
       {"A", "B"}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Finding> plain = runRule<UIKitScreenTitleRule>(c.source);
    std::vector<Finding> precise = runRulePrecise<UIKitScreenTitleRule>(c.source);
    EXPECT_EQ(reportedClasses(plain), c.plain);
    EXPECT_EQ(reportedClasses(precise), c.precise);
    for (const Finding& finding : precise) {
      bool alsoPlain = false;
      for (const Finding& other : plain) alsoPlain |= other.fingerprint() == finding.fingerprint();
      EXPECT_TRUE(alsoPlain);
    }
  }
}

TEST(UIKitScreenTitleRuleTest, PreciseModeLeavesHostsOfTitledContentAndPreviewsAlone) {
  const std::vector<ModeCase> cases = {
      {"a SwiftUI root embedded or taken as the view",
       "class Embeds: UIViewController {\n"
       "  private var host: UIHostingController<RootView>?\n"
       "  override func viewDidLoad() {\n"
       "    host = UIHostingController(rootView: RootView())\n"
       "    addChild(host!)\n"
       "  }\n"
       "}\n"
       "class TakesView: UIViewController {\n"
       "  override func loadView() { view = UIHostingController(rootView: Root()).view }\n"
       "}\n"
       "class Local: UIViewController {\n"
       "  func setUp() {\n"
       "    let hosting = UIHostingController<Menu>(rootView: Menu())\n"
       "    addChild(hosting)\n"
       "  }\n"
       "}\n",
       {"Embeds", "TakesView", "Local"},
       {}},
      {"a web page as the view",
       "class Web: UIViewController {\n  var webView: WKWebView?\n"
       "  override func loadView() { view = webView }\n}\n",
       {"Web"},
       {}},
      {"UIKit content stays a screen",
       "class Plain: UIViewController {\n  let list = UITableView()\n"
       "  override func loadView() { view = list }\n}\n",
       {"Plain"},
       {"Plain"}},
      {"a context-menu preview",
       "class Cell: UIView {\n"
       "  func configuration() -> UIContextMenuConfiguration? {\n"
       "    UIContextMenuConfiguration(identifier: nil, previewProvider: { [weak self] in\n"
       "      self?.makePreview()\n"
       "    }, actionProvider: nil)\n"
       "  }\n"
       "  private func makePreview() -> UIViewController? { PreviewController(item: item) }\n"
       "}\n"
       "class PreviewController: UIViewController { }\n"
       "class DetailController: UIViewController { }\n",
       {"PreviewController", "DetailController"},
       {"DetailController"}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Finding> plain = runRule<UIKitScreenTitleRule>(c.source);
    std::vector<Finding> precise = runRulePrecise<UIKitScreenTitleRule>(c.source);
    EXPECT_EQ(reportedClasses(plain), c.plain);
    EXPECT_EQ(reportedClasses(precise), c.precise);
  }
}

struct ProjectCase {
  std::string name;
  std::string source;                   // the file under test
  std::vector<std::string> otherFiles;  // the rest of the project
  std::vector<std::string> reported;
};

TEST(UIKitScreenTitleRuleTest, PreciseModeReportsOnlyScreensTheProjectShowsUntitled) {
  const std::string screens =
      "class Detail: UIViewController {}\nclass Settings: UITableViewController {}\n";
  const std::vector<ProjectCase> cases = {
      {"pushed and shown from other files, untitled",
       screens,
       {"func a(nav: UINavigationController) { nav.pushViewController(Detail(), animated: true) "
        "}\n",
        "func b() { let s = Settings(style: .plain)\n show(s, sender: nil) }\n"},
       {"Detail", "Settings"}},
      {"a navigation or tab root",
       screens,
       {"let nav = UINavigationController(rootViewController: Detail())\n"
        "func f(tabs: UITabBarController) { tabs.viewControllers = [Settings()] }\n"},
       {"Detail", "Settings"}},
      {"presented bare, or a window's root: no bar shows a title (an overlay, a blocking page)",
       screens,
       {"func f() { let s = Settings()\n present(s, animated: true) }\n"
        "func g() { window.rootViewController = Detail() }\n"},
       {}},
      {"never shown by the project (a storyboard's, a library's)", screens, {}, {}},
      {"titled by the presenter, its title view, a title argument or an extension",
       screens + "class Home: UIViewController {}\nclass Card: UIViewController {}\n",
       {"func f() {\n  let d = Detail()\n  d.title = \"Detail\"\n  show(d, sender: nil)\n"
        "  let s = Settings()\n  s.navigationItem.titleView = logo\n  show(s, sender: nil)\n"
        "  show(Card(title: \"Card\"), sender: nil)\n  show(Home(), sender: nil)\n}\n",
        "extension Home { override func viewDidLoad() { navigationItem.title = \"Home\" } }\n"},
       {}},
      {"shown, but also a child, a page, search results or a popover",
       screens + "class Results: UIViewController {}\nclass Tip: UIViewController {}\n",
       {"func f() {\n  let d = Detail()\n  present(d, animated: true)\n  addChild(d)\n"
        "  pages.setViewControllers([Settings()], direction: .forward, animated: true)\n"
        "  let search = UISearchController(searchResultsController: Results())\n"
        "  push(Results())\n  let tip = Tip()\n  tip.modalPresentationStyle = .popover\n"
        "  present(tip, animated: true)\n}\n"},
       {}},
      {"controllers that embed children or borrow a child's navigation item",
       "class Filters: UIViewController { func setUp() { addChild(nav) } }\n"
       "class TopBottom: UIViewController { "
       "override var navigationItem: UINavigationItem { top.navigationItem } }\n",
       {"func f() { show(Filters(), sender: nil); show(TopBottom(), sender: nil) }\n"},
       {}},
      {"a popover by its own choice",
       "class Tip: UIViewController { init() { modalPresentationStyle = .popover } }\n",
       {"func f() { show(Tip(), sender: nil) }\n"},
       {}},
      {"containers of other screens",
       "class Flow: UINavigationController {}\nclass Tabs: UITabBarController {}\n"
       "class Split: UISplitViewController {}\nclass Pager: UIPageViewController {}\n",
       {"func f() { present(Flow(), animated: true); present(Tabs(), animated: true)\n"
        "  present(Split(), animated: true); present(Pager(), animated: true) }\n"},
       {}},
  };
  for (const ProjectCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        reportedClasses(testing::runRuleInProject<UIKitScreenTitleRule>(c.source, c.otherFiles)),
        c.reported);
    // The default mode reports every untitled controller of the file, whatever the project.
    EXPECT_EQ(runRule<UIKitScreenTitleRule>(c.source).size(),
              static_cast<size_t>(std::count(c.source.begin(), c.source.end(), '\n')));
  }
}

TEST(UIKitScreenTitleRuleTest, PreciseModeLeavesTestTargetsAlone) {
  const std::string source = "class MockChild: UIViewController {}\n";
  struct PathCase {
    std::string path;
    size_t precise;
  };
  const std::vector<PathCase> cases = {
      {"App/Scenes/Detail.swift", 1},
      {"App/Scenes/__tests__/Mock Objects/MockChild.swift", 0},
      {"AppTests/Scenes/MockChild.swift", 0},
      {"Packages/Feature/TestKit/MockChild.swift", 0},
      {"App/Scenes/DetailTests.swift", 0},
      {"App/Contests/Detail.swift", 1},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(testing::runRulePrecise<UIKitScreenTitleRule>(source, c.path).size(), c.precise);
    EXPECT_EQ(runRule<UIKitScreenTitleRule>(source, c.path).size(), 1u);
  }
}

TEST(UIKitScreenTitleRuleTest, Metadata) {
  const RuleInfo& info = UIKitScreenTitleRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.UIKIT.SCREEN_TITLE");
  EXPECT_EQ(info.name, "ViewController Missing Title");
  EXPECT_EQ(info.description,
            "UIViewController should have a title for VoiceOver users to identify the screen");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::navigation);
  EXPECT_EQ(info.framework, Framework::uikit);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "2.4.2");
}

}  // namespace
}  // namespace kestrivane::rules
