#include "rules/uikit/UIKitReduceMotionRule.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/ProjectSupport.h"
#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Line and column of every finding.
using Reported = std::vector<std::pair<int64_t, int64_t>>;

Reported summarize(const std::vector<Finding>& findings) {
  Reported reported;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.UIKIT.REDUCE_MOTION");
    reported.emplace_back(finding.location().startLine, finding.location().startColumn);
  }
  return reported;
}

const std::string kAnimation = "UIView.animate(withDuration: 0.3) { self.box.alpha = 0 }\n";

TEST(UIKitReduceMotionRuleTest, ReportsUIViewClassAnimations) {
  struct Case {
    std::string source;
    Reported expected;
  };
  const std::vector<Case> cases = {
      {kAnimation, {{1, 1}}},
      {"UIView.transition(with: view, duration: 0.3, options: [], animations: nil)", {{1, 1}}},
      {"UIView.animateKeyframes(withDuration: 1, delay: 0, options: []) { }", {{1, 1}}},
      {"UIView.performSystemAnimation(.delete, on: [v], options: [], animations: nil)", {{1, 1}}},
      // Nested calls are judged on their own, outer first.
      {"UIView.animate(withDuration: 0.3, animations: { a() }) { _ in\n  "
       "UIView.animate(withDuration: 0.3) { b() }\n}",
       {{1, 1}, {2, 3}}},
      {"func f() {\n  UIView.animate(withDuration: 1) { }\n}\nfunc g() {\n  "
       "UIView.transition(with: v, duration: 1, options: [], animations: nil)\n}",
       {{2, 3}, {5, 3}}},
      // Only calls on the UIView class itself count.
      {"view.animate(withDuration: 1) { }", {}},
      {".animate(withDuration: 1) { }", {}},
      {"MyView.animate(withDuration: 1) { }", {}},
      {"UIKit.UIView.animate(withDuration: 1) { }", {}},
      {"UIView.setAnimationsEnabled(false)", {}},
      {"UIViewPropertyAnimator(duration: 1, curve: .easeIn) { }", {}},
      {"view.layer.add(animation, forKey: nil)", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<UIKitReduceMotionRule>(c.source)), c.expected) << c.source;
  }
}

TEST(UIKitReduceMotionRuleTest, AnyMarkerInTheFileSilencesTheRule) {
  const std::vector<std::string> silencing = {
      "// respect isReduceMotionEnabled later\n",
      "func unrelated() -> Bool { UIAccessibility.isReduceMotionEnabled }\n",
      "let key = \"accessibilityReduceMotion\"\n",
  };
  for (const std::string& marker : silencing) {
    EXPECT_TRUE(testing::runRule<UIKitReduceMotionRule>(kAnimation + marker).empty()) << marker;
    EXPECT_TRUE(testing::runRule<UIKitReduceMotionRule>(marker + kAnimation).empty()) << marker;
  }
  // Case-sensitive, and the SwiftUI-only marker does not count here.
  EXPECT_EQ(
      testing::runRule<UIKitReduceMotionRule>(kAnimation + "// IsReduceMotionEnabled\n").size(),
      1u);
  EXPECT_EQ(testing::runRule<UIKitReduceMotionRule>(kAnimation + "// AccessibilityInfo\n").size(),
            1u);
}

