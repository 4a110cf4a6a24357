/*
 * Specifies MissingLabelRule, which flags a Button, and in precise mode also a NavigationLink or
 * Link, whose content is an image with no text. It stays silent when an accessibility label sits
 * on the control or an enclosing view. positionsOf reduces findings to start line and column for
 * the case tables. Other tests pin the finding's fields, the 200-character snippet cut, and
 * precise findings matching default ones. A last test covers labels that makers in other files
 * attach, through the project runner. The default runner treats a trailing closure followed by
 * label: as the action and skips it; the precise runner reads that label: closure, even on a line
 * of its own.
 */
#include "rules/swiftui/MissingLabelRule.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/ProjectSupport.h"
#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

using Positions = std::vector<std::pair<int64_t, int64_t>>;

// Positions are the control's start line and column, in report order. Nested buttons therefore
// list the outer one first.
Positions positionsOf(const std::vector<Finding>& findings) {
  Positions positions;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.MISSING_LABEL");
    positions.emplace_back(finding.location().startLine, finding.location().startColumn);
  }
  return positions;
}

TEST(MissingLabelRuleTest, ReportsButtonsShowingOnlyAnImage) {
  struct Case {
    std::string source;
    Positions expected;
  };
  // Positions point at the control call, not the image. In the function case it is {2, 11},
  // because "  let b = " takes ten characters. Content given only as an identifier, such as icon,
  // yields no finding, and neither does a Toggle.
  const std::vector<Case> cases = {
      {"Button(action: save) { Image(systemName: \"x\") }", {{1, 1}}},
      {"Button(action: save) { Image(systemName: \"x\") }.accessibilityLabel(\"y\")", {}},
      {"Button { Image(systemName: \"x\"); Text(\"y\") }", {}},
      {"Button { Label(\"y\", systemImage: \"x\") }", {}},
      // A title string decides, whatever the closure holds.
      {"Button(\"y\") { Image(\"x\") }", {}},
      {"Button(action: {}, label: { Image(\"x\") })", {{1, 1}}},
      {"Button(action: {}, label: { HStack { Image(\"x\"); Text(\"y\") } })", {}},
      {"Button(action: {}, label: Image(\"x\"))", {{1, 1}}},
      {"Button(action: {}, label: Label(\"y\", image: \"x\"))", {}},
      {"Button(action: {}, label: { icon })", {}},
      // Labels on an enclosing view count; a label on the image inside does not.
      {"VStack {\n  Button { Image(\"x\") }\n}.accessibilityLabel(\"y\")", {}},
      {"Button { Image(\"x\").accessibilityLabel(\"y\") }", {{1, 1}}},
      {"Button { Image(\"x\").resizable() }", {{1, 1}}},
      {"Button { icon }", {}},
      // The trailing closure is the action; `label:` written after it is not examined.
      {"Button { act() } label: { Image(\"x\") }", {}},
      {"SwiftUI.Button { Image(\"x\") }", {{1, 1}}},
      {"Button { SwiftUI.Image(\"x\") }", {}},
      {"Toggle(isOn: $on) { Image(\"x\") }", {}},
      // Nested buttons are judged independently, outer first.
      {"Button {\n  Button { Image(\"x\") }\n}", {{1, 1}, {2, 3}}},
      {"struct V: View {\n  var body: some View {\n    Button { Image(\"x\") }\n  }\n}", {{3, 5}}},
      {"func f() {\n  let b = Button(action: {}) { Image(systemName: \"x\") }\n}", {{2, 11}}},
  };
  for (const Case& c : cases) {
    // Only the default runner is checked here, so these expectations are the baseline the precise
    // tests compare against.
    EXPECT_EQ(positionsOf(testing::runRule<MissingLabelRule>(c.source)), c.expected) << c.source;
  }
}

