// End-to-end runs of the real binary for the checks that run in precise mode only: absent from
// a default run and its reports, present in a precise one, and configured, suppressed and
// listed like every other rule.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shared/FindingsIO.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

using testing::CommandResult;
using testing::runKestrivane;
using testing::TempDir;

// Line 6: a button hidden from VoiceOver. Line 7: a toggle with an empty label and line 9: a
// tappable text nothing announces (both opt-in checks). Line 8: the toggle of line 7 again, its
// finding suppressed.
constexpr const char* kScreen = R"(import SwiftUI

struct SettingsView: View {
    var body: some View {
        VStack {
            Button("Sign out") { signOut() }.accessibilityHidden(true)
            Toggle("", isOn: $syncOn)
            Toggle("", isOn: $backupOn) // kestrivane:disable-line A11Y.SWIFTUI.CONTROL_MISSING_LABEL
            Text("Help").onTapGesture { showHelp() }
        }
        .navigationTitle("Settings")
    }
}
)";

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::set<std::string> reportedPlaces(const TempDir& dir) {
  std::set<std::string> places;
  for (const auto& finding :
       FindingsIO::decode(testing::readFile(dir.path() / "kestrivane-reports/findings.json"))) {
    places.insert(finding.id() + ":" + std::to_string(finding.location().startLine));
  }
  return places;
}

CommandResult analyze(const TempDir& dir, std::vector<std::string> extra) {
  std::vector<std::string> arguments{"analyze", "--path", "App", "--no-cache"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return runKestrivane(arguments, dir.path());
}

TEST(PreciseChecksEndToEndTest, RunInPreciseModeOnly) {
  TempDir dir;
  dir.write("App/SettingsView.swift", kScreen);
  const auto plain = analyze(dir, {"--format", "json,sarif"});
  EXPECT_EQ(plain.status, 0) << plain.out << plain.err;
  EXPECT_EQ(reportedPlaces(dir), std::set<std::string>{});
  EXPECT_FALSE(contains(testing::readFile(dir.path() / "kestrivane-reports/findings.sarif"),
                        "HIDDEN_CONTROL"));

  const auto precise = analyze(dir, {"--precise", "--format", "json,sarif"});
  EXPECT_EQ(precise.status, 1) << precise.out << precise.err;
  EXPECT_EQ(reportedPlaces(dir), std::set<std::string>{"A11Y.SWIFTUI.HIDDEN_CONTROL:6"});
  // The run's rule list, as the reports carry it, names the checks.
  EXPECT_TRUE(contains(testing::readFile(dir.path() / "kestrivane-reports/findings.sarif"),
                       "A11Y.SWIFTUI.DYNAMIC_TYPE_CLAMP"));
}

TEST(PreciseChecksEndToEndTest, ConfigurationTurnsOneOffAndAnOptInCheckOnWithoutWarnings) {
  TempDir dir;
  dir.write("App/SettingsView.swift", kScreen);
  dir.write("App/.kestrivanerc.json",
            R"({"rules": {"A11Y.SWIFTUI.HIDDEN_CONTROL": {"enabled": false},
                          "A11Y.SWIFTUI.CONTROL_MISSING_LABEL": {"enabled": true},
                          "A11Y.SWIFTUI.TAP_GESTURE_TRAIT": {"enabled": true}}})");
  for (const bool precise : {false, true}) {
    const auto run =
        analyze(dir, precise ? std::vector<std::string>{"--precise"} : std::vector<std::string>{});
    // Naming a precise-mode check is no typo, in either mode.
    EXPECT_FALSE(contains(run.out, "Warning: Unknown rule id")) << run.out;
    const std::set<std::string> expected =
        precise ? std::set<std::string>{"A11Y.SWIFTUI.CONTROL_MISSING_LABEL:7",
                                        "A11Y.SWIFTUI.TAP_GESTURE_TRAIT:9"}
                : std::set<std::string>{};
    EXPECT_EQ(reportedPlaces(dir), expected);
  }
}

TEST(PreciseChecksEndToEndTest, RulesCommandListsThemWhenAsked) {
  TempDir dir;
  const auto plain = runKestrivane({"rules"}, dir.path());
  EXPECT_EQ(plain.status, 0);
  EXPECT_TRUE(contains(plain.out, "Available Rules (21)\n")) << plain.out;
  EXPECT_FALSE(contains(plain.out, "HIDDEN_CONTROL"));
  const auto precise = runKestrivane({"rules", "--precise"}, dir.path());
  EXPECT_EQ(precise.status, 0);
  EXPECT_TRUE(contains(precise.out, "Available Rules (27)\n")) << precise.out;
  EXPECT_TRUE(contains(precise.out,
                       "[A11Y.SWIFTUI.HIDDEN_CONTROL]\n"
                       "  Name: Control Hidden From Accessibility\n"
                       "  Severity: major\n"))
      << precise.out;
  EXPECT_TRUE(contains(precise.out, "WCAG 3.3.2 Labels or Instructions (Level A)"));
}

}  // namespace
}  // namespace kestrivane