TEST(UIKitReduceMotionRuleTest, MetadataAndFindingText) {
  const RuleInfo& info = UIKitReduceMotionRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.UIKIT.REDUCE_MOTION");
  EXPECT_EQ(info.name, "Animation Without Reduce Motion Check");
  EXPECT_EQ(info.description,
            "Animations should respect the user's Reduce Motion accessibility preference");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::motion);
  EXPECT_EQ(info.framework, Framework::uikit);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "2.3.3");

  // The finding spans the whole call, trailing closure included.
  const auto findings = testing::runRule<UIKitReduceMotionRule>(
      "func fade() {\n  UIView.animate(withDuration: 0.3) {\n    self.box.alpha = 0\n  }\n}\n",
      "A.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "UIKit animation without reduce motion check");
  EXPECT_EQ(f.description(),
            "This animation may cause discomfort for users with motion sensitivity. Check "
            "UIAccessibility.isReduceMotionEnabled before animating.");
  EXPECT_EQ(f.severity(), Severity::minor);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.6);
  EXPECT_EQ(f.category(), IssueCategory::motion);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::uikit);
  EXPECT_EQ(f.location(), (Location{"A.swift", 2, 3, 4, 4}));
  EXPECT_EQ(f.evidence().summary,
            "UIKit animation without UIAccessibility.isReduceMotionEnabled check");
  EXPECT_EQ(f.evidence().snippets,
            (std::vector<Snippet>{
                {"UIView.animate(withDuration: 0.3) {\n    self.box.alpha = 0\n  }", 2, 4}}));
  EXPECT_EQ(f.fix().suggestion,
            "Check UIAccessibility.isReduceMotionEnabled before running animations");
  EXPECT_EQ(f.fix().patch, "if !UIAccessibility.isReduceMotionEnabled { /* animation */ }");
  EXPECT_EQ(
      f.fix().references,
      (std::vector<Reference>{{"Apple Developer - isReduceMotionEnabled",
                               "https://developer.apple.com/documentation/uikit/uiaccessibility/"
                               "1615133-isreducemotionenabled"}}));
  EXPECT_EQ(f.fingerprint().size(), 64u);
}

TEST(UIKitReduceMotionRuleTest, LongCallSnippetIsCutAt150Characters) {
  const std::string source =
      "UIView.animate(\n  withDuration: 0.3,\n  animations: {\n    self.header.alpha = 0\n    "
      "self.footer.alpha = 0\n    self.content.transform = CGAffineTransform(scaleX: 0.5, y: "
      "0.5)\n  },\n  completion: { _ in self.finish() }\n)";
  const auto findings = testing::runRule<UIKitReduceMotionRule>(source);
  ASSERT_EQ(findings.size(), 1u);
  const Snippet& snippet = findings[0].evidence().snippets.at(0);
  EXPECT_EQ(snippet.code, source.substr(0, 150) + "...");
  EXPECT_EQ(snippet.startLine, 1);
  EXPECT_EQ(snippet.endLine, 9);
}

