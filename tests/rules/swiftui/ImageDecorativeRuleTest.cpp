/*
 * Specifies ImageDecorativeRule, which flags SwiftUI Image calls carrying neither an accessibility
 * label nor a decorative mark. A plain image gives a minor finding; an image that is the only
 * content of a text-less button gives a major one. Tests run sources through the default runner,
 * the precise runner or both. They compare either line, column and severity, gathered by
 * summarize, or bare finding counts. The precise runner drops many images the default one reports,
 * keeping those an unnamed control shows alone or that alone tell a state. A metadata test pins
 * every field of both variants.
 */
#include "rules/swiftui/ImageDecorativeRule.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Line, column and severity (major for the in-button variant, minor for the plain one).
using Reported = std::vector<std::tuple<int64_t, int64_t, Severity>>;

// Gives one (line, column, severity) tuple per finding, in report order. The column is the image
// call's first character: for example 10 in "Button { Image(...)", since "Button { " takes nine
// characters. A wrong id fails the test without dropping the tuple.
Reported summarize(const std::vector<Finding>& findings) {
  Reported reported;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.IMAGE_DECORATIVE");
    reported.emplace_back(finding.location().startLine, finding.location().startColumn,
                          finding.severity());
  }
  return reported;
}

// These constants name the severity each variant must carry, so the case tables read by variant
// rather than by level.
constexpr Severity kPlain = Severity::minor;
constexpr Severity kInButton = Severity::major;

TEST(ImageDecorativeRuleTest, ReportsImagesWithoutLabelOrDecorativeMark) {
  struct Case {
    std::string source;
    Reported expected;
  };
  // The nested cases apply the nearest-button rule. In "Button { Button { Image(\"x\") };
  // Text(\"y\") }" the inner button shows no text, so the image at column 19 counts as in-button
  // even though the outer button has text. Reversed, the titled inner button silences it. The
  // qualified calls SwiftUI.Image and Image.init expect nothing at all.
  const std::vector<Case> cases = {
      {"Image(\"x\")", {{1, 1, kPlain}}},
      {"Image(\"x\").accessibilityLabel(\"y\")", {}},
      {"Image(\"x\").accessibilityHidden(true)", {}},
      // Any accessibilityHidden counts as a mark, whatever its argument.
      {"Image(\"x\").accessibilityHidden(false)", {}},
      {"Image(decorative: \"x\")", {}},
      {"VStack { Image(\"x\") }.accessibilityLabel(\"y\")", {}},
      {"VStack { Image(\"x\") }.accessibilityHidden(true)", {}},
      {"TabView { Home().tabItem { Image(systemName: \"house\") } }", {}},
      {"Image(\"x\").resizable().frame(width: 20)", {{1, 1, kPlain}}},
      {"SwiftUI.Image(\"x\")", {}},
      {"Image.init(\"x\")", {}},
      {"VStack {\n  Image(\"a\")\n  Image(\"b\")\n}", {{2, 3, kPlain}, {3, 3, kPlain}}},
      // Inside a button without text the image is the button's only content.
      {"Button { Image(systemName: \"x\") }", {{1, 10, kInButton}}},
      {"Button(action: go, label: { Image(\"x\") })", {{1, 29, kInButton}}},
      {"Button { Image(systemName: \"x\"); Text(\"y\") }", {}},
      {"Button(\"y\") { Image(\"x\") }", {}},
      {"Button(title: \"y\") { Image(\"x\") }", {}},
      {"Button { Label { Text(\"y\") } icon: { Image(\"x\") } }", {}},
      // Judged against the nearest enclosing button only.
      {"Button { Button { Image(\"x\") }; Text(\"y\") }", {{1, 19, kInButton}}},
      {"Button { Text(\"y\"); Button(\"z\") { Image(\"x\") } }", {}},
  };
  // Only the default runner is checked here, so these cases fix the behaviour that precise mode
  // departs from.
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<ImageDecorativeRule>(c.source)), c.expected) << c.source;
  }
}

