/*
 * Tests SwiftUIReduceMotionRule, which flags withAnimation calls and .animation modifiers at the
 * start of the expression they belong to. In the default mode, a mention of the Reduce Motion
 * setting anywhere in the file silences every finding. Precise mode, through runRulePrecise, only
 * removes findings. It follows the state an animation changes to the modifiers, transitions and
 * conditions that read it, and drops fades, constant geometry, small nudges, glyphs and drags.
 * runRuleInProject also lets the project's own Reduce Motion helpers in other files count. After
 * every case, expectPreciseFindingsAmongDefault checks that each precise finding equals a default
 * one.
 */
#include "rules/swiftui/SwiftUIReduceMotionRule.h"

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

// Collects each finding's start line and column, checking non-fatally along the way that every
// finding carries this rule's id.
Reported summarize(const std::vector<Finding>& findings) {
  Reported reported;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.REDUCE_MOTION");
    reported.emplace_back(finding.location().startLine, finding.location().startColumn);
  }
  return reported;
}

const std::string kAnimations =
    "Text(\"x\").animation(.easeIn, value: v)\nwithAnimation { v.toggle() }\n";

TEST(SwiftUIReduceMotionRuleTest, ReportsAnimationCalls) {
  // A source and the expected (line, column) of each finding, in reported order.
  struct Case {
    std::string source;
    Reported expected;
  };
  const std::vector<Case> cases = {
      {kAnimations, {{1, 1}, {2, 1}}},
      {"withAnimation(.spring()) { v.toggle() }", {{1, 1}}},
      {"SwiftUI.withAnimation { v.toggle() }", {{1, 1}}},
      {"VStack {\n  Text(\"x\")\n    .animation(.default)\n}", {{2, 3}}},
      // Nested animations are judged one by one.
      {"withAnimation { view.animation(.default) }", {{1, 1}, {1, 17}}},
      // Two animation modifiers in one chain share a start offset: one finding.
      {"Text(\"x\").animation(.easeIn).animation(.default)", {{1, 1}}},
      // A bare `animation(...)` is some other function.
      {"animation(.default)", {}},
      {"let a = Animation.easeIn", {}},
      {"Text(\"x\").transition(.slide)", {}},
      {"Text(\"x\").matchedGeometryEffect(id: 1, in: ns)", {}},
  };
  // Streams the source into the failure message, since the cases carry no names.
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<SwiftUIReduceMotionRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(SwiftUIReduceMotionRuleTest, AnyMarkerInTheFileSilencesTheRule) {
  // The markers are matched as plain text: accessibilityReduceMotion, AccessibilityInfo and
  // isReduceMotionEnabled silence the rule inside a comment or a string as well as in code.
  const std::vector<std::string> silencing = {
      "struct V: View {\n  @Environment(\\.accessibilityReduceMotion) var reduceMotion\n}\n",
      "// Check AccessibilityInfo one day\n",
      "let s = \"isReduceMotionEnabled\"\n",
      "if UIAccessibility.isReduceMotionEnabled { }\n",
  };
  // Each marker is tried both after and before the animations, so its place in the file does not
  // matter.
  for (const std::string& marker : silencing) {
    EXPECT_TRUE(testing::runRule<SwiftUIReduceMotionRule>(kAnimations + marker).empty()) << marker;
    EXPECT_TRUE(testing::runRule<SwiftUIReduceMotionRule>(marker + kAnimations).empty()) << marker;
  }
  // Precise mode also trusts the app's own helpers, named for the setting.
  for (const std::string helper :
       {"Card().reduceMotionAwareAnimation(.default, value: v)\n",
        "withReducedMotionAnimation { v.toggle() }\n", "if settings.shouldReduceMotion { }\n"}) {
    // Precise mode reports this offset animation on its own, as a later test shows, but reports
    // nothing once the file also uses a helper named for the setting.
    EXPECT_TRUE(testing::runRulePrecise<SwiftUIReduceMotionRule>(
                    "Circle().offset(x: x).animation(.spring(), value: x)\n" + helper)
                    .empty())
        << helper;
    // The default mode does not treat these helper names as markers, so kAnimations is still
    // reported beside them.
    EXPECT_FALSE(testing::runRule<SwiftUIReduceMotionRule>(kAnimations + helper).empty()) << helper;
  }
  // The search is case-sensitive.
  EXPECT_EQ(
      testing::runRule<SwiftUIReduceMotionRule>(kAnimations + "// AccessibilityReduceMotion\n")
          .size(),
      2u);
}

// Checks the static rule info, then every field of one finding.
TEST(SwiftUIReduceMotionRuleTest, MetadataAndFindingText) {
  const RuleInfo& info = SwiftUIReduceMotionRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.SWIFTUI.REDUCE_MOTION");
  EXPECT_EQ(info.name, "Animation Without Reduce Motion Check");
  EXPECT_EQ(info.description,
            "Animations should respect the user's Reduce Motion accessibility preference");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::motion);
  EXPECT_EQ(info.framework, Framework::swiftui);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "2.3.3");

  // Indents Circle() by two spaces and puts the modifier on the next line, to show where the
  // location and the snippet start and end.
  const auto findings = testing::runRule<SwiftUIReduceMotionRule>(
      "  Circle()\n    .animation(.easeIn, value: on)\n", "M.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "Animation without reduce motion check");
  EXPECT_EQ(f.description(),
            "This animation may cause discomfort for users with motion sensitivity. Consider "
            "checking AccessibilityInfo.isReduceMotionEnabled.");
  EXPECT_EQ(f.severity(), Severity::minor);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.6);
  EXPECT_EQ(f.category(), IssueCategory::motion);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::swiftui);
  EXPECT_EQ(f.location(), (Location{"M.swift", 1, 3, 2, 35}));
  EXPECT_EQ(f.evidence().summary,
            "Animation without AccessibilityInfo.isReduceMotionEnabled check");
  // The snippet drops the first line's indent but keeps the second line's, so the chain is quoted
  // as written.
  EXPECT_EQ(f.evidence().snippets,
            (std::vector<Snippet>{{"Circle()\n    .animation(.easeIn, value: on)", 1, 2}}));
  EXPECT_EQ(f.fix().suggestion,
            "Use @Environment(\\.accessibilityReduceMotion) and conditionally apply animations");
  EXPECT_EQ(f.fix().patch, "if !accessibilityReduceMotion { /* animation */ }");
  EXPECT_EQ(f.fix().references,
            (std::vector<Reference>{
                {"Apple Developer - accessibilityReduceMotion",
                 "https://developer.apple.com/documentation/swiftui/environmentvalues/"
                 "accessibilityreducemotion"}}));
  // Only the fingerprint's length, 64 characters, is checked here.
  EXPECT_EQ(f.fingerprint().size(), 64u);

  // The 220-character call is quoted as its first 150 characters followed by "...". The cut falls
  // inside the body, after the 16-character "withAnimation { " prefix and 134 of the b's.
  const std::string body(200, 'b');
  const auto longCall =
      testing::runRule<SwiftUIReduceMotionRule>("withAnimation { " + body + "() }");
  ASSERT_EQ(longCall.size(), 1u);
  EXPECT_EQ(longCall[0].evidence().snippets.at(0).code,
            ("withAnimation { " + body).substr(0, 150) + "...");
}

