/*
 * Tests that a ProjectFacts table built by projectFactsOf from several Swift sources answers
 * questions that span files. It covers which types are shown as screens, receive a title, inherit
 * from given classes, have labelled members, are always hidden, are instantiated, or title their
 * screen through the views they build. It also checks the set of helpers that read the Reduce
 * Motion setting. Other tests show that the digest depends on the set of file contents and not on
 * their order or repetition, and that inheritance cycles end. Each test builds one immutable table
 * and only queries it.
 */
#include "rules/project/ProjectFacts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProjectSupport.h"

namespace kestrivane::rules {
namespace {

using testing::projectFactsOf;

// The first source declares the class tree, the second shows Feed through pushViewController but
// hands Home only to a plain `push`, and the third labels a member and hides Chip.
TEST(ProjectFactsTest, AnswersAcrossFilesAndThroughSuperclasses) {
  const ProjectFacts table = projectFactsOf({
      "class BaseController: UIViewController { func f() { title = \"Base\" } }\n"
      "class Home: BaseController {}\nclass Feed: UIViewController {}\n"
      "class Stack: AppNavigation {}\nclass AppNavigation: UINavigationController {}\n",
      "func f() { let home = Home(); push(home)\n"
      "  navigationController?.pushViewController(Feed(), animated: true) }\n",
      "func g(cell: Cell) { cell.logoView.accessibilityLabel = \"Logo\"; "
      "Chip().accessibilityHidden(true) }\n",
  });
  // Feed is declared in one source and shown in another, so this answer needs facts joined across
  // files.
  EXPECT_TRUE(table.isShownAsScreen("Feed"));
  EXPECT_FALSE(table.isShownAsScreen("Home"));  // `push` is no showing call
  // Home declares no body; the `title` assignment sits in BaseController's method, so the
  // superclass chain has to be walked.
  EXPECT_TRUE(table.receivesTitle("Home"));     // its superclass sets one
  EXPECT_FALSE(table.receivesTitle("Feed"));
  // Stack reaches UINavigationController through AppNavigation, which is declared after it, so
  // declaration order within a file does not matter.
  EXPECT_TRUE(table.inheritsAny("Stack", {"UINavigationController"}));
  // A type is not counted among its own ancestors, and UINavigationController is not declared in
  // these sources.
  EXPECT_FALSE(table.inheritsAny("UINavigationController", {"UINavigationController"}));
  // The label is set through a member access on a parameter, so the fact is keyed by the member
  // name alone, not by the type that owns it.
  EXPECT_TRUE(table.isMemberLabelled("logoView"));
  // Chip is hidden at its only construction site; Feed below is constructed without any hiding.
  EXPECT_TRUE(table.isAlwaysHidden("Chip"));
  EXPECT_FALSE(table.isAlwaysHidden("Feed"));
  // Feed() appears only as an argument to pushViewController, which still counts as an
  // instantiation.
  EXPECT_TRUE(table.isInstantiated("Feed"));
}

// Only SwiftUI views that set navigationTitle themselves, or build such a view through their
// bodies, title their screen.
TEST(ProjectFactsTest, AViewTitlesItsScreenThroughTheViewsItMakes) {
  const ProjectFacts table = projectFactsOf({
      "import SwiftUI\nstruct Settings: View {\n  var body: some View { Form { "
      "}.navigationTitle(\"S\") }\n}\n",
      "import SwiftUI\nstruct Shell: View { var body: some View { Frame() } }\n"
      "struct Frame: View { var body: some View { Settings() } }\n"
      "struct Editor: View { var body: some View { Form { } } }\n",
      "import SwiftUI\nstruct Bridge: View { var body: some View { Hosted() } }\n"
      "class Hosted: UIViewController { func f() { title = \"Hosted\" } }\n",
  });
  EXPECT_TRUE(table.titlesItsScreen("Settings"));
  // Shell builds Frame, and Frame builds Settings, which sets the title.
  EXPECT_TRUE(table.titlesItsScreen("Shell"));  // two views deep
  EXPECT_FALSE(table.titlesItsScreen("Editor"));
  // A controller's title does not reach a SwiftUI bar.
  EXPECT_FALSE(table.titlesItsScreen("Bridge"));
  // declaresType is true only for types declared in the given sources; Form is used in bodies but
  // never declared.
  EXPECT_TRUE(table.declaresType("Editor"));
  EXPECT_FALSE(table.declaresType("Form"));
}

// An animation handed out or run through a helper that reads Reduce Motion reads it too,
// through any number of helpers in other files.
TEST(ProjectFactsTest, AnimationsMadeThroughAReduceMotionHelperReadTheSetting) {
  const ProjectFacts table = projectFactsOf({
      "extension Animation {\n  func unlessReduced() -> Animation {\n"
      "    UIAccessibility.isReduceMotionEnabled ? .linear(duration: 0) : self\n  }\n}\n",
      "extension Animation {\n  static var standard: Animation { .easeInOut.unlessReduced() }\n"
      "  static var plain: Animation { .easeInOut }\n}\n",
      "func withCardAnimation(_ body: () -> Void) { withAnimation(.standard, body) }\n",
  });
  // A reference into the table's set, valid while `table` lives in this test.
  const auto& checks = table.motionCheckHelpers();
  // This helper reads UIAccessibility.isReduceMotionEnabled directly.
  EXPECT_TRUE(checks.contains("unlessReduced"));
  EXPECT_TRUE(checks.contains("standard"));
  EXPECT_TRUE(checks.contains("withCardAnimation"));  // two helpers deep
  // `plain` returns an animation without passing through any helper that reads the setting.
  EXPECT_FALSE(checks.contains("plain"));
}

TEST(ProjectFactsTest, DigestFollowsTheContentNotTheOrderOfFiles) {
  const std::string a = "class A: UIViewController {}\n";
  const std::string b = "func f() { present(A(), animated: true) }\n";
  // The same two files in swapped order give the same digest.
  EXPECT_EQ(projectFactsOf({a, b}).digest(), projectFactsOf({b, a}).digest());
  // Repeating a file leaves the digest unchanged, so files are treated as a set of contents.
  EXPECT_EQ(projectFactsOf({a, b}).digest(), projectFactsOf({a, b, b}).digest());
  EXPECT_NE(projectFactsOf({a, b}).digest(), projectFactsOf({a}).digest());
  // Even a single small file gives a digest different from a default-constructed table.
  EXPECT_NE(projectFactsOf({a}).digest(), ProjectFacts{}.digest());
}

// A and B inherit from each other; every query must end, and each answers false because neither
// chain reaches a title or UIViewController.
TEST(ProjectFactsTest, ACycleOfDeclarationsEnds) {
  const ProjectFacts table = projectFactsOf({"class A: B {}\nclass B: A {}\n"});
  EXPECT_FALSE(table.receivesTitle("A"));
  EXPECT_FALSE(table.inheritsAny("A", {"UIViewController"}));
}

}  // namespace
}  // namespace kestrivane::rules