TEST(ImageDecorativeRuleTest, PreciseModeLeavesIconsToTheElementTheyDecorate) {
  struct Case {
    std::string source;
    Reported defaultReported;
    Reported preciseReported;
  };
  // Most pairs show precise mode emptying what the default reports, while the Menu case keeps the
  // same finding in both modes. Columns point at the Image itself: 37 in the first Label case,
  // because "Label { Text(\"Favorites\") } icon: { " is 36 characters long.
  const std::vector<Case> cases = {
      // A Label's title names it; its icon is decoration.
      {"Label { Text(\"Favorites\") } icon: { Image(systemName: \"star\") }",
       {{1, 37, kPlain}},
       {}},
      {"Label(title: { Text(\"Favorites\") }, icon: { Image(\"star\") })", {{1, 45, kPlain}}, {}},
      {"Label(\"Favorites\", image: \"star\")", {}, {}},
      {"Label { Image(\"a\") } icon: { Image(\"b\") }", {{1, 9, kPlain}, {1, 30, kPlain}}, {}},
      // A button or link showing only images is reported once, as the control.
      {"Button(action: close) { Image(systemName: \"xmark\") }", {{1, 25, kInButton}}, {}},
      {"Button { close() } label: { Image(\"x\") }", {{1, 29, kInButton}}, {}},
      {"NavigationLink(destination: S()) { Image(systemName: \"gear\") }", {{1, 36, kPlain}}, {}},
      {"Link(destination: url) { HStack { Image(\"a\"); Image(\"b\") } }",
       {{1, 35, kPlain}, {1, 47, kPlain}},
       {}},
      // Beside a text in a link, as in a button, the image is the row's icon.
      {"NavigationLink(destination: S()) { HStack { Image(\"gear\"); Text(\"Settings\") } }",
       {{1, 45, kPlain}},
       {}},
      // The older `.accessibility(...)` form labels or hides an image as well.
      {"Image(\"x\").accessibility(label: Text(\"Chart\"))", {{1, 1, kPlain}}, {}},
      {"Image(\"x\").accessibility(hidden: true)", {{1, 1, kPlain}}, {}},
      // Images no control shows as its label: nothing shows they hide anything.
      {"Image(\"x\").accessibility(hint: Text(\"Opens\"))", {{1, 1, kPlain}}, {}},
      {"Image(\"x\")", {{1, 1, kPlain}}, {}},
      {"NavigationLink { Image(\"large\") } label: { Text(\"Photo\") }", {{1, 18, kPlain}}, {}},
      // Still reported: all a menu shows.
      {"Menu { share() } label: { Image(systemName: \"ellipsis\") }",
       {{1, 27, kPlain}},
       {{1, 27, kPlain}}},
      {"Button(\"y\") { Image(\"x\") }", {}, {}},
  };
  // The two modes are asserted separately on the same source, so a failure shows which mode
  // diverged.
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<ImageDecorativeRule>(c.source)), c.defaultReported)
        << c.source;
    EXPECT_EQ(summarize(testing::runRulePrecise<ImageDecorativeRule>(c.source)), c.preciseReported)
        << c.source;
  }
}