TEST(MissingLabelRuleTest, PreciseModeReadsTheLabelWhereTheControlKeepsIt) {
  struct Case {
    std::string source;
    Positions defaultPositions;
    Positions precisePositions;
  };
  // The two modes differ in both directions. Precise mode adds the label-closure cases and the
  // links, which the default skips. It drops cases where the Image sits in the action, carries an
  // accessibility label inside the label, or shares a row with a title argument. An image hidden
  // inside the label stays reported in both modes, as do own views handed only an image.
  const std::vector<Case> cases = {
      // A `label:` closure after the action holds what the button shows.
      {"Button { act() } label: { Image(systemName: \"xmark\") }", {}, {{1, 1}}},
      {"Button(role: .destructive) { remove() } label: { Image(\"trash\") }", {}, {{1, 1}}},
      {"SwiftUI.Button { act() } label: { Image(\"x\").resizable() }", {}, {{1, 1}}},
      {"Button { act() } label: { Label(\"Close\", systemImage: \"xmark\") }", {}, {}},
      {"Button { act() } label: { HStack { Image(\"x\"); Text(\"y\") } }", {}, {}},
      // The action is not what the button shows.
      {"Button { show(Image(\"x\")) } label: { Text(\"Show\") }", {{1, 1}}, {}},
      {"Button(title) { preview = Image(\"x\") }", {{1, 1}}, {}},
      // An accessibility label inside the label names the button.
      {"Button(action: close) { Image(systemName: \"xmark\").accessibilityLabel(\"Close\") }",
       {{1, 1}},
       {}},
      {"Button(action: close) { HStack { Image(\"x\") }.accessibilityLabel(\"Close\") }",
       {{1, 1}},
       {}},
      {"Button { act() } label: { Image(\"x\").accessibilityLabel(\"Close\") }", {}, {}},
      // The older `.accessibility(label:)` form names it as well.
      {"Button(action: close) { Image(\"x\") }.accessibility(label: Text(\"Close\"))",
       {{1, 1}},
       {}},
      {"Button(action: close, label: { Image(\"x\").accessibilityHidden(true) })",
       {{1, 1}},
       {{1, 1}}},
      // Unchanged: an image-only button, labelled on or around it or not.
      {"Button(action: close) { Image(systemName: \"xmark\") }", {{1, 1}}, {{1, 1}}},
      {"Button(action: {}, label: Image(\"x\"))", {{1, 1}}, {{1, 1}}},
      {"Button(action: close) { Image(\"x\") }.accessibilityLabel(\"Close\")", {}, {}},
      {"Button(\"Close\") { Image(\"x\") }", {}, {}},
      {"Button(action: close) { icon }", {}, {}},
      // Links that show only an image lack a label just as such a button does.
      {"NavigationLink(destination: Settings()) { Image(systemName: \"gear\") }", {}, {{1, 1}}},
      {"NavigationLink {\n  Settings()\n} label: {\n  Image(systemName: \"gear\")\n}",
       {},
       {{1, 1}}},
      {"NavigationLink(value: item) { Image(item.icon) }", {}, {{1, 1}}},
      {"Link(destination: url) { Image(\"logo\") }", {}, {{1, 1}}},
      {"Link(destination: url, label: { Image(\"logo\") })", {}, {{1, 1}}},
      {"VStack {\n  Link(destination: url) { Image(\"logo\") }\n}", {}, {{2, 3}}},
      {"Link(destination: url) { Image(\"logo\") }.accessibilityLabel(\"Website\")", {}, {}},
      {"Link(destination: url) { Image(\"logo\").accessibilityLabel(\"Website\") }", {}, {}},
      // Links with a title or a text in their label, and images in a destination, stay silent.
      {"NavigationLink(\"Settings\", destination: Settings())", {}, {}},
      {"NavigationLink(item.title) { Image(\"large\") }", {}, {}},
      {"NavigationLink(destination: S()) { HStack { Image(\"gear\"); Text(\"Settings\") } }",
       {},
       {}},
      {"NavigationLink { Image(\"large\") } label: { Text(\"Photo\") }", {}, {}},
      {"Toggle(isOn: $on) { Image(\"x\") }", {}, {}},
      // An app's own row handed a title shows it beside the image.
      {"Button { open() } label: { PaymentsRow(image: Image(uiImage: .card), title: name) }",
       {},
       {}},
      {"Button(action: open) { Row(icon: Image(\"x\"), subtitle: Localization.more) }",
       {{1, 1}},
       {}},
      // Still reported: an own view handed only the image, or a name that is no text.
      {"Button(action: add) { CircleIcon(image: Image(systemName: \"plus\")) }",
       {{1, 1}},
       {{1, 1}}},
      {"Button(action: add) { Badge(name: \"plus\", icon: Image(\"plus\")) }", {{1, 1}}, {{1, 1}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(positionsOf(testing::runRule<MissingLabelRule>(c.source)), c.defaultPositions)
        << c.source;
    // The precise result is compared on its own, so a difference between modes shows up as exactly
    // one failing expectation.
    EXPECT_EQ(positionsOf(testing::runRulePrecise<MissingLabelRule>(c.source)), c.precisePositions)
        << c.source;
  }
}

TEST(MissingLabelRuleTest, PreciseModeReadsALabelClosureOnALineOfItsOwn) {
  struct Case {
    std::string source;
    Positions precisePositions;
  };
  const std::vector<Case> cases = {
      {"Button {\n  close()\n}\nlabel: {\n  Image(systemName: \"xmark\")\n}", {{1, 1}}},
      {"VStack {\n  Button {\n    close()\n  }\n  label: {\n    Image(\"x\")\n  }\n"
       "  .buttonStyle(.plain)\n}",
       {{2, 3}}},
      {"NavigationLink {\n  Settings()\n}\nlabel: {\n  Image(systemName: \"gear\")\n}", {{1, 1}}},
      // Text in the label, or an accessibility label chained after it, names the control.
      {"Button {\n  go()\n}\nlabel: {\n  HStack { Image(\"x\"); Text(\"Go\") }\n}", {}},
      {"Button {\n  close()\n}\nlabel: {\n  Image(\"x\")\n}\n.accessibilityLabel(\"Close\")", {}},
      {"Button {\n  close()\n}\nlabel: {\n  Image(\"x\").accessibilityLabel(\"Close\")\n}", {}},
  };
  for (const Case& c : cases) {
    // The default runner must report none of these, since it never reads a label: closure written
    // after the action.
    EXPECT_EQ(positionsOf(testing::runRule<MissingLabelRule>(c.source)), Positions{}) << c.source;
    EXPECT_EQ(positionsOf(testing::runRulePrecise<MissingLabelRule>(c.source)), c.precisePositions)
        << c.source;
  }

  // The finding spans the control as written, its label included.
  const auto findings = testing::runRulePrecise<MissingLabelRule>(
      "Button {\n  close()\n}\nlabel: {\n  Image(\"x\")\n}\n.padding()\n");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].location(), (Location{"Test.swift", 1, 1, 6, 2}));
  EXPECT_EQ(findings[0].evidence().snippets.at(0).code,
            "Button {\n  close()\n}\nlabel: {\n  Image(\"x\")\n}");
}