TEST(UIKitReduceMotionRuleTest, PreciseModeReportsOnlyAnimationsThatMoveContent) {
  struct Case {
    std::string source;
    size_t defaultCount;
    size_t preciseCount;
  };
  const std::vector<Case> cases = {
      // Cross-fades, colours, visual effects and ending a refresh are allowed by Reduce Motion.
      {"UIView.animate(withDuration: 0.3) { self.box.alpha = 0 }", 1, 0},
      {"UIView.animate(withDuration: 0.3) {\n  self.view.backgroundColor = .red\n"
       "  self.label.textColor = .white\n}",
       1, 0},
      {"UIView.animate(withDuration: 0.3) { self.blurView.effect = nil }", 1, 0},
      {"UIView.animate(withDuration: 0.3) { self.refreshControl.endRefreshing() }", 1, 0},
      {"UIView.transition(with: imageView, duration: 0.3, options: .transitionCrossDissolve, "
       "animations: { self.imageView.image = next })",
       1, 0},
      {"UIView.transition(from: a, to: b, duration: 0.3, options: [.transitionCrossDissolve])", 1,
       0},
      // Sliding, turning and zooming content through its transform.
      {"UIView.animate(withDuration: 0.3) {\n  self.banner.transform = "
       "CGAffineTransform(translationX: 0, y: 120)\n}",
       1, 1},
      {"UIView.animate(withDuration: 0.3) { self.layer.transform = spin }", 1, 1},
      {"UIView.animate(withDuration: 0.3) { v.transform = CGAffineTransform(rotationAngle: .pi) }",
       1, 1},
      {"UIView.animate(withDuration: 0.3) { v.transform = CGAffineTransform(scaleX: 2, y: 2) }", 1,
       1},
      {"let offset = -120.0\nUIView.animate(withDuration: 0.3) {\n"
       "  v.transform = CGAffineTransform(translationX: offset, y: 0)\n}",
       1, 1},
      // Small and local: press feedback, a nudge of a few points (written or in a constant), a
      // return to rest.
      {"UIView.animate(withDuration: 0.1) { v.transform = CGAffineTransform(scaleX: 0.95, y: "
       "0.95) }",
       1, 0},
      {"let amount = 20.0\nUIView.animate(withDuration: 0.15) {\n"
       "  cell.transform = CGAffineTransform(translationX: -amount, y: 0)\n}",
       1, 0},
      {"UIView.animate(withDuration: 0.2) {\n  tip.alpha = 0\n"
       "  tip.transform = CGAffineTransform(translationX: 0, y: 8)\n}",
       1, 0},
      {"UIView.animate(withDuration: 0.3) { transform = .identity }", 1, 0},
      // The same, spelled from a transform; a large step so spelled still moves.
      {"UIView.animate(withDuration: 0.1) { v.transform = .identity.scaledBy(x: 0.95, y: 0.95) }",
       1, 0},
      {"UIView.animate(withDuration: 0.1) { v.transform = .init(scaleX: 1.05, y: 1.05) }", 1, 0},
      {"UIView.animate(withDuration: 0.2) { v.transform = v.transform.translatedBy(x: 0, y: 8) }",
       1, 0},
      {"UIView.animate(withDuration: 0.3) {\n  v.transform = CGAffineTransform.identity"
       ".translatedBy(x: 0, y: 300)\n}",
       1, 1},
      {"UIView.animate(withDuration: 0.3) { v.transform = .identity.scaledBy(x: 0.1, y: 0.1) }", 1,
       1},
      // Layout changes without a spring: a bar shown or hidden, an indicator, a scroll.
      {"UIView.animate(withDuration: 0.3) { self.card.frame.origin.y += 40 }", 1, 0},
      {"UIView.animate(withDuration: 0.3) { self.dot.center = point }", 1, 0},
      {"UIView.animate(withDuration: 0.3) { self.panel.bounds = rect }", 1, 0},
      {"UIView.animate(withDuration: 0.3) { self.scrollView.contentOffset = .zero }", 1, 0},
      {"UIView.animate(withDuration: 0.3) { self.heightConstraint.constant = 0 }", 1, 0},
      {"heightConstraint.constant = 0\nUIView.animate(withDuration: 0.3) { "
       "self.view.layoutIfNeeded() }",
       1, 0},
      // A spring overshoots and bounces: a panel sliding in, a block that cannot be read.
      {"final class NoticePresenter {\n  func show() {\n    bottom.constant = 0\n"
       "    UIView.animate(withDuration: 1, delay: 0, usingSpringWithDamping: 0.7, "
       "initialSpringVelocity: 0, options: [], animations: { self.container.layoutIfNeeded() })"
       "\n  }\n}\n",
       1, 1},
      {"func present(toState: @escaping () -> Void) {\n"
       "  UIView.animate(withDuration: 1, delay: 0, usingSpringWithDamping: 0.7, "
       "initialSpringVelocity: 0, options: [], animations: toState)\n}\n",
       1, 1},
      // ... but not a view springing its own layout, as an indicator following a tab.
      {"final class FilterTabBar: UIControl {\n  func select() {\n"
       "    UIView.animate(withDuration: 0.3, delay: 0, usingSpringWithDamping: 0.8, "
       "initialSpringVelocity: 0, options: [], animations: { self.layoutIfNeeded() })\n"
       "  }\n}\n",
       1, 0},
      // The animations argument is the block; the trailing closure is then the completion.
      {"UIView.animate(withDuration: 0.3, animations: { self.box.alpha = 0 }) { _ in\n"
       "  self.box.center = start\n}",
       1, 0},
      {"UIView.animate(withDuration: 0.3, animations: {\n  self.box.transform = flipped\n}, "
       "completion: nil)",
       1, 1},
      {"UIView.animate(withDuration: 0.3) { self.box.alpha = 1 } completion: { _ in\n"
       "  self.box.center = start\n}",
       1, 0},
      {"UIView.animateKeyframes(withDuration: 1, delay: 0, options: []) {\n"
       "  UIView.addKeyframe(withRelativeStartTime: 0, relativeDuration: 1) {\n"
       "    self.box.transform = spin\n  }\n}",
       1, 1},
      // A loop, a flip or curl, a system animation.
      {"UIView.animate(withDuration: 1, delay: 0, options: [.repeat, .autoreverse], "
       "animations: { self.dot.alpha = 0 })",
       1, 1},
      {"UIView.transition(with: card, duration: 0.5, options: [.transitionFlipFromLeft], "
       "animations: nil)",
       1, 1},
      {"UIView.transition(with: page, duration: 0.5, options: .transitionCurlUp, "
       "animations: { self.page.text = next })",
       1, 1},
      {"UIView.performSystemAnimation(.delete, on: [v], options: [], animations: nil)", 1, 1},
      // What the block does through one of the file's own functions counts.
      {"func slideIn() { panel.frame.origin.x = 0 }\nfunc show() {\n"
       "  UIView.animate(withDuration: 0.3, delay: 0, usingSpringWithDamping: 0.7, "
       "initialSpringVelocity: 0, options: []) { self.slideIn() }\n}",
       1, 1},
      {"func fadeIn() { panel.alpha = 1 }\nfunc show() {\n"
       "  UIView.animate(withDuration: 0.3) { self.fadeIn() }\n}",
       1, 0},
      // A block kept in a variable is read where the variable got it.
      {"let apply = { self.blurView.effect = effect }\n"
       "UIView.animate(withDuration: 0.3, animations: apply)",
       1, 0},
      {"let slide = { self.panel.transform = offscreen }\n"
       "UIView.animate(withDuration: 0.3, animations: slide)",
       1, 1},
      // Options that cannot be read may flip; a block that cannot be read, without a spring,
      // is taken for the layout change most are.
      {"func run(_ changes: @escaping () -> Void) {\n"
       "  UIView.animate(withDuration: 0.3, animations: changes)\n}",
       1, 0},
      {"UIView.transition(with: v, duration: 0.3, options: options, animations: nil)", 1, 1},
      // Nested animations are judged one by one.
      {"UIView.animate(withDuration: 0.3, animations: { self.box.alpha = 0 }) { _ in\n"
       "  UIView.animate(withDuration: 0.3) { self.box.transform = start }\n}",
       2, 1},
  };
  for (const Case& c : cases) {
    const auto plain = testing::runRule<UIKitReduceMotionRule>(c.source);
    const auto precise = testing::runRulePrecise<UIKitReduceMotionRule>(c.source);
    EXPECT_EQ(plain.size(), c.defaultCount) << c.source;
    EXPECT_EQ(precise.size(), c.preciseCount) << c.source;
    // Whatever precise mode reports, the default mode reports as the same finding.
    for (const Finding& finding : precise) {
      bool same = false;
      for (const Finding& other : plain) {
        same = same || (other.fingerprint() == finding.fingerprint() &&
                        other.location() == finding.location());
      }
      EXPECT_TRUE(same) << c.source;
    }
  }
}