// Precise mode, images that text shown with them names: `defaultCount` and `preciseCount`
// are the findings of each mode.
TEST(ImageDecorativeRuleTest, PreciseModeLeavesImagesThatTextBesideThemNames) {
  // Only counts are compared here, because the cases concern how many images each mode keeps, not
  // where they sit.
  struct Case {
    std::string source;
    size_t defaultCount;
    size_t preciseCount;
  };
  // Default counts equal the number of Image calls that carry no mark, for example 2 for two
  // images in one HStack. Precise mode keeps a finding only where the image is all a Menu or
  // button shows, directly or through a helper. The avatar function built once gives 1 in both
  // modes, even though it is used twice.
  const std::vector<Case> cases = {
      // An icon beside its text, an illustration above a heading, a background behind text.
      {"HStack { Image(systemName: \"star\"); Text(\"Favorites\") }", 1, 0},
      {"VStack {\n  Image(\"welcome\").resizable()\n  VStack { Text(\"Welcome\") }\n}", 1, 0},
      {"ZStack { Image(\"bg\"); Text(\"Sale\") }", 1, 0},
      // In a vertical stack only text below counts: a chart under its heading is content.
      {"VStack {\n  Text(\"Weekly steps\")\n  Image(\"chart\").resizable()\n}", 1, 0},
      {"HStack { Text(\"Local Network\"); Image(systemName: \"checkmark\") }", 1, 0},
      {"Text(\"Inbox\").overlay(Image(systemName: \"circle.fill\"))", 1, 0},
      {"Text(\"Inbox\").background { Image(\"paper\") }", 1, 0},
      // Titled controls and views show text too; an empty title does not.
      {"HStack { Image(\"shake\"); Toggle(\"Shake device\", isOn: $on) }", 1, 0},
      {"HStack { Image(\"shake\"); Toggle(\"\", isOn: $on) }", 1, 0},
      {"HStack { Image(\"v\"); InfoRow(title: \"Version\", value: v) }", 1, 0},
      {"Annotation(\"Home\", coordinate: home) { Image(systemName: \"house\") }", 1, 0},
      // Text shown only sometimes does not name the image; text in every branch does.
      {"VStack { Image(\"gear\"); if showLabel { Text(\"Tools\") } }", 1, 0},
      {"VStack { Image(\"x\"); if a { Text(\"A\") } else { Text(\"B\") } }", 1, 0},
      {"VStack { Image(\"x\"); if a { Text(\"A\") } else if b { Text(\"B\") } }", 1, 0},
      {"VStack { Image(\"x\"); switch s { case .a: Text(\"A\"); default: Text(\"B\") } }", 1, 0},
      {"HStack { Text(\"Status\"); if let s = status { Text(s.text); Image(s.icon) } }", 1, 0},
      {"VStack { if a { Image(\"x\") } else { Text(\"y\") } }", 1, 0},
      // Views the file builds elsewhere are looked into: properties, functions, types.
      {"struct S: View {\n  var body: some View { HStack { Image(\"x\"); header } }\n"
       "  var header: some View { Text(\"Hi\") }\n}",
       1, 0},
      {"struct S: View {\n  var body: some View { HStack { Image(\"x\"); Info() } }\n}\n"
       "struct Info: View {\n  var body: some View { VStack { Text(\"Hi\") } }\n}",
       1, 0},
      // An image built in a helper is judged where the file uses it, every use alike.
      {"struct S: View {\n  var body: some View { HStack { avatar; Text(name) } }\n"
       "  var avatar: some View { Circle().overlay(Image(\"me\")) }\n}",
       1, 0},
      {"struct S: View {\n  var body: some View {\n    HStack { avatar(); Text(name) }\n"
       "    Button(action: open) { avatar() }\n  }\n"
       "  func avatar() -> some View { Image(\"me\") }\n}",
       1, 1},
      // No text beside them, but no evidence they hide anything either: images in a row,
      // separate rows, content shown elsewhere.
      {"HStack { Image(\"a\"); Image(\"b\") }", 2, 0},
      {"VStack { Text(\"Rating\"); HStack { Image(\"star\"); Image(\"star\") } }", 2, 0},
      {"List { Image(\"banner\"); Text(\"News\") }", 1, 0},
      {"HStack { Text(\"Tags\"); ForEach(tags) { Image($0) } }", 1, 0},
      {"Text(\"Photo\").sheet(isPresented: $shown) { Image(\"large\") }", 1, 0},
      // Still reported: all a control shows, directly or through a helper of the file.
      {"Menu { share() } label: { HStack { Image(\"a\") } }", 1, 1},
      {"struct S: View {\n  var body: some View { Button(action: open) { avatar } }\n"
       "  var avatar: some View { Image(\"me\") }\n}",
       1, 1},
  };
  for (const Case& c : cases) {
    // Each source is run twice, once per runner, and each count is checked on its own.
    EXPECT_EQ(testing::runRule<ImageDecorativeRule>(c.source).size(), c.defaultCount) << c.source;
    EXPECT_EQ(testing::runRulePrecise<ImageDecorativeRule>(c.source).size(), c.preciseCount)
        << c.source;
  }
}

