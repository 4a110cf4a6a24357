#include "rules/swiftui/SwiftUITouchTargetSizeRule.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <tuple>
#include <vector>

#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Line, column and evidence summary of every finding.
using Reported = std::vector<std::tuple<int64_t, int64_t, std::string>>;

Reported summarize(const std::vector<Finding>& findings) {
  Reported reported;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.id(), "A11Y.SWIFTUI.TOUCH_TARGET_SIZE");
    reported.emplace_back(finding.location().startLine, finding.location().startColumn,
                          finding.evidence().summary);
  }
  return reported;
}

TEST(SwiftUITouchTargetSizeRuleTest, ReportsSmallLiteralFramesInsideControls) {
  struct Case {
    std::string source;
    Reported expected;
  };
  const std::vector<Case> cases = {
      {"Button { Image(systemName: \"x\").frame(width: 20, height: 20) }",
       {{1, 10, "Touch target 20x20 < 44pt minimum"}}},
      // The comparison is strict.
      {"Button { Image(\"x\").frame(width: 44, height: 44) }", {}},
      {"Button { Image(\"x\").frame(width: 43.9, height: 60) }",
       {{1, 10, "Touch target 43x60 < 44pt minimum"}}},
      {"Toggle(isOn: $on) { Text(\"x\").frame(width: 30) }",
       {{1, 21, "Touch target width 30 < 44pt minimum"}}},
      {"Link(destination: url) { Text(\"x\").frame(minHeight: 30) }",
       {{1, 26, "Touch target height 30 < 44pt minimum"}}},
      {"Button { Image(\"x\").frame(width: size, height: 20) }",
       {{1, 10, "Touch target height 20 < 44pt minimum"}}},
      {"NavigationLink(destination: D()) { Image(\"x\").frame(minWidth: 10, maxWidth: 100) }",
       {{1, 36, "Touch target width 10 < 44pt minimum"}}},
      {"Slider(value: $v) { Text(\"x\").frame(width: 50, height: 12) }",
       {{1, 21, "Touch target 50x12 < 44pt minimum"}}},
      // The control may enclose the frame at any depth.
      {"Stepper(\"x\") {\n  VStack {\n    HStack { Image(\"x\").frame(width: 8, height: 8) }\n  "
       "}\n}",
       {{3, 14, "Touch target 8x8 < 44pt minimum"}}},
      // Not inside one of the six controls.
      {"Image(\"x\").frame(width: 20, height: 20)", {}},
      {"MyButton { Image(\"x\").frame(width: 20, height: 20) }", {}},
      {"SwiftUI.Button { Image(\"x\").frame(width: 20, height: 20) }", {}},
      // The control is the base of the chain, a descendant of the frame call.
      {"Button(\"x\") {}.frame(width: 20, height: 20)", {}},
      {"Button { Image(\"x\").frame(maxWidth: 20, idealHeight: 10) }", {}},
      {"Button { Image(\"x\").frame(20, 20) }", {}},
      // `1_000.5` does not read as a number and counts as 0; `1_0` gives no width.
      {"Button { Image(\"x\").frame(width: 1_000.5) }",
       {{1, 10, "Touch target width 0 < 44pt minimum"}}},
      {"Button { Image(\"x\").frame(width: 1_0) }", {}},
      {"Button { Image(\"x\").frame(width: -10) }", {}},
      {"Button { Image(\"x\").frame(width: 0x10) }", {}},
      {"Button { Image(\"x\").frame(width: 1e400) }", {}},
      {"Button { Image(\"x\").frame(width: .infinity, height: 60) }", {}},
      // A later width or height argument overwrites an earlier one, also with nothing.
      {"Button { Image(\"x\").frame(width: 20, minWidth: w, height: 60) }", {}},
      {"Button { Image(\"x\").frame(width: 60, minWidth: 20) }",
       {{1, 10, "Touch target width 20 < 44pt minimum"}}},
      {"Button {\n  Image(\"a\").frame(width: 20, height: 20)\n  Image(\"b\").frame(width: 30, "
       "height: 30)\n}",
       {{2, 3, "Touch target 20x20 < 44pt minimum"}, {3, 3, "Touch target 30x30 < 44pt minimum"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<SwiftUITouchTargetSizeRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(SwiftUITouchTargetSizeRuleTest, PreciseModeMeasuresTheLabelThatIsTapped) {
  struct Case {
    std::string source;
    size_t defaultCount;
    size_t preciseCount;
  };
  const std::vector<Case> cases = {
      // A decoration beside a text: the whole row is the target.
      {"Button(action: open) {\n  HStack {\n    Image(systemName: \"gear\").frame(width: 20, "
       "height: 20)\n    Text(\"Settings\")\n  }\n}",
       1, 0},
      {"NavigationLink { S() } label: { Image(\"a\").frame(width: 24); Label(\"Wi-Fi\", "
       "systemImage: \"wifi\") }",
       1, 0},
      {"Toggle(isOn: $on) { HStack { Circle().frame(width: 8, height: 8).padding(4); "
       "Text(\"Sync\") } }",
       1, 0},
      // Frames outside the label size no target: a destination, a slider's value labels.
      {"NavigationLink { Image(\"a\").frame(width: 20, height: 20) } label: { Text(\"Open\") }", 1,
       0},
      {"Slider(value: $v) { Text(\"Volume\") } minimumValueLabel: { Image(\"low\").frame(width: "
       "16) } maximumValueLabel: { Image(\"high\") }",
       1, 0},
      // Still reported: the framed view is all the label shows, or holds the text itself.
      {"Button { Image(systemName: \"x\").frame(width: 20, height: 20) }", 1, 1},
      {"Button(action: go) { Text(\"Go\").frame(width: 30, height: 30) }", 1, 1},
      {"Button(action: go) { HStack { Image(\"x\"); Text(\"y\") }.frame(height: 30) }", 1, 1},
      {"Button(action: go) { Circle().frame(width: 20, height: 20).overlay(Text(\"3\")) }", 1, 1},
      {"Button(action: go, label: { Image(\"x\").frame(width: 20, height: 20) })", 1, 1},
      // Judged against the nearest control whose label holds the frame.
      {"Button(action: a) {\n  HStack {\n    Button(action: b) { Image(\"x\").frame(width: 20, "
       "height: 20) }\n    Text(\"y\")\n  }\n}",
       1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testing::runRule<SwiftUITouchTargetSizeRule>(c.source).size(), c.defaultCount)
        << c.source;
    EXPECT_EQ(testing::runRulePrecise<SwiftUITouchTargetSizeRule>(c.source).size(), c.preciseCount)
        << c.source;
  }
}

TEST(SwiftUITouchTargetSizeRuleTest, MetadataAndFindingText) {
  const RuleInfo& info = SwiftUITouchTargetSizeRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.SWIFTUI.TOUCH_TARGET_SIZE");
  EXPECT_EQ(info.name, "Touch Target Too Small");
  EXPECT_EQ(info.description, "Touch targets should be at least 44x44 points for accessibility");
  EXPECT_EQ(info.severity, Severity::minor);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::swiftui);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 2u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "2.5.5");
  EXPECT_EQ(info.wcagReferences[1]->criterion, "2.5.8");

  const auto findings = testing::runRule<SwiftUITouchTargetSizeRule>(
      "Button {\n  Image(systemName: \"x\").frame(width: 20, height: 20)\n}\n", "T.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "Touch target too small");
  EXPECT_EQ(f.description(),
            "Touch target size (20x20) is below the recommended minimum of 44x44 points. This "
            "may be difficult for users with motor impairments to tap.");
  EXPECT_EQ(f.severity(), Severity::minor);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.8);
  EXPECT_EQ(f.category(), IssueCategory::semantics);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::swiftui);
  EXPECT_EQ(f.location(), (Location{"T.swift", 2, 3, 2, 54}));
  EXPECT_EQ(f.evidence().summary, "Touch target 20x20 < 44pt minimum");
  EXPECT_EQ(
      f.evidence().snippets,
      (std::vector<Snippet>{{"Image(systemName: \"x\").frame(width: 20, height: 20)", 2, 2}}));
  EXPECT_EQ(f.fix().suggestion, "Increase touch target size to at least 44x44 points");
  EXPECT_EQ(f.fix().patch, ".frame(minWidth: 44, minHeight: 44)");
  EXPECT_EQ(f.fix().references,
            (std::vector<Reference>{{"Apple HIG - Touch Targets",
                                     "https://developer.apple.com/design/human-interface-"
                                     "guidelines/accessibility#Touch-targets"}}));
  EXPECT_EQ(f.fingerprint().size(), 64u);
}

TEST(SwiftUITouchTargetSizeRuleTest, SnippetIsCutAt150Characters) {
  const std::string name(200, 'n');
  const auto findings = testing::runRule<SwiftUITouchTargetSizeRule>(
      "Button { Image(\"" + name + "\").frame(width: 20, height: 20) }");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].evidence().snippets.at(0).code, ("Image(\"" + name).substr(0, 150) + "...");
}