TEST(UIKitReduceMotionRuleTest, PreciseModeReadsABlockParameterWhereItsCallersPassIt) {
  const std::string wrapper =
      "let animate: (@escaping () -> Void) -> Void = { block in\n"
      "  UIView.animate(withDuration: 0.2, delay: 0, usingSpringWithDamping: 0.7, "
      "initialSpringVelocity: 0, options: [], animations: block)\n}\n";
  const std::string function =
      "func animated(_ duration: Double, _ changes: @escaping () -> Void) {\n"
      "  DispatchQueue.main.async {\n    UIView.animate(withDuration: duration, delay: 0, "
      "usingSpringWithDamping: 0.7, initialSpringVelocity: 0, options: [], animations: changes)\n"
      "  }\n"
      "}\n";
  struct Case {
    std::string source;
    size_t preciseCount;
  };
  const std::vector<Case> cases = {
      // Symbol content transitions (the system adapts them) and fades, at every call site.
      {wrapper + "animate { self.icon.setSymbolImage(next, contentTransition: .replace.downUp) }\n"
                 "animate { self.badge.alpha = 0 }",
       0},
      {function + "animated(0.3) { self.box.alpha = 0 }", 0},
      // One caller that moves something, or passes a block that cannot be read, is enough.
      {wrapper + "animate { self.badge.alpha = 0 }\nanimate { self.banner.center = point }", 1},
      {function + "animated(0.3, apply)", 1},
  };
  for (const Case& c : cases) {
    const auto plain = testing::runRule<UIKitReduceMotionRule>(c.source);
    const auto precise = testing::runRulePrecise<UIKitReduceMotionRule>(c.source);
    EXPECT_EQ(plain.size(), 1u) << c.source;
    EXPECT_EQ(precise.size(), c.preciseCount) << c.source;
    for (const Finding& finding : precise) {
      EXPECT_EQ(finding.fingerprint(), plain.at(0).fingerprint()) << c.source;
    }
  }
}