// Precise mode, images that are not on screen, not SwiftUI's, or whose meaning the code
// creating the view decides.
TEST(ImageDecorativeRuleTest, PreciseModeLeavesImagesThatAreNotTheViewsToLabel) {
  struct Case {
    std::string source;
    size_t defaultCount;
    size_t preciseCount;
  };
  // Of the import cases only the first drops its image in precise mode. SwiftUI imported plainly,
  // with an attribute or as a single type, a UIKit import beside a View conformance, and no import
  // at all each keep the Menu label finding. An image built straight from an uninitialised stored
  // property or a closure parameter is dropped. A name from @State, @Environment, an initialised
  // let or a stored model's member keeps the finding.
  const std::vector<Case> cases = {
      // The preview of a share sheet.
      {"ShareLink(item: url, preview: SharePreview(\"Photo\", image: Image(\"photo\")))", 1, 0},
      // A file that leaves SwiftUI out of its imports has another `Image` type.
      {"import ExpoModulesCore\nlet picture = Image(cached)", 1, 0},
      {"import SwiftUI\nlet menu = Menu { } label: { Image(cached) }", 1, 1},
      {"@preconcurrency import SwiftUI\nlet menu = Menu { } label: { Image(\"logo\") }", 1, 1},
      {"import struct SwiftUI.Image\nlet menu = Menu { } label: { Image(\"logo\") }", 1, 1},
      {"import UIKit\nstruct V: View { var body: some View { Menu { } label: { Image(\"x\") } } }",
       1, 1},
      {"let menu = Menu { } label: { Image(\"logo\") }", 1, 1},
      // The creator of the view hands the image in, or receives it.
      {"struct Icon: View { let name: String; var body: some View { Image(systemName: name) } }", 1,
       0},
      {"struct Icon: View { let photo: UIImage?\n"
       "  var body: some View { if let photo { Image(uiImage: photo) } } }",
       1, 0},
      {"struct Remote<C: View>: View { let content: (Image) -> C; @State var loaded = UIImage()\n"
       "  var body: some View { content(Image(uiImage: loaded).resizable()) } }",
       1, 0},
      // The view's own state, a value of its own or a model's member: the view decides.
      {"struct Icon: View { @State var name = \"x\"\n"
       "  var body: some View { Menu { } label: { Image(name) } } }",
       1, 1},
      {"struct Icon: View { @Environment(\\.icon) var name\n"
       "  var body: some View { Menu { } label: { Image(name) } } }",
       1, 1},
      {"struct Icon: View { let name = \"x\"\n"
       "  var body: some View { Menu { } label: { Image(name) } } }",
       1, 1},
      {"struct Badge: View { let status: Status\n"
       "  var body: some View { Menu { } label: { Image(systemName: status.icon) } } }",
       1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testing::runRule<ImageDecorativeRule>(c.source).size(), c.defaultCount) << c.source;
    EXPECT_EQ(testing::runRulePrecise<ImageDecorativeRule>(c.source).size(), c.preciseCount)
        << c.source;
  }
}