// Precise mode only drops findings: whatever it reports, the default mode reports as the same
// finding (location, snippet and fingerprint), so baselines compare across modes.
void expectPreciseFindingsAmongDefault(const std::string& source) {
  // For each precise finding, some default finding must match its fingerprint, location and
  // evidence. An empty precise result passes trivially, so each test checks the counts separately.
  const auto plain = testing::runRule<SwiftUIReduceMotionRule>(source);
  for (const Finding& precise : testing::runRulePrecise<SwiftUIReduceMotionRule>(source)) {
    bool same = false;
    for (const Finding& finding : plain) {
      same = same ||
             (finding.fingerprint() == precise.fingerprint() &&
              finding.location() == precise.location() && finding.evidence() == precise.evidence());
    }
    EXPECT_TRUE(same) << source;
  }
}

std::string view(const std::string& body, const std::string& name = "Card") {
  return "struct " + name + ": View {\n  var body: some View {\n" + body + "\n  }\n}\n";
}

// The default mode reports the animation in every case. Precise mode drops animations that only
// fade, colour, blur, update progress or lists, are switched off with nil or .none, apply constant
// geometry, nudge by a few points, or only scroll. It keeps those that move, scale, rotate or
// slide content, either in their own chain or through the state a withAnimation block or a binding
// animation changes.
TEST(SwiftUIReduceMotionRuleTest, PreciseModeReportsOnlyAnimationsThatMoveContent) {
  // The source with its expected default and precise findings.
  struct Case {
    std::string source;
    Reported defaultFindings;
    Reported preciseFindings;
  };
  // In the offset cases, a literal ±4 or ±8 and a token such as .space10 count as a nudge, while
  // -300, .space40 and .large count as a slide. A scroll is dropped unless the same block also
  // sets drag. In a withAnimation block, only whole words of a state name count, so "composition"
  // is no position.
  const std::vector<Case> cases = {
      // Turning animation off is not motion.
      {"Text(\"x\").offset(x: x).animation(nil)", {{1, 1}}, {}},
      {"Text(\"x\").offset(x: x).animation(.none, value: v)", {{1, 1}}, {}},
      // Cross-fades, colour, blur, progress and list updates are allowed by Reduce Motion.
      {"Text(\"x\").opacity(o).animation(.easeIn, value: o)", {{1, 1}}, {}},
      {"Circle().fill(color).blur(radius: r).animation(.default, value: r)", {{1, 1}}, {}},
      {"ProgressView(value: p).animation(.easeInOut, value: p)", {{1, 1}}, {}},
      {"List(items) { Row($0) }.animation(.default, value: items)", {{1, 1}}, {}},
      {"ZStack { if on { Panel().transition(.opacity) } }.animation(.default, value: on)",
       {{1, 1}},
       {}},
      // Geometry that never changes places a view once: nothing moves.
      {"ProgressView().scaleEffect(0.8).animation(.default, value: loading)", {{1, 1}}, {}},
      {"Badge().offset(x: 4, y: -2).rotationEffect(.degrees(-45)).animation(.default, value: n)",
       {{1, 1}},
       {}},
      {"Logo().scaleEffect(CGSize(width: -1, height: 1)).animation(.default, value: n)",
       {{1, 1}},
       {}},
      // Moving the view, in its own chain or in the content the chain animates.
      {"Circle().offset(x: x).animation(.spring(), value: x)", {{1, 1}}, {{1, 1}}},
      {"Circle().animation(.spring(), value: s).scaleEffect(s)", {{1, 1}}, {{1, 1}}},
      {"Card().position(p).animation(.default, value: p)", {{1, 1}}, {{1, 1}}},
      {"Chevron().rotationEffect(.degrees(a)).animation(.default, value: a)", {{1, 1}}, {{1, 1}}},
      {"Card().rotation3DEffect(.degrees(a), axis: (0, 1, 0)).animation(.default, value: a)",
       {{1, 1}},
       {{1, 1}}},
      {"HStack { Tab().matchedGeometryEffect(id: 1, in: ns) }.animation(.spring, value: t)",
       {{1, 1}},
       {{1, 1}}},
      {"ZStack {\n  if on { Panel().transition(.move(edge: .leading)) }\n}\n"
       ".animation(.default, value: on)",
       {{1, 1}},
       {{1, 1}}},
      {"VStack { Row().transition(.slide) }.animation(.default, value: n)", {{1, 1}}, {{1, 1}}},
      {"VStack { Row().transition(.scale(scale: 0.5)) }.animation(.default, value: n)",
       {{1, 1}},
       {{1, 1}}},
      {"VStack { Row().transition(.push(from: .top)) }.animation(.default, value: n)",
       {{1, 1}},
       {{1, 1}}},
      {"VStack { Row().transition(.asymmetric(insertion: .offset(x: 40), removal: .opacity)) }"
       ".animation(.default, value: n)",
       {{1, 1}},
       {{1, 1}}},
      // A loop moves what its state moves: a pulse of colour or opacity stays in place; a loop
      // whose state nothing here shows may turn a view elsewhere.
      {"Circle().opacity(o).animation(.easeInOut.repeatForever(), value: o)", {{1, 1}}, {}},
      {"Rectangle().fill(on ? a : b).animation(.easeInOut.repeatForever(autoreverses: true))",
       {{1, 1}},
       {}},
      {"Circle().offset(y: o).animation(.easeInOut.repeatForever(), value: o)", {{1, 1}}, {{1, 1}}},
      {"withAnimation(.linear(duration: 1).repeatForever(autoreverses: false)) { spin = true }",
       {{1, 1}},
       {{1, 1}}},
      {"Dot().opacity(spin ? 1 : 0)\n"
       "withAnimation(.linear(duration: 1).repeatForever(autoreverses: false)) { spin = true }",
       {{2, 1}},
       {}},
      // A nudge of a few points is local feedback; a longer slide, or one of unknown length,
      // moves.
      {"Field().offset(y: empty ? .zero : -.space10).animation(.smooth, value: empty)",
       {{1, 1}},
       {}},
      {"Field().offset(x: on ? 4 : -4, y: on ? -8 : 0).animation(.smooth, value: on)",
       {{1, 1}},
       {}},
      {"Field().offset(y: on ? 0 : -300).animation(.smooth, value: on)", {{1, 1}}, {{1, 1}}},
      {"Field().offset(y: on ? .zero : -.space40).animation(.smooth, value: on)",
       {{1, 1}},
       {{1, 1}}},
      {"Field().offset(y: on ? .zero : .large).animation(.smooth, value: on)", {{1, 1}}, {{1, 1}}},
      // `$0` is a closure's view, not a binding whose changes show elsewhere.
      {"Avatar().offset(x: shift)\nRemote(content: { $0.resizable().animation(.default) })",
       {{2, 19}},
       {}},
      {"Avatar().offset(x: shift)\nToggle(isOn: $shown.animation()) { Text(\"Show\") }",
       {{2, 14}},
       {{2, 14}}},
      // Scrolling to a row is the list's own jump, not motion of the app's views.
      {"withAnimation(.easeInOut(duration: 0.1)) { proxy.scrollTo(lastID) }", {{1, 1}}, {}},
      {"Sheet().offset(y: drag)\nwithAnimation { proxy.scrollTo(id(for: row)) }", {{2, 1}}, {}},
      {"Sheet().offset(y: drag)\nwithAnimation { proxy.scrollTo(row); drag = 40 }",
       {{2, 1}},
       {{2, 1}}},
      // One finding per chain, at its outermost animation, whichever animation moves.
      {"Circle()\n  .scaleEffect(s)\n  .animation(.spring(), value: s)\n  .opacity(o)\n"
       "  .animation(nil, value: o)",
       {{1, 1}},
       {{1, 1}}},
      {"Circle().opacity(o).animation(nil, value: o).animation(nil)", {{1, 1}}, {}},
      // withAnimation: the views of the same type (its extensions in the file included) must
      // move something.
      {view("    Text(\"Hi\").offset(y: shown ? 0 : -120)\n"
            "      .onTapGesture { withAnimation { shown.toggle() } }"),
       {{4, 23}},
       {{4, 23}}},
      {view("    Text(\"Hi\").offset(y: shown ? 0 : -120)\n"
            "      .onTapGesture { withAnimation(nil) { shown.toggle() } }"),
       {{4, 23}},
       {}},
      {view("    Text(\"Hi\").opacity(shown ? 1 : 0)\n"
            "      .onTapGesture { withAnimation { shown.toggle() } }"),
       {{4, 23}},
       {}},
      {view("    Banner().transition(.move(edge: .top))") +
           "extension Card {\n  func show() { SwiftUI.withAnimation { shown = true } }\n}\n",
       {{7, 17}},
       {{7, 17}}},
      {view("    Banner().offset(y: y)", "Other") + "final class Model: ObservableObject {\n  func "
                                                    "load() { withAnimation { items = [] } }\n}\n",
       {{7, 17}},
       {}},
      // ...or change state named for placing or sizing content, shown wherever it is.
      {"final class MapState {\n  func focus() {\n    withAnimation {\n"
       "      state.mapCameraPosition = config.map(convert) ?? .automatic\n    }\n  }\n}",
       {{3, 5}},
       {{3, 5}}},
      {"func reset() { withAnimation(.spring()) { dragOffset = .zero } }", {{1, 16}}, {{1, 16}}},
      {"func reset() { withAnimation(.spring()) { xOffset = 0 } }", {{1, 16}}, {{1, 16}}},
      // Whole words of the name only: a composition is no position.
      {"func reset() { withAnimation(.spring()) { composition = next } }", {{1, 16}}, {}},
      {"func reset() { withAnimation(.spring()) { isShowing = false } }", {{1, 16}}, {}},
      // A binding animation animates what the type's views show.
      {view("    Toggle(\"More\", isOn: $more.animation())\n    if more { "
            "Panel().transition(.slide) }"),
       {{3, 26}},
       {{3, 26}}},
      {view("    Toggle(\"More\", isOn: $more.animation())\n    Panel().opacity(more ? 1 : 0)"),
       {{3, 26}},
       {}},
  };
  // Runs both modes against their lists, then checks that they agree; the source is printed with
  // any failure.
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<SwiftUIReduceMotionRule>(c.source)), c.defaultFindings)
        << c.source;
    EXPECT_EQ(summarize(testing::runRulePrecise<SwiftUIReduceMotionRule>(c.source)),
              c.preciseFindings)
        << c.source;
    expectPreciseFindingsAmongDefault(c.source);
  }
  // A Reduce Motion check in the file still silences every finding.
  EXPECT_TRUE(testing::runRulePrecise<SwiftUIReduceMotionRule>(
                  "Circle().offset(x: x).animation(.spring(), value: x)\n"
                  "// reduce motion: see accessibilityReduceMotion\n")
                  .empty());
}

