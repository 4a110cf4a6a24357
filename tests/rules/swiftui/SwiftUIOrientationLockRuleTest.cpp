/*
 * Tests SwiftUIOrientationLockRule by running Swift source strings through runRule, the default
 * mode, and through runRulePrecise, then checking each finding's line, column, description word
 * and fixed fields. In the default mode, each orientation pattern is expected to give at most one
 * finding, at the first line that holds it. Those findings are listed in pattern order rather than
 * line order. Text containing ".all", even inside a comment or in ".allCases", suppresses every
 * default finding in these cases. Precise mode keeps only real locks, and where both modes report
 * a line, the two findings must match field for field.
 */
#include "rules/swiftui/SwiftUIOrientationLockRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/Fingerprint.h"
#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

using testing::runRule;
using testing::runRulePrecise;

// Rebuilds the expected description text, which differs between findings only in the word spliced
// in after "Setting "; linesAndWords below cuts that word back out of a real description.
std::string descriptionFor(const std::string& word) {
  return "Setting " + word +
         " orientation may prevent users from accessing content in their preferred "
         "orientation. Some users need landscape mode for mounted devices.";
}

// One expected finding: its start line and the word its description carries.
struct Expected {
  int64_t line;
  std::string word;
};

struct Case {
  std::string name;
  std::string source;
  std::vector<Expected> expected;
};

const std::string kMaskAndLandscape =
    "import UIKit\n"
    "\n"
    "final class AppDelegate: NSObject, UIApplicationDelegate {\n"
    "  func application(_ application: UIApplication,\n"
    "                   supportedInterfaceOrientationsFor window: UIWindow?)\n"
    "      -> UIInterfaceOrientationMask {\n"
    "    lockedMask\n"
    "  }\n"
    "  var lockedMask: UIInterfaceOrientationMask {\n"
    "    UIDevice.current.userInterfaceIdiom == .pad ? supportedInterfaceOrientations : mask\n"
    "  }\n"
    "  let mask: UIInterfaceOrientationMask = .landscapeLeft\n"
    "}\n";

TEST(SwiftUIOrientationLockRuleTest, OneFindingPerPatternAtItsFirstLine) {
  const std::vector<Case> cases = {
      {"preview orientation",
       "#Preview {\n  ContentView()\n    .previewInterfaceOrientation(.portrait)\n}\n",
       {{3, "orientation"}}},
      // "supportedInterfaceOrientationsFor" on line 5 is the first line holding entry 1.
      {"mask and landscape in table order",
       kMaskAndLandscape,
       {{5, "UIInterfaceOrientationMask"}, {12, "orientation"}}},
      {"only the first matching line",
       "let a = 1\nlet b = 2\nlet c = 3\nlet d = 4\nlet x = .portrait\nlet y = 5\nlet z = "
       "6\nlet w = 7\nlet v = .portrait\n",
       {{5, "orientation"}}},
      {"presentation",
       "override var preferredInterfaceOrientationForPresentation: UIInterfaceOrientation {\n"
       "  .landscapeRight\n}\n",
       {{2, "orientation"}, {1, "presentation"}}},
      {"exempted by .all in a modifier",
       "let x = .portrait\nColor.red.edgesIgnoringSafeArea(.all)\n",
       {}},
      {"exempted by .allCases", "let x = .portrait\nlet n = Color.allCases.count\n", {}},
      {"exempted by .all in a comment", "// supports .allButUpsideDown\nlet x = .portrait\n", {}},
      {"no pattern", "struct A: View { var body: some View { Text(\"a\") } }\n", {}},
      {"case-sensitive", "let x = .Portrait\nlet y = supportedinterfaceorientations\n", {}},
  };
  for (const Case& c : cases) {
    // Tags any failure below with the case name, since all cases share one loop.
    SCOPED_TRACE(c.name);
    std::vector<Finding> findings = runRule<SwiftUIOrientationLockRule>(c.source);
    // ASSERT_EQ is fatal: a count mismatch ends the whole test before the loop can index
    // c.expected past its end, so later cases go unchecked.
    ASSERT_EQ(findings.size(), c.expected.size());
    for (size_t i = 0; i < findings.size(); ++i) {
      EXPECT_EQ(findings[i].id(), "A11Y.SWIFTUI.ORIENTATION_LOCK");
      EXPECT_EQ(findings[i].location().startLine, c.expected[i].line);
      EXPECT_EQ(findings[i].location().startColumn, 1);
      EXPECT_EQ(findings[i].description(), descriptionFor(c.expected[i].word));
    }
  }
}