TEST(ImageDecorativeRuleTest, MetadataAndBothFindingVariants) {
  // The rule-level severity is minor, matching the plain variant. The in-button variant raises its
  // own findings to major, as checked below.
  const RuleInfo& info = ImageDecorativeRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.SWIFTUI.IMAGE_DECORATIVE");
  EXPECT_EQ(info.name, "Image Missing Accessibility Configuration");
  EXPECT_EQ(info.description,
            "Image should have an accessibility label or be marked as decorative");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::swiftui);
  EXPECT_EQ(info.version, 1);
  // Exactly one guideline reference is expected, so the size is asserted before indexing it.
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "1.1.1");

  // Both variants must cite exactly this one reference in their fix, so it is built once and
  // compared to each.
  const Reference reference{
      "Apple Developer - Accessibility Hidden",
      "https://developer.apple.com/documentation/swiftui/view/accessibilityhidden(_:)"};

  // The second argument names the file the location reports. The in-button run below passes none
  // and expects Test.swift, which pins the runner's default name as well.
  const auto plain = testing::runRule<ImageDecorativeRule>(
      "VStack {\n  Image(\"logo\")\n    .resizable()\n}\n", "V.swift");
  ASSERT_EQ(plain.size(), 1u);
  const Finding& p = plain[0];
  EXPECT_EQ(p.title(), "Image missing accessibility configuration");
  EXPECT_EQ(p.description(),
            "This Image should either have an accessibility label describing its content, or be "
            "marked as decorative using .accessibilityHidden(true).");
  EXPECT_EQ(p.severity(), Severity::minor);
  EXPECT_DOUBLE_EQ(p.confidence(), 0.8);
  EXPECT_EQ(p.category(), IssueCategory::semantics);
  EXPECT_EQ(p.platform(), Platform::ios);
  EXPECT_EQ(p.framework(), Framework::swiftui);
  EXPECT_EQ(p.location(), (Location{"V.swift", 2, 3, 2, 16}));
  EXPECT_EQ(p.evidence().summary, "Image without accessibility label or decorative marker");
  EXPECT_EQ(p.evidence().snippets, (std::vector<Snippet>{{"Image(\"logo\")", 2, 2}}));
  EXPECT_EQ(p.fix().suggestion,
            "Add .accessibilityLabel(\"Description\") or .accessibilityHidden(true) for "
            "decorative images");
  // The plain variant's patch hides the image, while the in-button variant's patch below adds a
  // placeholder label instead.
  EXPECT_EQ(p.fix().patch, ".accessibilityHidden(true)");
  EXPECT_EQ(p.fix().references, std::vector<Reference>{reference});
  // Only the fingerprint's length, 64 characters, is fixed, not its content.
  EXPECT_EQ(p.fingerprint().size(), 64u);

  const auto inButton =
      testing::runRule<ImageDecorativeRule>("Button {\n  Image(systemName: \"x\")\n}\n");
  ASSERT_EQ(inButton.size(), 1u);
  const Finding& b = inButton[0];
  EXPECT_EQ(b.title(), "Image in Button missing accessibility label");
  EXPECT_EQ(b.description(),
            "This Image is inside a Button and needs an accessibility label to describe the "
            "button's action.");
  EXPECT_EQ(b.severity(), Severity::major);
  // The in-button variant carries 0.95 confidence against 0.8 for the plain one.
  EXPECT_DOUBLE_EQ(b.confidence(), 0.95);
  EXPECT_EQ(b.category(), IssueCategory::semantics);
  // Image(systemName: "x") is 22 characters starting at column 3, so the span ends at column 25 on
  // the same line.
  EXPECT_EQ(b.location(), (Location{"Test.swift", 2, 3, 2, 25}));
  EXPECT_EQ(b.evidence().summary, "Image inside Button without accessibility label");
  EXPECT_EQ(b.evidence().snippets, (std::vector<Snippet>{{"Image(systemName: \"x\")", 2, 2}}));
  EXPECT_EQ(b.fix().suggestion,
            "Add .accessibilityLabel(\"Description\") to describe the button action");
  EXPECT_EQ(b.fix().patch, ".accessibilityLabel(\"TODO: Add description\")");
  EXPECT_EQ(b.fix().references, std::vector<Reference>{reference});
}

