/*
 * Checks that gatherFileFacts walks a parsed Swift file and records the facts other files need:
 * declared types, view controllers shown as screens or not, titles, labels set on other values'
 * views, Reduce Motion checks, animation relays, and SwiftUI views that are hidden, labelled,
 * previewed or titled. factsOf flattens each fact to one string, so each case becomes a plain list
 * comparison. The second test sends FileFacts through serialize and parse for every kind, and for
 * damaged text.
 */
#include "rules/project/FactGathering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/SyntaxTree.h"

namespace kestrivane::rules {
namespace {

// "S Detail" for a fact of kind 'S' about `Detail` ("T Detail UIViewController" with detail).
std::vector<std::string> factsOf(const std::string& source) {
  const auto tree = syntax::SyntaxTree::parse(source);
  std::vector<std::string> texts;
  // Facts come out in the table's stored order, and the expectations must match that order
  // exactly.
  for (const Fact& fact : gatherFileFacts(tree->root()).facts) {
    // The kind's value is printed as one character, which is the letter each expectation starts
    // with. The detail is added only when it is not empty, so a type with no inherited types reads
    // "T Motion" alone.
    std::string text = std::string(1, static_cast<char>(fact.kind)) + " " + fact.name;
    if (!fact.detail.empty()) text += " " + fact.detail;
    texts.push_back(text);
  }
  return texts;
}

// One source with every fact it should yield; the name is used only in failure messages.
struct Case {
  std::string name;
  std::string source;
  std::vector<std::string> expected;  // in the table's order: by kind letter, then name
};

// An empty expectation means nothing may be gathered. A view controller can be both N and S: Tip
// is shown, yet also set to popover, and both facts are kept. Hint is marked N from its own init.
TEST(FactGatheringTest, GathersWhatOtherFilesNeedToKnow) {
  // Reading the expectations: inherited types are joined by commas without spaces. A construction
  // gives I, while a push, a navigation root or a tab root gives S. So profile, which is only
  // typed here, yields S Profile without I Profile, and a cast alone, as with CardController,
  // gives only S. Each R fact pairs a relay name with one name found inside it, and refresh, which
  // only runs withAnimation, is no relay.
  const std::vector<Case> cases = {
      // The platform's own types (`EmptyView`, `UINavigationController`) are made everywhere
      // and asked about nowhere: left out.
      {"declared types with their inherited types",
       "final class Home: BaseController, UITableViewDelegate {}\n"
       "struct Row: View { var body: some View { EmptyView() } }\n",
       {"T Home BaseController,UITableViewDelegate", "T Row View"}},
      {"pushed through a variable the file types",
       "func open() {\n  let vc = DetailViewController(model: m)\n"
       "  navigationController?.pushViewController(vc, animated: true)\n}\n",
       {"I DetailViewController", "S DetailViewController"}},
      {"a presented navigation root and a tab's roots are screens",
       "func f() {\n"
       "  present(UINavigationController(rootViewController: Settings()), animated: true)\n"
       "  tabs.viewControllers = [Feed(), profile]\n}\n"
       "let profile: Profile? = nil\n",
       {"I Feed", "I Settings", "S Feed", "S Profile", "S Settings"}},
      {"a bare presentation and a window's root have no bar: no screens",
       "func f() {\n  present(Sheet(), animated: true)\n  presentViewController(Alert())\n"
       "  window.rootViewController = Splash.make()\n}\n",
       {"I Alert", "I Sheet"}},
      {"a cast from a storyboard",
       "func f() {\n  let card = storyboard.instantiateViewController(withIdentifier: \"c\") "
       "as! CardController\n  show(card, sender: nil)\n}\n",
       {"S CardController"}},
      {"children, pages, search results and popovers are no screens",
       "func f() {\n  addChild(Map())\n"
       "  pages.setViewControllers([Page()], direction: .forward, animated: false)\n"
       "  let search = UISearchController(searchResultsController: Results())\n"
       "  let tip = Tip()\n  tip.modalPresentationStyle = .popover\n  show(tip, sender: nil)\n"
       "}\nclass Hint: UIViewController {\n  init() { modalPresentationStyle = .popover }\n}\n",
       {"I Map", "I Page", "I Results", "I Tip", "N Hint", "N Map", "N Page", "N Results", "N Tip",
        "S Tip", "T Hint UIViewController"}},
      {"titles set by the presenter, the type itself or an extension",
       "func f() {\n  let vc = Detail()\n  vc.title = \"Detail\"\n"
       "  let other = Other()\n  other.navigationItem.titleView = logo\n"
       "  let made = Titled(title: \"x\")\n}\n"
       "extension Home { func setUp() { navigationItem.title = \"Home\" } }\n"
       "class Own: UIViewController { func f() { self.title = \"Own\" } }\n",
       {"I Detail", "I Other", "I Titled", "L Detail", "L Home", "L Other", "L Own", "L Titled",
        "T Own UIViewController"}},
      {"a title view of something else is no title", "func f() { header.titleView = logo }\n", {}},
      {"labels given to another value's views",
       "func configure(cell: Cell) {\n  cell.iconView.accessibilityLabel = name\n"
       "  cell.badge.isAccessibilityElement = false\n  accessibilityLabel = \"x\"\n}\n",
       {"A badge", "A iconView"}},
      {"functions and properties that read the Reduce Motion setting, innermost first",
       "extension UIView {\n"
       "  static var animationsAllowed: Bool { !UIAccessibility.isReduceMotionEnabled }\n"
       "  func other() {}\n}\n"
       "struct Motion {\n  func outer() {\n"
       "    func inner() -> Bool { UIAccessibility.isReduceMotionEnabled }\n  }\n}\n",
       {"M animationsAllowed", "M inner", "T Motion"}},
      {"animations made or run through other names: by type, by extension and by name; other "
       "code is no relay",
       "extension Animation {\n  static var standard: Self { .easeInOut.unlessReduced() }\n}\n"
       "let quick: Animation = .linear.unlessReduced()\n"
       "func withCardAnimation(_ body: () -> Void) { withAnimation(.standard, body) }\n"
       "func refresh() { withAnimation(.standard) { load() } }\n",
       {"R quick linear", "R quick unlessReduced", "R standard easeInOut",
        "R standard unlessReduced", "R withCardAnimation body", "R withCardAnimation standard",
        "R withCardAnimation withAnimation"}},
      {"views made hidden and made plainly",
       "var body: some View {\n  Badge(count: 1).accessibilityHidden(true)\n"
       "  Icon().padding().accessibilityHidden(true)\n  Tag()\n  "
       "Tag().accessibilityHidden(false)\n}\n",
       {"H Badge", "H Icon", "I Tag"}},
      {"views made labelled: the first of hiding and labelling decides",
       "var body: some View {\n  EditButton(action: edit).accessibilityLabel(\"Edit note\")\n"
       "  Pin().accessibilityLabel(\"Pin\").accessibilityHidden(true)\n}\n",
       {"E EditButton", "E Pin"}},
      {"views made in preview code",
       "#Preview { Mock() }\n"
       "struct P: PreviewProvider { static var previews: some View { Card() } }\n"
       "let row = Row()\n",
       {"I Row", "P Card", "P Mock", "T P PreviewProvider"}},
      {"view types whose body announces a button or link",
       "struct Row: View {\n  var body: some View {\n    HStack { Text(name) }\n"
       "      .accessibilityAddTraits([.isButton, .isSelected])\n  }\n}\n"
       "struct Chip: View {\n  var body: some View { Text(name).accessibility(addTraits: .isLink) "
       "}\n}\n"
       "struct Title: View {\n  var body: some View { Text(name).accessibilityAddTraits(.isHeader) "
       "}\n"
       "  var other: some View { Text(name).accessibilityAddTraits(.isButton) }\n}\n",
       {"B Chip", "B Row", "T Chip View", "T Row View", "T Title View"}},
      {"SwiftUI views that title their screen and the views they make",
       "import SwiftUI\n"
       "struct Settings: View {\n  var body: some View { VStack { Row() }.navigationTitle(\"S\") "
       "}\n}\n"
       "extension Inbox {\n  var list: some View { Card().toolbar(.hidden, for: .navigationBar) "
       "}\n}\n"
       "struct Detail: View {\n  var body: some View {\n"
       "    VStack { }.toolbar { ToolbarItem(placement: .principal) { Text(name) } }\n  }\n}\n"
       "#Preview { Mock() }\n",
       {"I Card", "I Row", "I ToolbarItem", "P Mock", "T Detail View", "T Settings View",
        "V Detail", "V Inbox", "V Settings", "W Detail ToolbarItem", "W Inbox Card",
        "W Settings Row"}},
      {"without SwiftUI neither",
       "struct Home { func f() { Row().navigationTitle(\"x\") } }\n",
       {"I Row", "T Home"}},
  };
  // SCOPED_TRACE names the failing case, because every case shares one assertion.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(factsOf(c.source), c.expected);
  }
}

TEST(FactGatheringTest, FactsSurviveTheirTextForm) {
  const auto tree = syntax::SyntaxTree::parse(
      "class A: UIViewController, B {}\nfunc f() { navigationController?.pushViewController(A(), "
      "animated: true) }\n");
  // A source that yields facts, so the round trip below compares more than two empty tables.
  const FileFacts facts = gatherFileFacts(tree->root());
  ASSERT_FALSE(facts.facts.empty());
  // Equality covers the whole table, so every kind, name and detail must survive the text form.
  EXPECT_EQ(FileFacts::parse(facts.serialize()), facts);
  // Empty text reads back as an empty table, not as a failure.
  EXPECT_EQ(FileFacts::parse(""), FileFacts{});
  // Every kind is read back, not only those one file happens to have.
  FileFacts everyKind;
  for (const FactKind kind :
       {FactKind::typeDeclared, FactKind::shownAsScreen, FactKind::notAScreen, FactKind::titled,
        FactKind::labelledMember, FactKind::instantiated, FactKind::previewInstance,
        FactKind::hiddenInstance, FactKind::labelledInstance, FactKind::motionCheck,
        FactKind::motionRelay, FactKind::announcedView, FactKind::titledView,
        FactKind::showsView}) {
    // Each entry carries a detail, so the detail field is written and read back for every kind.
    everyKind.add(kind, "Name", "detail");
  }
  // Settled before serializing, as the table in the runner tests is settled before merging.
  everyKind.settle();
  EXPECT_EQ(FileFacts::parse(everyKind.serialize()), everyKind);
  // Each damaged text must make parse fail as a whole and return no value: a record cut short, an
  // unknown kind letter, a kind with no tab after it, and a record without its line end.
  for (const std::string damaged : {"S\tA", "X\tA\t\n", "SA\t\n", "S\tA\t"}) {
    EXPECT_FALSE(FileFacts::parse(damaged).has_value()) << damaged;
  }
}

}  // namespace
}  // namespace kestrivane::rules
