/*
 * Tests how applyConfiguration combines a configuration file, a preset and the precise flag into
 * rule settings, the analysis mode and the file filter. configure writes the file into a temporary
 * directory and runs the step. runs treats a rule as running unless its entry disables it.
 * withoutOptInRules drops the hint and opt-in entries, so comparing the two modes checks only the
 * remaining rules.
 */
#include "cli/AnalyzeConfigStep.h"

#include <sstream>

#include <gtest/gtest.h>

#include "rules/AdvisoryRules.h"
#include "support/TestSupport.h"

namespace kestrivane::cli {
namespace {

const std::string kSwiftUIHint = "A11Y.SWIFTUI.ACCESSIBILITY_HINT";
const std::string kUIKitHint = "A11Y.UIKIT.ACCESSIBILITY_HINT";

// A rule with no entry counts as running, so an absent hint means it runs.
bool runs(const RuleSettings& settings, const std::string& id) {
  const auto entry = settings.find(id);
  return entry == settings.end() || entry->second.enabled;
}

// The settings but those of the rules precise mode runs only when asked (the hints and the
// opt-in checks).
RuleSettings withoutOptInRules(RuleSettings settings) {
  // Takes the address of each id list so both can be walked in one loop.
  for (const auto* ids : {&advisoryRuleIds(), &optInCheckIds()}) {
    for (const auto& id : *ids) settings.erase(id);
  }
  return settings;
}

struct Step {
  std::optional<int> status;
  RuleSettings settings;
  AnalysisMode mode;
  FileFilterConfig filter;
};

// The configuration step for a project holding `configuration` (none when empty).
Step configure(const std::string& configuration, std::optional<std::string> preset,
               bool preciseFlag) {
  // The directory lives only for this call; everything the test checks is copied into the Step
  // first.
  testing::TempDir dir;
  AnalyzeOptions options;
  options.preset = std::move(preset);
  options.precise = preciseFlag;
  // An empty string writes no file and leaves options.config unset.
  if (!configuration.empty()) options.config = dir.write("kestrivane.json", configuration);
  Step step;
  std::ostringstream out;
  // An empty status means the step lets the analysis continue; a value is the exit status to stop
  // with, such as 64 below.
  step.status =
      applyConfiguration(options, dir.path().string(), step.filter, step.settings, step.mode, out);
  return step;
}

TEST(AnalyzeConfigStepTest, PreciseModeRunsHintsOnlyWhenTheFileEnablesThem) {
  struct Case {
    const char* name;
    std::string configuration;
    std::optional<std::string> preset;
    bool preciseFlag;
    bool swiftUIHintRuns;
    bool uiKitHintRuns;
  };
  // In default mode both hints run whatever the preset. Precise mode turns both off even when a
  // preset enables them, and only an explicit rules entry with "enabled": true brings one back.
  // "precise": true in the file acts like the flag, even with the "minimal" preset.
  const std::vector<Case> cases{
      {"default mode, no configuration", "", std::nullopt, false, true, true},
      {"default mode, preset", "", "strict", false, true, true},
      {"default mode, file preset", R"({"extends": "wcag-aaa"})", std::nullopt, false, true, true},
      {"precise, no configuration", "", std::nullopt, true, false, false},
      {"precise, a preset that enables hints", "", "wcag-aaa", true, false, false},
      {"precise, file preset that enables hints", R"({"extends": "strict"})", std::nullopt, true,
       false, false},
      {"precise, file entry enables one hint",
       R"({"rules": {"A11Y.SWIFTUI.ACCESSIBILITY_HINT": {"enabled": true, "severity": "minor"}}})",
       std::nullopt, true, true, false},
      {"precise, file entry disables a hint",
       R"({"rules": {"A11Y.UIKIT.ACCESSIBILITY_HINT": {"enabled": false}}})", std::nullopt, true,
       false, false},
      {"precise from the file, its entry enables the other hint",
       R"({"precise": true, "rules": {"A11Y.UIKIT.ACCESSIBILITY_HINT": {"enabled": true}}})",
       "minimal", false, false, true},
  };
  for (const auto& c : cases) {
    const Step step = configure(c.configuration, c.preset, c.preciseFlag);
    ASSERT_FALSE(step.status) << c.name;
    EXPECT_EQ(runs(step.settings, kSwiftUIHint), c.swiftUIHintRuns) << c.name;
    EXPECT_EQ(runs(step.settings, kUIKitHint), c.uiKitHintRuns) << c.name;
    // Every other rule keeps the settings the default mode gives it.
    const Step plain = configure(c.configuration, c.preset, false);
    EXPECT_EQ(withoutOptInRules(step.settings), withoutOptInRules(plain.settings)) << c.name;
  }

  // An entry without "enabled" is no opt-in: the file cannot be used in either mode.
  const std::string incomplete = R"({"rules": {"A11Y.SWIFTUI.ACCESSIBILITY_HINT": {}}})";
  // Status 64 in both modes shows the incomplete entry is rejected before the mode matters.
  EXPECT_EQ(configure(incomplete, std::nullopt, false).status, 64);
  EXPECT_EQ(configure(incomplete, std::nullopt, true).status, 64);
  // The file's severity for an enabled hint stays.
  const Step graded = configure(cases[6].configuration, std::nullopt, true);
  EXPECT_EQ(graded.settings.at(kSwiftUIHint).severity, Severity::minor);
}

// Precise mode also sets walkLocalPackages in the filter, whether it comes from the flag or from
// the file's "precise" key.
TEST(AnalyzeConfigStepTest, PreciseModeReachesTheModeAndTheWalk) {
  const Step plain = configure("", std::nullopt, false);
  EXPECT_FALSE(plain.mode.precise);
  EXPECT_FALSE(plain.filter.walkLocalPackages);
  const Step flagged = configure("", std::nullopt, true);
  EXPECT_TRUE(flagged.mode.precise);
  EXPECT_TRUE(flagged.filter.walkLocalPackages);
  const Step keyed = configure(R"({"precise": true})", std::nullopt, false);
  EXPECT_TRUE(keyed.mode.precise);
  EXPECT_TRUE(keyed.filter.walkLocalPackages);
}

}  // namespace
}  // namespace kestrivane::cli