// Precise mode: images kept as values (a catalogue, a view model's property, a property typed
// `Image`) are judged where they are shown; a symbol inside a text is part of it; a state
// symbol in a tappable row stays reported.
TEST(ImageDecorativeRuleTest, PreciseModeJudgesImageValuesWhereTheyAreShown) {
  struct Case {
    std::string name;
    std::string source;
    size_t defaultCount;
    size_t preciseCount;
  };
  // Each name describes the situation, and counts are per Image call. The Pager case gives 3 by
  // default and 2 in precise mode: both chevrons feed the image property, which is all the button
  // shows, while badge() is never shown. The catalogue's three images, in nested enums and an
  // extension, are all dropped. Dropped too are loading placeholders and images under an element
  // that ignores its children or combines them under its own label or trait.
  const std::vector<Case> cases = {
      {"a catalogue of images",
       "public enum Images {\n  public enum Chains {\n    public static let btc = Image(.bitcoin)\n"
       "    public static let eth = Image(\"eth\").resizable()\n  }\n}\n"
       "extension Images { struct System { static let plus = Image(systemName: \"plus\") } }\n",
       3, 0},
      {"a view model's image",
       "final class ProgressModel {\n  let image: Image\n"
       "  init(progress: Float) { self.image = Image(uiImage: .progress(progress)) }\n}\n",
       1, 0},
      {"a property or function typed Image, judged where shown: here all a button shows",
       "struct Pager: View {\n  private var image: Image {\n"
       "    next ? Image(systemName: \"chevron.forward\") : Image(systemName: "
       "\"chevron.backward\")\n"
       "  }\n  func badge() -> Image { Image(systemName: \"seal\") }\n"
       "  var body: some View { Button(action: go) { image } }\n}\n",
       3, 2},
      {"a glyph inside a text",
       "struct Stats: View {\n  var body: some View {\n"
       "    (Text(\"12 \") + Text(Image(systemName: \"arrow.forward\")) + Text(\" 3\"))\n  }\n}\n",
       1, 0},
      {"an optional image a property gives back for a control to show",
       "final class ConfirmModel {\n  var buttonIcon: Image? {\n"
       "    guard canSign else { return nil }\n    return Image(systemName: \"faceid\")\n  }\n}\n",
       1, 0},
      {"the stand-in a loading picture shows until it arrives",
       "struct Thumb: View {\n  var body: some View {\n"
       "    AsyncImage(url: url) { $0.resizable() } placeholder: { Image(systemName: \"globe\") }\n"
       "    KFImage(url).placeholder { Image(uiImage: .placeholder) }.resizable()\n"
       "    Remote(url: url, placeholder: Image(\"blank\"))\n"
       "    Image(systemName: \"photo\").redacted(reason: .placeholder)\n  }\n}\n",
       4, 0},
      {"an empty picture, which shows nothing",
       "struct Thumb: View {\n  var body: some View {\n"
       "    phase.image ?? Image(uiImage: .init())\n    phase.image ?? Image(nsImage: NSImage())\n"
       "  }\n}\n",
       2, 0},
      {"an element that ignores its children, or combines them under its own label or traits",
       "struct Card: View {\n  var body: some View {\n"
       "    HStack { Image(\"gauge\"); Gauge() }.accessibilityElement(children: .ignore)\n"
       "    VStack { Image(\"warn\"); Meter() }\n"
       "      .accessibilityElement(children: .combine)\n"
       "      .accessibilityLabel(title)\n"
       "    HStack { Image(\"star\"); Meter() }\n"
       "      .accessibilityElement(children: .combine).accessibilityAddTraits(.isButton)\n"
       "  }\n}\n",
       2, 0},
      {"still reported: combined children without a label of their own",
       "struct Card: View {\n  var body: some View {\n"
       "    HStack { Menu { } label: { Image(\"gauge\") }; Meter() }\n"
       "      .accessibilityElement(children: .combine)\n"
       "  }\n}\n",
       1, 1},
      {"the icon of a menu, not a local value",
       "let logo = Image(\"logo\")\n"
       "struct Card: View {\n  var body: some View {\n"
       "    Menu { Button(\"Sort\") { } } label: { Image(systemName: "
       "\"line.3.horizontal.decrease\") }\n  }\n}\n",
       2, 1},
      {"an illustration alone in the body: nothing shows it hides anything",
       "struct Empty: View {\n  var body: some View { VStack { Image(\"illustration\") } }\n}\n", 1,
       0},
      {"a state symbol in a tappable row without a trait",
       "struct Row: View {\n  var body: some View {\n"
       "    HStack { Text(title); if selected { Image(systemName: \"checkmark\") } }\n"
       "      .onTapGesture { select() }\n  }\n}\n",
       1, 1},
      {"the same row exposing its state, or a symbol that is no state",
       "struct Row: View {\n  var body: some View {\n"
       "    HStack { Text(title); if selected { Image(systemName: \"checkmark\") } }\n"
       "      .onTapGesture { select() }\n"
       "      .accessibilityAddTraits(selected ? .isSelected : [])\n"
       "    HStack { Text(title); Image(systemName: \"chevron.right\") }.onTapGesture { open() }\n"
       "  }\n}\n",
       2, 0},
  };
  for (const Case& c : cases) {
    // Any failure is tagged with the case name instead of the multi-line source.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::runRule<ImageDecorativeRule>(c.source).size(), c.defaultCount);
    EXPECT_EQ(testing::runRulePrecise<ImageDecorativeRule>(c.source).size(), c.preciseCount);
  }
}