// Precise mode: layout that follows the keyboard moves with it, not on its own.
TEST(UIKitReduceMotionRuleTest, PreciseModeLeavesLayoutThatFollowsTheKeyboard) {
  struct Case {
    std::string name;
    std::string source;
    size_t preciseCount;  // the default mode reports the one animation
  };
  const std::vector<Case> cases = {
      {"in a keyboard notification's handler",
       "final class Form: UIViewController {\n"
       "  @objc func keyboardWillShow(_ note: Notification) {\n"
       "    bottom.constant = -height\n"
       "    UIView.animate(withDuration: 0.3, delay: 0, usingSpringWithDamping: 1, "
       "initialSpringVelocity: 0, options: []) { self.view.layoutIfNeeded() }\n  }\n}\n",
       0},
      {"in a subscription timed by the keyboard",
       "final class Form: UIViewController {\n  func subscribe() {\n"
       "    center.publisher(for: UIResponder.keyboardWillChangeFrameNotification).sink { note in\n"
       "      let duration = note.userInfo?[UIResponder.keyboardAnimationDurationUserInfoKey] as? "
       "Double ?? 0\n"
       "      UIView.animate(withDuration: duration) { self.panel.transform = lifted }\n"
       "    }\n  }\n}\n",
       0},
      {"a panel sliding in on its own",
       "final class Form: UIViewController {\n  func showPanel() {\n"
       "    UIView.animate(withDuration: 0.3) { self.panel.transform = lifted }\n  }\n}\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::runRule<UIKitReduceMotionRule>(c.source).size(), 1u);
    EXPECT_EQ(testing::runRulePrecise<UIKitReduceMotionRule>(c.source).size(), c.preciseCount);
  }
}

// Precise mode: a file that calls one of the project's own Reduce Motion helpers consults the
// setting, wherever the helper is declared.
TEST(UIKitReduceMotionRuleTest, PreciseModeHonoursTheProjectsReduceMotionHelpers) {
  const std::string slide =
      "func show() {\n  guard UIView.animationsAllowed else { return }\n"
      "  UIView.animate(withDuration: 0.3) { self.panel.transform = lifted }\n}\n";
  struct Case {
    std::string name;
    std::string source;
    std::vector<std::string> otherFiles;
    size_t precise;
  };
  const std::vector<Case> cases = {
      {"a helper of another file",
       slide,
       {"extension UIView {\n"
        "  static var animationsAllowed: Bool { !UIAccessibility.isReduceMotionEnabled }\n}\n"},
       0},
      {"no helper in the project", slide, {}, 1},
      {"a helper named like UIKit's own call is not taken for a check",
       "func show() {\n  UIView.animate(withDuration: 0.3) { self.panel.transform = lifted }\n}\n",
       {"func animate(_ b: () -> Void) { if !UIAccessibility.isReduceMotionEnabled { b() } }\n"},
       1},
      {"a name that only contains the helper's",
       "let notanimationsAllowed = 1\nfunc show() {\n"
       "  UIView.animate(withDuration: 0.3) { self.panel.transform = lifted }\n}\n",
       {"var animationsAllowed: Bool { !UIAccessibility.isReduceMotionEnabled }\n"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::runRuleInProject<UIKitReduceMotionRule>(c.source, c.otherFiles).size(),
              c.precise);
    // The default mode reads only the file.
    EXPECT_EQ(testing::runRule<UIKitReduceMotionRule>(c.source).size(), 1u);
  }
}

}  // namespace
}  // namespace kestrivane::rules
