// End-to-end runs of the real binary for the precise-mode switch: the flag, the
// configuration key, its errors, and cached results that belong to one mode only.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "shared/FindingsIO.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

using testing::CommandResult;
using testing::runKestrivane;
using testing::TempDir;
namespace fs = std::filesystem;

// Line 5: a fixed font in shipped UI (reported in both modes). Line 9: a hint the default
// mode suggests. Line 13: a fixed font in a preview (reported in the default mode only).
constexpr const char* kScreen = R"(import SwiftUI

struct SettingsView: View {
    var body: some View {
        Text("Settings").font(.system(size: 12))
    }

    var reset: some View {
        Button("Delete") { }
    }
}

#Preview {
    Text("Preview").font(.system(size: 12))
}
)";

const std::set<std::string> kDefaultFindings{
    "A11Y.SWIFTUI.FIXED_FONT:5", "A11Y.SWIFTUI.ACCESSIBILITY_HINT:9", "A11Y.SWIFTUI.FIXED_FONT:14"};
const std::set<std::string> kPreciseFindings{"A11Y.SWIFTUI.FIXED_FONT:5"};

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Decodes the JSON report from the default reports folder, which each run without --output
// rewrites, so it reflects only the latest run in `dir`.
std::vector<Finding> reported(const TempDir& dir) {
  return FindingsIO::decode(testing::readFile(dir.path() / "kestrivane-reports/findings.json"));
}

// "ID:line" of every finding the last run wrote.
std::set<std::string> reportedPlaces(const TempDir& dir) {
  std::set<std::string> places;
  for (const auto& finding : reported(dir)) {
    // Keying on "ID:line" lets whole runs be compared as sets, regardless of order or column; two
    // findings of one rule on one line collapse into one entry.
    places.insert(finding.id() + ":" + std::to_string(finding.location().startLine));
  }
  return places;
}

// No --output is passed, so every run writes to kestrivane-reports and `reported` reads it;
// callers choose the cache options.
CommandResult analyze(const TempDir& dir, std::vector<std::string> extra) {
  std::vector<std::string> arguments{"analyze", "--path", "App"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return runKestrivane(arguments, dir.path());
}

TEST(PreciseModeEndToEndTest, FlagOrConfigurationKeyTurnsItOn) {
  struct Case {
    const char* name;
    const char* configuration;  // App/.kestrivanerc.json; nullptr: none
    bool flag;
    bool precise;
  };
  // "key absent" behaves like "key false", and the last case shows that the flag turns precise
  // mode on even when the configuration says false.
  const std::vector<Case> cases{
      {"neither", nullptr, false, false},
      {"flag", nullptr, true, true},
      {"key true", R"({"precise": true})", false, true},
      {"key false", R"({"precise": false})", false, false},
      {"key absent", R"({"extends": "wcag-aa"})", false, false},
      {"flag wins over key false", R"({"precise": false})", true, true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("App/SettingsView.swift", kScreen);
    if (c.configuration) dir.write("App/.kestrivanerc.json", c.configuration);
    // --no-cache makes each case analyse afresh, so no stored result from the other mode can
    // decide what is reported.
    std::vector<std::string> extra{"--no-cache"};
    if (c.flag) extra.push_back("--precise");
    const auto run = analyze(dir, extra);
    EXPECT_EQ(run.status, 1) << c.name << "\n" << run.out << run.err;
    EXPECT_EQ(reportedPlaces(dir), c.precise ? kPreciseFindings : kDefaultFindings) << c.name;
  }
}

TEST(PreciseModeEndToEndTest, KeyThatIsNotABooleanIsAConfigurationError) {
  TempDir dir;
  dir.write("App/SettingsView.swift", kScreen);
  // The error names the file by its canonical path, so the expected text is built from the
  // returned path after fs::canonical.
  const auto file = dir.write("App/.kestrivanerc.json", R"({"precise": "yes"})");
  const auto run = analyze(dir, {"--no-cache"});
  // Status 64 marks a configuration error; the absence of "Discovered" shows that the run stopped
  // before any files were reported as found.
  EXPECT_EQ(run.status, 64);
  EXPECT_TRUE(contains(run.out, "Configuration error: Invalid setting in " +
                                    fs::canonical(file).string() +
                                    ": \"precise\" must be true or false (got a text)\n"))
      << run.out;
  EXPECT_FALSE(contains(run.out, "Discovered"));
}

TEST(PreciseModeEndToEndTest, CachedResultsBelongToOneMode) {
  TempDir dir;
  dir.write("App/SettingsView.swift", kScreen);
  struct Step {
    bool precise;
    bool cacheHit;
  };
  // Each mode reuses only what a run in the same mode stored.
  const std::vector<Step> steps{{false, false}, {false, true},  {true, false},
                                {true, true},   {false, false}, {false, true}};
  // Each step runs against the one cache folder. Step 2 misses although the file is unchanged, and
  // step 4 misses again after the precise runs, so the default result stored at step 0 is not
  // reused there.
  for (size_t i = 0; i < steps.size(); ++i) {
    std::vector<std::string> extra{"--cache-dir", "cache"};
    if (steps[i].precise) extra.push_back("--precise");
    const auto run = analyze(dir, extra);
    // With one Swift file, a hit reads exactly "1 hits, 0 misses"; any miss makes this text
    // absent.
    EXPECT_EQ(contains(run.out, "\nCache: 1 hits, 0 misses\n"), steps[i].cacheHit)
        << "step " << i << "\n"
        << run.out;
    EXPECT_EQ(reportedPlaces(dir), steps[i].precise ? kPreciseFindings : kDefaultFindings)
        << "step " << i;
  }
}

TEST(PreciseModeEndToEndTest, FindingsOfBothModesShareFingerprints) {
  TempDir dir;
  dir.write("App/SettingsView.swift", kScreen);
  // The first, default-mode run writes its reports to "plain", which the precise run then reads as
  // its baseline.
  analyze(dir, {"--no-cache", "--output", "plain"});
  const auto compared =
      analyze(dir, {"--no-cache", "--precise", "--baseline", "plain/findings.json"});
  // What precise mode leaves out is resolved; what it keeps is the same finding.
  EXPECT_TRUE(contains(compared.out, "\nNew findings: 0\nResolved findings: 2\n")) << compared.out;
  std::set<std::string> plain;
  for (const auto& finding :
       FindingsIO::decode(testing::readFile(dir.path() / "plain/findings.json"))) {
    plain.insert(finding.fingerprint());
  }
  const auto precise = reported(dir);
  // ASSERT stops the test before front() could be called on an empty list.
  ASSERT_EQ(precise.size(), 1u);
  EXPECT_TRUE(plain.contains(precise.front().fingerprint()));
}

TEST(PreciseModeEndToEndTest, HelpDescribesTheFlag) {
  TempDir dir;
  const auto help = runKestrivane({"analyze", "--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(contains(help.out, "--precise")) << help.out;
  // Help must show the configuration key in its JSON form as well as the flag.
  EXPECT_TRUE(contains(help.out, "\"precise\": true")) << help.out;
}

}  // namespace
}  // namespace kestrivane