// Precise mode also drops press feedback such as a 0.9 or 1.02 scale, SF Symbol and spinner glyphs
// turning in place, and a view following a DragGesture, including withAnimation in its onEnded. It
// keeps a 1.5 zoom, a -1 flip, a scale from an unnamed constant, an asset image, a looping glyph,
// and a settle inside a TapGesture's onEnded.
TEST(SwiftUIReduceMotionRuleTest, PreciseModeLeavesFeedbackGlyphsAndDirectManipulation) {
  struct Case {
    std::string source;
    Reported defaultFindings;
    Reported preciseFindings;
  };
  // The last three cases show withAnimation following a local closure or a function of the file
  // into the state it sets: cameraPosition counts as placing content, while items = [] does not.
  const std::vector<Case> cases = {
      // Press and pulse feedback scales by a few percent (0.8 to 1.2): not zooming.
      {"Pill().scaleEffect(pressed ? 0.9 : 1.0).animation(.easeIn, value: pressed)", {{1, 1}}, {}},
      {"Row().scaleEffect(saved ? 1.02 : 1, anchor: .center).animation(.easeOut, value: saved)",
       {{1, 1}},
       {}},
      {"ZStack { if copied { Toast().transition(.opacity.combined(with: .scale(scale: 0.9))) } }"
       ".animation(.easeOut, value: copied)",
       {{1, 1}},
       {}},
      {view("    Pill().scaleEffect(pressed ? 0.9 : 1)\n"
            "      .onTapGesture { withAnimation { pressed.toggle() } }"),
       {{4, 23}},
       {}},
      // Zooming, flipping and scales the file does not spell out still count.
      {"Card().scaleEffect(open ? 1.5 : 1).animation(.spring(), value: open)", {{1, 1}}, {{1, 1}}},
      {"Card().scaleEffect(x: flipped ? -1 : 1).animation(.default, value: flipped)",
       {{1, 1}},
       {{1, 1}}},
      {"Card().scaleEffect(pressed ? pressedScale : 1).animation(.default, value: pressed)",
       {{1, 1}},
       {{1, 1}}},
      {"ZStack { if on { Toast().transition(.scale) } }.animation(.default, value: on)",
       {{1, 1}},
       {{1, 1}}},
      // An SF Symbol or a spinner that turns or scales in place is a glyph, like a
      // disclosure chevron; an asset image may be large, and a loop still counts.
      {"Image(systemName: \"chevron.right\").rotationEffect(.degrees(open ? 90 : 0))"
       ".animation(.default, value: open)",
       {{1, 1}},
       {}},
      {"HStack { if busy { ProgressView().transition(.scale.combined(with: .opacity)) } }"
       ".animation(.default, value: busy)",
       {{1, 1}},
       {}},
      {"Image(\"hero\").scaleEffect(zoomed ? 2 : 1).animation(.default, value: zoomed)",
       {{1, 1}},
       {{1, 1}}},
      {"Image(systemName: \"arrow.clockwise\").rotationEffect(.degrees(spin ? 360 : 0))"
       ".animation(.linear.repeatForever(autoreverses: false), value: spin)",
       {{1, 1}},
       {{1, 1}}},
      // A view that follows the user's drag, and its settling on release, is direct
      // manipulation.
      {"Pill().position(position)\n"
       "  .gesture(DragGesture().onChanged { position = $0.location }"
       ".onEnded { _ in position = snapped(position) })\n"
       "  .animation(.spring(), value: position)",
       {{1, 1}},
       {}},
      {"Card().offset(drag)\n"
       "  .gesture(DragGesture().updating($drag) { value, state, _ in state = value.translation "
       "})\n"
       "  .animation(.spring(), value: drag)",
       {{1, 1}},
       {}},
      {"let settle = DragGesture().onEnded { _ in withAnimation(.spring()) { offset = .zero } }",
       {{1, 43}},
       {}},
      {"let tap = TapGesture().onEnded { withAnimation(.spring()) { offset = .zero } }",
       {{1, 34}},
       {{1, 34}}},
      // withAnimation reads the closures and functions of the file it calls.
      {"func select() {\n  let recenter = { state.cameraPosition = .automatic }\n"
       "  withAnimation { recenter() }\n}",
       {{3, 3}},
       {{3, 3}}},
      {"func select() { withAnimation { self.recenter() } }\n"
       "func recenter() { cameraPosition = .automatic }",
       {{1, 17}},
       {{1, 17}}},
      {"func select() { withAnimation { refresh() } }\nfunc refresh() { items = [] }",
       {{1, 17}},
       {}},
  };
  // Same three checks as the previous test, each failure naming its source.
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<SwiftUIReduceMotionRule>(c.source)), c.defaultFindings)
        << c.source;
    EXPECT_EQ(summarize(testing::runRulePrecise<SwiftUIReduceMotionRule>(c.source)),
              c.preciseFindings)
        << c.source;
    expectPreciseFindingsAmongDefault(c.source);
  }
}