TEST(SwiftUIOrientationLockRuleTest, FindingCarriesEveryField) {
  const std::string source =
      "struct Lock {\n"
      "  func mask() -> UIInterfaceOrientationMask {\n"
      "  \t     return .portrait  \n"
      "  }\n"
      "}\n";
  std::vector<Finding> findings = runRule<SwiftUIOrientationLockRule>(source, "A/B.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "Orientation restriction detected");
  EXPECT_EQ(f.severity(), Severity::minor);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.6);
  EXPECT_EQ(f.category(), IssueCategory::semantics);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::swiftui);
  // The end column is the untrimmed line's length; the snippet drops spaces and tabs.
  EXPECT_EQ(f.location(), (Location{"A/B.swift", 3, 1, 3, 26}));
  EXPECT_EQ(f.evidence().summary, "Orientation restriction pattern found");
  EXPECT_EQ(f.evidence().snippets, (std::vector<Snippet>{{"return .portrait", 3, 3}}));
  EXPECT_EQ(f.fix().suggestion, "Support both portrait and landscape orientations when possible");
  EXPECT_EQ(f.fix().patch, std::nullopt);
  EXPECT_EQ(
      f.fix().references,
      (std::vector<Reference>{{"WCAG 1.3.4 - Orientation",
                               "https://www.w3.org/WAI/WCAG21/Understanding/orientation.html"}}));
  // The expected fingerprint is built only from rule id, path, start line, start column and title,
  // none of which depend on the flagged line's text.
  EXPECT_EQ(f.fingerprint(), Fingerprint::generate("A11Y.SWIFTUI.ORIENTATION_LOCK", "A/B.swift", 3,
                                                   1, "Orientation restriction detected"));
}

TEST(SwiftUIOrientationLockRuleTest, LinesFollowTheContextSplitAndAreQuotedWhole) {
  // A CR LF pair counts as two separators, so `.portrait` sits on line 3.
  std::string longTail(300, 'y');
  // The source ends without a newline, and the 300-character tail checks that a long line is
  // neither cut nor shortened.
  std::vector<Finding> findings =
      runRule<SwiftUIOrientationLockRule>("let a = 1\r\nlet é = .portrait // " + longTail);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].location().startLine, 3);
  // The quoted line is 22 bytes but 21 characters before the tail, so with the tail the expected
  // end column is 321, one less than its 322 bytes.
  std::string line = "let é = .portrait // " + longTail;
  // End column counts characters, not bytes ("é" is two bytes).
  EXPECT_EQ(findings[0].location().endColumn, static_cast<int64_t>(line.size()) - 1);
  // The snippet is the whole line, tail included, and carries no "\r" from the first line's
  // separator.
  EXPECT_EQ(findings[0].evidence().snippets[0].code, line);
}

// A source with separate expected findings for the default and the precise mode.
struct ModeCase {
  std::string name;
  std::string source;
  std::vector<Expected> plain;
  std::vector<Expected> precise;
};

// Turns findings into (line, word) pairs. The word starts at offset 8, just past "Setting ", and
// runs up to " orientation may". For example, "Setting presentation orientation may…" gives length
// 20 − 8 = 12, which is "presentation".
std::vector<Expected> linesAndWords(const std::vector<Finding>& findings) {
  std::vector<Expected> result;
  for (const Finding& finding : findings) {
    std::string description = finding.description();
    std::string word = description.substr(8, description.find(" orientation may") - 8);
    result.push_back({finding.location().startLine, word});
  }
  return result;
}

// Lets EXPECT_EQ compare vectors of Expected; PrintTo below makes gtest print a mismatch as
// "line:word" rather than raw bytes.
bool operator==(const Expected& a, const Expected& b) {
  return a.line == b.line && a.word == b.word;
}