TEST(SwiftUITouchTargetSizeRuleTest, OptionsSetTheMinimum) {
  using Options = SwiftUITouchTargetSizeRule::Options;
  EXPECT_EQ(SwiftUITouchTargetSizeRule::defaultOptions().minSize, 44);
  EXPECT_EQ(SwiftUITouchTargetSizeRule().options(), SwiftUITouchTargetSizeRule::defaultOptions());
  EXPECT_EQ(Options::fromJson(nlohmann::json{{"minSize", 48}}).minSize, 48);
  EXPECT_EQ(Options::fromJson(nlohmann::json::object()).minSize, 44);
  EXPECT_EQ(Options::fromJson(nlohmann::json{{"minSize", "big"}}).minSize, 44);
  EXPECT_EQ((Options{.minSize = 48}).toJson(), (nlohmann::json{{"minSize", 48}}));

  RuleType type = RuleType::of<SwiftUITouchTargetSizeRule>();
  ASSERT_NE(type.defaultOptionsJson, nullptr);
  EXPECT_EQ(type.defaultOptionsJson(), (nlohmann::json{{"minSize", 44}}));
  type.create = [] {
    return std::unique_ptr<Rule>(new SwiftUITouchTargetSizeRule(Options{.minSize = 48}));
  };
  const std::string source = "Stepper(\"x\") { Image(\"x\").frame(width: 46, height: 46) }";
  EXPECT_TRUE(testing::runRule<SwiftUITouchTargetSizeRule>(source).empty());
  const auto findings = testing::runRule(type, source);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].description(),
            "Touch target size (46x46) is below the recommended minimum of 48x48 points. This "
            "may be difficult for users with motor impairments to tap.");
  EXPECT_EQ(findings[0].evidence().summary, "Touch target 46x46 < 48pt minimum");
  EXPECT_EQ(findings[0].fix().patch, ".frame(minWidth: 48, minHeight: 48)");
}

}  // namespace
}  // namespace kestrivane::rules