// Precise mode reports an image only on evidence that it hides something from VoiceOver: all
// an unnamed control shows, or a state that only a symbol tells.
TEST(ImageDecorativeRuleTest, PreciseModeReportsImagesOnEvidence) {
  struct Case {
    std::string name;
    std::string source;
    size_t preciseCount;
  };
  // Only precise counts are checked here. The state-symbol case expects 3: a checkmark faded by
  // opacity, a checkmark removed by hidden(), and a star beside text inside a button. The
  // following case expects 0: a selection exposed through a trait, a loading symbol, and a fixed
  // checkmark beside its text.
  const std::vector<Case> cases = {
      {"all a menu, share link or picker label shows",
       "Menu { sort() } label: { Image(systemName: \"ellipsis\") }\n"
       "ShareLink(item: url) { Image(systemName: \"square.and.arrow.up\") }\n"
       "Picker(selection: $range) { options } label: { Image(systemName: \"calendar\") }\n",
       3},
      {"named: a text in the label, a label on the control or inside the label",
       "Menu { sort() } label: { Image(systemName: \"ellipsis\"); Text(\"More\") }\n"
       "Menu { sort() } label: { Image(systemName: \"ellipsis\") }.accessibilityLabel(\"More\")\n"
       "Menu { sort() } label: { Image(systemName: \"ellipsis\").accessibilityLabel(\"More\") }\n",
       0},
      {"a menu's items are not its label",
       "Menu { Image(\"photo\") } label: { Text(\"Photos\") }\n", 0},
      {"through a helper that shows no text, even in a button",
       "struct Pager: View {\n  var chevron: some View { Image(systemName: \"chevron.forward\") }\n"
       "  var body: some View { Button(action: next) { chevron } }\n}\n",
       1},
      {"a helper that shows text is a row, not an icon",
       "struct Row: View {\n  var content: some View {\n"
       "    VStack { Text(title); Image(systemName: \"chevron.forward\") }\n  }\n"
       "  var body: some View { Button(action: open) { content } }\n}\n",
       0},
      {"a state symbol shown only when selected, in a tappable row or a button",
       "struct Row: View {\n  var body: some View {\n"
       "    HStack { Image(systemName: \"checkmark\").opacity(selected ? 1 : 0); Text(title) }\n"
       "    HStack { Image(systemName: \"checkmark\").hidden(); Text(title) }\n"
       "    Button(action: pick) { HStack { Text(title); Image(systemName: \"star.fill\") } }\n"
       "  }\n}\n",
       3},
      {"a state the row exposes, or a symbol that is no state",
       "struct Row: View {\n  var body: some View {\n"
       "    HStack { if selected { Image(systemName: \"checkmark\") }; Text(title) }\n"
       "      .accessibilityAddTraits(selected ? .isSelected : [])\n"
       "    HStack { if loading { Image(systemName: \"arrow.clockwise\") }; Text(title) }\n"
       "    HStack { Image(systemName: \"checkmark\"); Text(\"Included\") }\n"
       "  }\n}\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::runRulePrecise<ImageDecorativeRule>(c.source).size(), c.preciseCount);
  }
}

}  // namespace
}  // namespace kestrivane::rules