void PrintTo(const Expected& e, std::ostream* out) {
  *out << e.line << ":" << e.word;
}

// The word carried by findings for the supportedInterfaceOrientations pattern.
const std::string kMask = "UIInterfaceOrientationMask";

// Precise mode yields nothing for symbol names, comments, mapping code, a full set of orientations
// or a controller's own override. It keeps an app delegate returning one orientation, a screen
// assigning a lock, a single-orientation mask stored or assigned, and requestGeometryUpdate with a
// literal orientation, but not with a parameter. Where the source contains ".all", the default
// mode reports nothing, yet precise mode still reports.
TEST(SwiftUIOrientationLockRuleTest, PreciseModeReportsEachRealLockOnce) {
  const std::vector<ModeCase> cases = {
      {"symbol names and comments",
       "// Portrait only for now: .portrait\n"
       "Image(systemName: \"rectangle.portrait.and.arrow.forward\")\n"
       "Image(systemName: \"rectangle.landscape.rotate\")\n",
       {{1, "orientation"}, {3, "orientation"}},
       {}},
      {"mapping code",
       "enum Layout {\n  case tall, wide\n  init(_ o: UIInterfaceOrientation) {\n"
       "    switch o {\n    case .portrait: self = .tall\n    default: self = .wide\n    }\n"
       "  }\n}\n"
       "func isTall(_ o: UIDeviceOrientation) -> Bool { o == .portrait || o.isPortrait }\n"
       "connection.videoOrientation = .landscapeRight\n"
       "func mask(for name: String) -> UIInterfaceOrientation {\n"
       "  var orientationMask: UIInterfaceOrientationMask = []\n"
       "  if name == \"portrait\" { orientationMask = .portrait }\n"
       "  if orientationMask.contains(.landscapeLeft) { return .landscapeLeft }\n"
       "  supportedOrientations.append(UIInterfaceOrientation.portrait.rawValue)\n"
       "  return .unknown\n"
       "}\n",
       {{5, "orientation"}, {11, "orientation"}},
       {}},
      {"preview orientation and preferred presentation",
       "#Preview { ContentView().previewInterfaceOrientation(.landscapeLeft) }\n"
       "override var preferredInterfaceOrientationForPresentation: UIInterfaceOrientation {\n"
       "  .portrait\n}\n",
       {{3, "orientation"}, {1, "orientation"}, {2, "presentation"}},
       {}},
      // A controller's own orientations are the UIKit rule's finding, on the same line.
      {"supported orientations override",
       "override var supportedInterfaceOrientations: UIInterfaceOrientationMask {\n"
       "  return .portrait\n}\n",
       {{1, kMask}, {2, "orientation"}},
       {}},
      {"every orientation is no lock",
       "override var supportedInterfaceOrientations: UIInterfaceOrientationMask {\n"
       "  [.portrait, .landscapeLeft, .landscapeRight]\n}\n"
       "override var shouldAutorotate: Bool { true }\n",
       {{1, kMask}, {2, "orientation"}, {2, "orientation"}},
       {}},
      {"app delegate",
       "final class AppDelegate: NSObject, UIApplicationDelegate {\n"
       "  func application(_ application: UIApplication,\n"
       "                   supportedInterfaceOrientationsFor window: UIWindow?)\n"
       "      -> UIInterfaceOrientationMask {\n"
       "    .portrait\n"
       "  }\n"
       "}\n",
       {{3, kMask}, {5, "orientation"}},
       {{3, kMask}}},
      {"app delegate forwarding a lock variable set by a screen",
       "class AppDelegate: NSObject, UIApplicationDelegate {\n"
       "  static var orientationLock = UIInterfaceOrientationMask.all\n"
       "  func application(_ application: UIApplication, supportedInterfaceOrientationsFor "
       "window: UIWindow?) -> UIInterfaceOrientationMask {\n"
       "    AppDelegate.orientationLock\n"
       "  }\n"
       "}\n"
       "struct Player: View {\n"
       "  var body: some View {\n"
       "    VideoView()\n"
       "      .onAppear {\n"
       "        AppDelegate.orientationLock = .landscape\n"
       "        UIDevice.current.setValue(UIInterfaceOrientation.landscapeRight.rawValue, "
       "forKey: \"orientation\")\n"
       "      }\n"
       "      .onDisappear { AppDelegate.orientationLock = .all }\n"
       "  }\n"
       "}\n",
       {},
       {{11, "orientation"}}},
      {"lock helpers, their callers and stored masks",
       "struct AppUtility {\n"
       "  static func lockOrientation(_ mask: UIInterfaceOrientationMask, andRotateTo rotate: "
       "UIInterfaceOrientation) {\n"
       "    delegate.orientationLock = mask\n"
       "    UIDevice.current.setValue(rotate.rawValue, forKey: \"orientation\")\n"
       "  }\n"
       "}\n"
       "let scanner = Scanner().onAppear { AppUtility.lockOrientation(.portrait, andRotateTo: "
       ".portrait) }\n"
       "final class Settings { private var orientationLock = UIInterfaceOrientationMask.portrait "
       "}\n"
       "final class Modes { static var orientation: UIInterfaceOrientationMask = .allButUpsideDown "
       "}\n"
       "func enterCamera() { Modes.orientation = .landscapeRight }\n",
       {},
       {{7, "orientation"}, {8, "orientation"}, {10, "orientation"}}},
      {"forcing calls",
       "func rotate() {\n"
       "  scene.requestGeometryUpdate(.iOS(interfaceOrientations: .landscapeRight))\n"
       "}\n"
       "func rotateBack() {\n"
       "  if #available(iOS 16, *) {\n"
       "    scene.requestGeometryUpdate(.iOS(interfaceOrientations: .portrait))\n"
       "  } else {\n"
       "    UIDevice.current.setValue(UIInterfaceOrientation.portrait.rawValue, forKey: "
       "\"orientation\")\n"
       "  }\n"
       "}\n"
       "func follow(_ mask: UIInterfaceOrientationMask) {\n"
       "  scene.requestGeometryUpdate(.iOS(interfaceOrientations: mask))\n"
       "}\n",
       {{6, "orientation"}, {2, "orientation"}},
       {{2, "orientation"}, {6, "orientation"}}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Finding> plain = runRule<SwiftUIOrientationLockRule>(c.source);
    std::vector<Finding> precise = runRulePrecise<SwiftUIOrientationLockRule>(c.source);
    // linesAndWords keeps only line and word, so these compare order and words; the loop below
    // checks the remaining fields.
    EXPECT_EQ(linesAndWords(plain), c.plain);
    EXPECT_EQ(linesAndWords(precise), c.precise);
    // A line both modes report is the same finding.
    for (const Finding& finding : precise) {
      for (const Finding& other : plain) {
        if (other.location().startLine != finding.location().startLine) continue;
        EXPECT_EQ(other.fingerprint(), finding.fingerprint());
        EXPECT_EQ(other.location(), finding.location());
        EXPECT_EQ(other.evidence(), finding.evidence());
      }
    }
  }
}

TEST(SwiftUIOrientationLockRuleTest, PreciseLinesFollowTheContextSplit) {
  std::vector<Finding> findings = runRulePrecise<SwiftUIOrientationLockRule>(
      "let a = 1\r\nAppDelegate.orientationLock = .portrait\r\n");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].location().startLine, 3);
  EXPECT_EQ(findings[0].evidence().snippets[0].code, "AppDelegate.orientationLock = .portrait");
}

// Checks the static rule info, whose severity, category and framework agree with those of the
// findings checked above.
TEST(SwiftUIOrientationLockRuleTest, Metadata) {
  const RuleInfo& info = SwiftUIOrientationLockRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.SWIFTUI.ORIENTATION_LOCK");
  EXPECT_EQ(info.name, "Orientation Lock Detected");
  EXPECT_EQ(info.description,
            "Content should be accessible in both portrait and landscape orientations");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::swiftui);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "1.3.4");
}

}  // namespace
}  // namespace kestrivane::rules