TEST(MissingLabelRuleTest, PreciseFindingsMatchTheDefaultOnesAndNameTheControl) {
  const std::string button = "Button(action: close) {\n  Image(systemName: \"xmark\")\n}\n";
  const auto plain = testing::runRule<MissingLabelRule>(button);
  const auto precise = testing::runRulePrecise<MissingLabelRule>(button);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(precise.size(), 1u);
  // For a plain Button both modes must yield the same finding, fingerprint included. Precise mode
  // changes which controls are reported, not how a shared one is identified.
  EXPECT_EQ(precise[0].fingerprint(), plain[0].fingerprint());
  EXPECT_EQ(precise[0].description(), plain[0].description());
  EXPECT_EQ(precise[0].location(), plain[0].location());

  const auto link = testing::runRulePrecise<MissingLabelRule>(
      "NavigationLink(destination: Settings()) {\n  Image(systemName: \"gear\")\n}\n");
  ASSERT_EQ(link.size(), 1u);
  EXPECT_EQ(link[0].id(), "A11Y.SWIFTUI.MISSING_LABEL");
  // A link finding keeps the button's title, severity and patch; only its description names the
  // control type and says "link".
  EXPECT_EQ(link[0].title(), "Button missing accessibility label");
  EXPECT_EQ(link[0].description(),
            "This NavigationLink contains non-text content (like an Image) but does not have an "
            "accessibility label. VoiceOver users will not know what this link does.");
  EXPECT_EQ(link[0].severity(), Severity::major);
  EXPECT_EQ(link[0].location(), (Location{"Test.swift", 1, 1, 3, 2}));
  EXPECT_EQ(link[0].fix().patch, ".accessibilityLabel(\"TODO: Add description\")");
}