// Precise mode follows the state an animation changes to the modifiers that read it.
TEST(SwiftUIReduceMotionRuleTest, PreciseModeFollowsTheAnimatedStateToWhatReadsIt) {
  // Each source holds one animation, so the default count is always 1 and only the precise count
  // varies.
  struct Case {
    std::string name;
    std::string source;
    size_t preciseCount;  // the default mode reports each animation call
  };
  // Builds a Card view with shown and drag state, putting any extra members before body. A case
  // can then offset by drag while changing shown, to show whether precise mode tells which state
  // the animation changes.
  const auto card = [](const std::string& members, const std::string& body) {
    return "struct Card: View {\n  @State var shown = false\n  @State var drag: CGFloat = 0\n" +
           members + "  var body: some View {\n" + body + "\n  }\n}\n";
  };
  // A fade of shown beside an offset of drag gives 0. Assigning or adding to drag, or reaching an
  // offset through the computed panelOffset, gives 1. A call such as model.load(), whose changes
  // cannot be read, counts as motion. A value: comparison or negation is traced to the state
  // inside it.
  const std::vector<Case> cases = {
      {"a toggle that only fades, beside an offset it does not drive",
       card("",
            "    VStack { Panel().opacity(shown ? 1 : 0); Sheet().offset(y: drag) }\n"
            "    Button(\"Show\") { withAnimation { shown.toggle() } }"),
       0},
      {"a change of the state an offset reads",
       card("",
            "    VStack { Panel().opacity(shown ? 1 : 0); Sheet().offset(y: drag) }\n"
            "    Button(\"Move\") { withAnimation { self.drag = 120 } }"),
       1},
      {"through a computed property",
       card("  var panelOffset: CGFloat { shown ? 0 : 300 }\n",
            "    Sheet().offset(y: panelOffset)\n"
            "    Button(\"Show\") { withAnimation { shown.toggle() } }"),
       1},
      {"a view that slides in under the changed condition",
       card("",
            "    if shown { Sheet().transition(.move(edge: .bottom)) }\n"
            "    Button(\"Show\") { withAnimation { shown = true } }"),
       1},
      {"a view that fades in under the changed condition",
       card("",
            "    if shown { Sheet().transition(.opacity) }\n    Sheet().offset(y: drag)\n"
            "    Button(\"Show\") { withAnimation { shown = true } }"),
       0},
      {"a computed change of a state only a colour reads",
       card("  @State var step = 0\n",
            "    Sheet().offset(y: drag).foregroundColor(step == 1 ? .red : .gray)\n"
            "    Button(\"Next\") { withAnimation { step = (step + 1) % 3 } }"),
       0},
      {"a compound change of the state an offset reads",
       card("",
            "    Sheet().offset(y: drag)\n    Button(\"Move\") { withAnimation { drag += 40 } }"),
       1},
      {"a block whose changes cannot be told counts as the type's motion",
       card("",
            "    Sheet().offset(y: drag)\n    Button(\"Load\") { withAnimation { model.load() } }"),
       1},
      {"an animation watching a value only a fade reads",
       card("",
            "    Panel().opacity(shown ? 1 : 0).offset(y: drag).animation(.default, value: shown)"),
       0},
      {"an animation watching a comparison only a fade reads",
       card("",
            "    Dot().position(x: x, y: y).opacity(drag == 0 ? 1 : 0)\n"
            "      .animation(.default, value: drag == 0)"),
       0},
      {"an animation watching a comparison an offset reads",
       card("", "    Dot().offset(y: drag).animation(.default, value: drag == 0)"), 1},
      {"an animation watching a negation an offset reads",
       card("", "    Dot().offset(y: shown ? 0 : 200).animation(.default, value: !shown)"), 1},
      {"an animation watching the value an offset reads",
       card("",
            "    Panel().opacity(shown ? 1 : 0).offset(y: drag).animation(.default, value: drag)"),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The default mode reports the single animation once in every case.
    EXPECT_EQ(testing::runRule<SwiftUIReduceMotionRule>(c.source).size(), 1u);
    EXPECT_EQ(testing::runRulePrecise<SwiftUIReduceMotionRule>(c.source).size(), c.preciseCount);
    expectPreciseFindingsAmongDefault(c.source);
  }
}

// Precise mode: a file that uses one of the project's own Reduce Motion helpers consults the
// setting, wherever the helper is declared; SwiftUI's own names and a view's body are no
// helpers.
TEST(SwiftUIReduceMotionRuleTest, PreciseModeHonoursTheProjectsReduceMotionHelpers) {
  // The .appDefault animation is declared only in the other files each case supplies, so whether
  // it consults the setting can only be known across the project.
  const std::string slide =
      "struct Panel: View {\n  @State var open = false\n"
      "  var body: some View {\n    Sheet().offset(y: open ? 0 : 600)\n"
      "      .animation(.appDefault, value: open)\n  }\n}\n";
  // The extra files of the project and the number of findings expected for slide with them.
  struct Case {
    std::string name;
    std::vector<std::string> otherFiles;
    size_t precise;
  };
  // The setting counts only when the animation itself reads it, directly or through a helper in a
  // third file. A helper named animation, like SwiftUI's modifier, and a view body that reads the
  // setting leave the finding in place.
  const std::vector<Case> cases = {
      {"an animation of another file that reads the setting",
       {"extension Animation {\n  static var appDefault: Animation? {\n"
        "    UIAccessibility.isReduceMotionEnabled ? nil : .spring()\n  }\n}\n"},
       0},
      {"an animation made through a helper of a third file",
       {"extension Animation {\n  static var appDefault: Animation { .spring().unlessReduced() "
        "}\n}\n",
        "extension Animation {\n  func unlessReduced() -> Animation {\n"
        "    UIAccessibility.isReduceMotionEnabled ? .linear(duration: 0) : self\n  }\n}\n"},
       0},
      {"an animation that reads nothing",
       {"extension Animation {\n  static var appDefault: "
        "Animation { .spring() }\n}\n"},
       1},
      {"no helper in the project", {}, 1},
      {"a helper named like SwiftUI's own modifier",
       {"extension View {\n  func animation(_ a: Animation?) -> some View {\n"
        "    transaction { $0.disablesAnimations = UIAccessibility.isReduceMotionEnabled }\n"
        "  }\n}\n"},
       1},
      {"a view whose body reads the setting",
       {"struct Other: View {\n  @Environment(\\.accessibilityReduceMotion) var reduce\n"
        "  var body: some View { Text(accessibilityReduceMotion ? \"a\" : \"b\") }\n}\n"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // runRuleInProject analyses slide together with otherFiles, while the default run below
    // ignores them and reports the slide every time.
    EXPECT_EQ(testing::runRuleInProject<SwiftUIReduceMotionRule>(slide, c.otherFiles).size(),
              c.precise);
    // The default mode reads only the file.
    EXPECT_EQ(testing::runRule<SwiftUIReduceMotionRule>(slide).size(), 1u);
  }
}

}  // namespace
}  // namespace kestrivane::rules
