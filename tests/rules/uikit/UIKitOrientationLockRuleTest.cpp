/*
 * Tests the rule that reports implementations of supportedInterfaceOrientations or
 * preferredInterfaceOrientationForPresentation that lock the screen orientation. Most cases wrap
 * one member in a view controller with inClass and give each expected finding's start line, start
 * column and member name; the description and summary are built from that name. Further tests
 * check every field and the fingerprint of one finding, the 200-character cut of the snippet, and
 * precise mode dropping masks computed at run time. The last test checks the rule's metadata.
 */
#include "rules/uikit/UIKitOrientationLockRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/Fingerprint.h"
#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

using testing::runRule;

// The member names as they appear quoted in the description and the summary.
constexpr const char* kSupported = "supportedInterfaceOrientations";
constexpr const char* kPreferred = "preferredInterfaceOrientationForPresentation";

struct Expected {
  int64_t line;
  int64_t column;
  std::string restriction;
};

// name is only used for SCOPED_TRACE so a failure shows which case it came from.
struct Case {
  std::string name;
  std::string source;
  std::vector<Expected> expected;
};

std::string inClass(const std::string& member) {
  return "class PlayerViewController: UIViewController {\n" + member + "\n}\n";
}

// Any ".all" text in the body exempts it, even inside a comment or one branch of a conditional. A
// stored let and a computed preferred-orientation property are not reported. The
// preferred-orientation function is reported whatever it returns, even .allButUpsideDown.
TEST(UIKitOrientationLockRuleTest, ReportsRestrictingImplementations) {
  const std::vector<Case> cases = {
      {"computed property, implicit return",
       inClass("  override var supportedInterfaceOrientations: UIInterfaceOrientationMask { "
               ".portrait }"),
       {{2, 3, kSupported}}},
      {"explicit getter",
       inClass("  override var supportedInterfaceOrientations: UIInterfaceOrientationMask {\n"
               "    get { return .landscapeLeft }\n  }"),
       {{2, 3, kSupported}}},
      {"portrait and landscape together still restricts",
       inClass("  override var supportedInterfaceOrientations: UIInterfaceOrientationMask { "
               "return [.portrait, .landscapeLeft] }"),
       {{2, 3, kSupported}}},
      {"allButUpsideDown",
       inClass("  override var supportedInterfaceOrientations: "
               "UIInterfaceOrientationMask { .allButUpsideDown }"),
       {}},
      {"all",
       inClass("  override var supportedInterfaceOrientations: "
               "UIInterfaceOrientationMask { .all }"),
       {}},
      {"conditional mentioning .all",
       inClass("  override var supportedInterfaceOrientations: UIInterfaceOrientationMask { "
               "isPad ? .all : .portrait }"),
       {}},
      {".all only in a comment still exempts",
       inClass("  override var supportedInterfaceOrientations: UIInterfaceOrientationMask {\n"
               "    // maybe .all later\n    .portrait\n  }"),
       {}},
      {"stored property is not examined",
       inClass("  let supportedInterfaceOrientations: UIInterfaceOrientationMask = .portrait"),
       {}},
      {"preferred orientation as property is not reported",
       inClass("  override var preferredInterfaceOrientationForPresentation: "
               "UIInterfaceOrientation { .portrait }"),
       {}},
      {"preferred orientation function always reported",
       inClass("  override func preferredInterfaceOrientationForPresentation() -> "
               "UIInterfaceOrientation {\n    .allButUpsideDown\n  }"),
       {{2, 3, kPreferred}}},
      {"free function",
       "func supportedInterfaceOrientations() -> UIInterfaceOrientationMask { .landscape }\n",
       {{1, 1, kSupported}}},
      {"function without orientation names",
       "func supportedInterfaceOrientations() -> UIInterfaceOrientationMask { mask }\n",
       {}},
      {"other names",
       inClass("  var orientations: UIInterfaceOrientationMask { .portrait }\n"
               "  func supportedOrientations() -> Mask { .portrait }"),
       {}},
      {"document order",
       "@objc\noverride func preferredInterfaceOrientationForPresentation() -> "
       "UIInterfaceOrientation { .portrait }\n"
       "private var supportedInterfaceOrientations: UIInterfaceOrientationMask { .portrait }\n",
       {{1, 1, kPreferred}, {3, 1, kSupported}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Finding> findings = runRule<UIKitOrientationLockRule>(c.source);
    // ASSERT_EQ returns from the whole test on a count mismatch, so the indexed loop never reads
    // past c.expected, and any later cases are not run.
    ASSERT_EQ(findings.size(), c.expected.size());
    for (size_t i = 0; i < findings.size(); ++i) {
      const Expected& expected = c.expected[i];
      EXPECT_EQ(findings[i].id(), "A11Y.UIKIT.ORIENTATION_LOCK");
      EXPECT_EQ(findings[i].location().startLine, expected.line);
      EXPECT_EQ(findings[i].location().startColumn, expected.column);
      EXPECT_EQ(findings[i].description(),
                "'" + expected.restriction +
                    "' restricts orientation. Some users with mounted devices or motor "
                    "impairments may need to use the app in a specific orientation.");
      EXPECT_EQ(findings[i].evidence().summary,
                "Orientation restriction in " + expected.restriction);
    }
  }
}

TEST(UIKitOrientationLockRuleTest, FindingCarriesEveryField) {
  const std::string source =
      "final class VideoViewController: UIViewController {\n"
      "    override var supportedInterfaceOrientations: UIInterfaceOrientationMask {\n"
      "        .portrait\n"
      "    }\n"
      "}\n";
  std::vector<Finding> findings = runRule<UIKitOrientationLockRule>(source, "Video.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "Orientation restriction detected");
  EXPECT_EQ(f.severity(), Severity::minor);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.7);
  EXPECT_EQ(f.category(), IssueCategory::semantics);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::uikit);
  // From `override` to the closing brace.
  EXPECT_EQ(f.location(), (Location{"Video.swift", 2, 5, 4, 6}));
  // The two numbers are the snippet's first and last lines, 2 and 4, and its code starts at
  // override, without indentation.
  EXPECT_EQ(f.evidence().snippets,
            (std::vector<Snippet>{{"override var supportedInterfaceOrientations: "
                                   "UIInterfaceOrientationMask {\n        .portrait\n    }",
                                   2, 4}}));
  EXPECT_EQ(f.fix().suggestion, "Return .allButUpsideDown or .all to support both orientations");
  EXPECT_EQ(f.fix().patch, "return .allButUpsideDown");
  EXPECT_EQ(
      f.fix().references,
      (std::vector<Reference>{{"WCAG 1.3.4 - Orientation",
                               "https://www.w3.org/WAI/WCAG21/Understanding/orientation.html"}}));
  // The fingerprint is built from the rule id, file, start line, start column and title, so it
  // changes when the member moves.
  EXPECT_EQ(f.fingerprint(), Fingerprint::generate("A11Y.UIKIT.ORIENTATION_LOCK", "Video.swift", 2,
                                                   5, "Orientation restriction detected"));
}

// The comment line alone is 257 characters, so the snippet runs past 200. The snippet keeps its
// first 200 characters and appends "...", 203 in all.
TEST(UIKitOrientationLockRuleTest, SnippetIsCutAt200Characters) {
  std::string body = "    // " + std::string(250, 'z') + "\n    .portrait\n";
  std::vector<Finding> findings = runRule<UIKitOrientationLockRule>(
      "func preferredInterfaceOrientationForPresentation() -> UIInterfaceOrientation {\n" + body +
      "}\n");
  ASSERT_EQ(findings.size(), 1u);
  const std::string& code = findings[0].evidence().snippets[0].code;
  EXPECT_EQ(code.size(), 203u);
  EXPECT_EQ(code.substr(200), "...");
}

// Plain mode reports each member once. Precise mode keeps a finding only when a literal mask can
// be returned, even one held in a local or built from an orientation.
TEST(UIKitOrientationLockRuleTest, PreciseModeLeavesMasksComputedAtRunTime) {
  struct ModeCase {
    std::string name;
    std::string member;
    size_t preciseCount;
  };
  const std::vector<ModeCase> cases = {
      {"a mask built from the orientations Info.plist declares",
       "override var supportedInterfaceOrientations: UIInterfaceOrientationMask {\n"
       "  var mask = 0\n"
       "  if allowed.contains(UIInterfaceOrientation.portrait.rawValue) {\n"
       "    mask |= 1 << UIInterfaceOrientation.portrait.rawValue\n  }\n"
       "  return UIInterfaceOrientationMask(rawValue: UInt(mask))\n}",
       0},
      {"one literal mask among computed ones",
       "override func supportedInterfaceOrientations() -> UIInterfaceOrientationMask {\n"
       "  if UIDevice.current.userInterfaceIdiom == .phone { return settings.phoneMask }\n"
       "  return .landscape.union(settings.extra)\n}",
       1},
      {"a literal mask",
       "override var supportedInterfaceOrientations: UIInterfaceOrientationMask { .portrait }", 1},
      {"a literal mask held in a local",
       "override var supportedInterfaceOrientations: UIInterfaceOrientationMask {\n"
       "  get {\n    let mask: UIInterfaceOrientationMask = .portrait\n    return mask\n  }\n}",
       1},
      {"a literal mask built from an orientation",
       "override var supportedInterfaceOrientations: UIInterfaceOrientationMask {\n"
       "  return UIInterfaceOrientationMask(rawValue: 1 << "
       "UIInterfaceOrientation.portrait.rawValue)"
       "\n}",
       1},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = inClass(c.member);
    std::vector<Finding> plain = runRule<UIKitOrientationLockRule>(source);
    std::vector<Finding> precise = testing::runRulePrecise<UIKitOrientationLockRule>(source);
    EXPECT_EQ(plain.size(), 1u);
    ASSERT_EQ(precise.size(), c.preciseCount);
    // A precise finding must share the plain one's fingerprint, so switching modes never changes a
    // finding's identity.
    for (const Finding& finding : precise) {
      EXPECT_EQ(finding.fingerprint(), plain.at(0).fingerprint());
    }
  }
}

// Checks only the static metadata; WCAG criterion 1.3.4 is the single reference.
TEST(UIKitOrientationLockRuleTest, Metadata) {
  const RuleInfo& info = UIKitOrientationLockRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.UIKIT.ORIENTATION_LOCK");
  EXPECT_EQ(info.name, "UIKit Orientation Lock Detected");
  EXPECT_EQ(info.description,
            "Content should be accessible in both portrait and landscape orientations");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::uikit);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "1.3.4");
}

}  // namespace
}  // namespace kestrivane::rules