TEST(MissingLabelRuleTest, MetadataAndFindingFields) {
  const RuleInfo& info = MissingLabelRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.SWIFTUI.MISSING_LABEL");
  EXPECT_EQ(info.name, "Missing Accessibility Label on Button");
  EXPECT_EQ(info.description,
            "Button with non-text content requires an accessibility label for VoiceOver users");
  EXPECT_EQ(info.severity, Severity::major);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::swiftui);
  EXPECT_EQ(info.version, 1);
  // Order matters: 4.1.2 must come first and 1.1.1 second.
  ASSERT_EQ(info.wcagReferences.size(), 2u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "4.1.2");
  EXPECT_EQ(info.wcagReferences[1]->criterion, "1.1.1");

  const std::string source =
      "var body: some View {\n"
      "  // close\n"
      "  Button(action: close) {\n"
      "    Image(systemName: \"xmark\")\n"
      "  }\n"
      "}\n";
  const auto findings = testing::runRule<MissingLabelRule>(source, "App/View.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "Button missing accessibility label");
  EXPECT_EQ(f.description(),
            "This Button contains non-text content (like an Image) but does not have an "
            "accessibility label. VoiceOver users will not know what this button does.");
  EXPECT_EQ(f.severity(), Severity::major);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.9);
  EXPECT_EQ(f.category(), IssueCategory::semantics);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::swiftui);
  EXPECT_EQ(f.location(), (Location{"App/View.swift", 3, 3, 5, 4}));
  EXPECT_EQ(f.evidence().summary, "Button with non-text content lacks accessibility label");
  ASSERT_EQ(f.evidence().snippets.size(), 1u);
  EXPECT_EQ(f.evidence().snippets[0].startLine, 3);
  EXPECT_EQ(f.evidence().snippets[0].endLine, 5);
  // The comment before the call is part of its leading trivia and stays in the snippet.
  EXPECT_EQ(f.evidence().snippets[0].code,
            "// close\n  Button(action: close) {\n    Image(systemName: \"xmark\")\n  }");
  EXPECT_EQ(f.fix().suggestion,
            "Add .accessibilityLabel(\"Description of button action\") modifier");
  EXPECT_EQ(f.fix().patch, ".accessibilityLabel(\"TODO: Add description\")");
  ASSERT_EQ(f.fix().references.size(), 1u);
  EXPECT_EQ(f.fix().references[0],
            (Reference{"Apple Developer - Accessibility Labels",
                       "https://developer.apple.com/documentation/swiftui/view/"
                       "accessibilitylabel(_:)-1d7jv"}));
  EXPECT_EQ(f.fingerprint().size(), 64u);
}

TEST(MissingLabelRuleTest, SnippetIsCutAfterTwoHundredCharacters) {
  // A comment inside the closure pads the call to the wanted length.
  auto buttonOfLength = [](size_t length) {
    return "Button { Image(\"x\") /*" + std::string(length - 26, 'a') + "*/ }";
  };
  const auto exact = testing::runRule<MissingLabelRule>(buttonOfLength(200));
  ASSERT_EQ(exact.size(), 1u);
  // At exactly 200 characters the snippet is kept whole.
  EXPECT_EQ(exact[0].evidence().snippets[0].code, buttonOfLength(200));

  const auto longer = testing::runRule<MissingLabelRule>(buttonOfLength(201));
  ASSERT_EQ(longer.size(), 1u);
  const std::string& code = longer[0].evidence().snippets[0].code;
  // At 201 characters the first 200 are kept and three dots appended, giving 203.
  EXPECT_EQ(code.size(), 203u);
  EXPECT_EQ(code, buttonOfLength(201).substr(0, 200) + "...");
}

// Precise mode: an icon-only button that is the view of a type every maker labels is named
// from outside; one place making it unlabelled keeps it reported.
TEST(MissingLabelRuleTest, PreciseModeHonoursLabelsEveryMakerGives) {
  // The type's body is an icon-only button, so whether it counts as named depends on how the other
  // files construct it.
  const std::string pencil =
      "struct PencilEditButton: View {\n  let action: () -> Void\n"
      "  var body: some View { Button(action: action) { Image(systemName: \"pencil\") } }\n}\n";
  struct Case {
    std::string name;
    std::vector<std::string> otherFiles;
    size_t precise;
  };
  // A single unlabelled construction is enough to keep the finding, and with no construction at
  // all nothing names it from outside.
  const std::vector<Case> cases = {
      {"every maker labels it",
       {"var a: some View { PencilEditButton(action: f).accessibilityLabel(\"Edit note\") }\n",
        "var b: some View { PencilEditButton(action: g).accessibilityLabel(\"Edit address\") }\n"},
       0},
      {"one maker does not",
       {"var a: some View { PencilEditButton(action: f).accessibilityLabel(\"Edit note\") }\n",
        "var b: some View { PencilEditButton(action: g) }\n"},
       1},
      {"nothing makes it", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The project runner analyses pencil together with the other files, and only the number of
    // findings is compared.
    EXPECT_EQ(testing::runRuleInProject<MissingLabelRule>(pencil, c.otherFiles).size(), c.precise);
  }
}

}  // namespace
}  // namespace kestrivane::rules
