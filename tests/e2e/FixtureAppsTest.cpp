// Runs the real binary over the two fixture apps and checks the findings file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shared/Fingerprint.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

using nlohmann::json;
using testing::runKestrivane;
using testing::TempDir;

// One expected entry, compared field by field with the same-indexed element of the findings array;
// file is matched as a path suffix.
struct ExpectedFinding {
  std::string file;  // relative to the fixture app
  std::string id;
  int64_t line;
  int64_t column;
  std::string title;
  std::string severity;
};

// Returns false whenever the suffix is longer than the text, so compare is never given an
// out-of-range start.
bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Analyses one fixture app without cache into a fresh output directory and returns the
// decoded findings file.
json analyzeFixture(const std::string& app) {
  // Each call gets a fresh directory, so the findings file cannot be left over from another
  // fixture.
  TempDir work;
  const std::filesystem::path fixture = testing::fixturesDirectory() / app;
  const std::filesystem::path output = work.path() / "reports";
  testing::CommandResult result = runKestrivane(
      {"analyze", "--path", fixture.string(), "--output", output.string(), "--no-cache"},
      work.path());
  // Findings exist, none at the default fail level (blocker).
  EXPECT_EQ(result.status, 1) << result.out << result.err;
  // With --no-cache the run must not create a cache directory inside the fixture tree.
  EXPECT_FALSE(std::filesystem::exists(fixture / ".kestrivane-cache"));
  std::string text = testing::readFile(output / "findings.json");
  EXPECT_FALSE(text.empty()) << result.out << result.err;
  // Parsing with exceptions off turns malformed text into a discarded value; the is_array
  // assertion in expectFindings then fails with a message instead of an exception escaping the
  // test.
  return json::parse(text, nullptr, /*allow_exceptions=*/false);
}

void expectFindings(const json& findings, const std::vector<ExpectedFinding>& expected) {
  // ASSERT inside a void helper returns from this helper only; the calling test still records the
  // failure.
  ASSERT_TRUE(findings.is_array()) << findings.dump(2);
  // Findings are compared by position, so each expected list must follow the tool's own output
  // order: here by file, then by line.
  ASSERT_EQ(findings.size(), expected.size()) << findings.dump(2);
  for (size_t i = 0; i < expected.size(); ++i) {
    const json& actual = findings[i];
    const ExpectedFinding& want = expected[i];
    // Labels every failure below with the expected finding it belongs to.
    SCOPED_TRACE(want.id + " at " + want.file + ":" + std::to_string(want.line));
    const json& location = actual.at("location");
    const std::string file = location.at("file").get<std::string>();
    // The leading "/" makes the suffix match a whole path piece, so a file whose name merely ends
    // in the same text does not pass.
    EXPECT_TRUE(endsWith(file, "/" + want.file)) << file;
    EXPECT_EQ(actual.at("id"), want.id);
    EXPECT_EQ(location.at("start_line"), want.line);
    EXPECT_EQ(location.at("start_column"), want.column);
    EXPECT_EQ(actual.at("title"), want.title);
    // The fingerprint is built from the relative file, not from the absolute path that was read,
    // and is then compared with the one in the report.
    EXPECT_EQ(actual.at("severity"), want.severity);
    // Only the last three path pieces count, so the checkout location does not matter.
    EXPECT_EQ(actual.at("fingerprint"),
              Fingerprint::generate(want.id, want.file, want.line, want.column, want.title));
  }
}

// Thirteen findings are expected across two files; the suppression directives in the fixture must
// remove exactly the ones listed in the comment below.
TEST(FixtureAppsTest, SwiftUIAppReportsEveryRuleExceptSuppressedFindings) {
  // Paths are relative to the fixture app and checked as suffixes of the reported absolute paths.
  const std::string inbox = "Sources/Inbox/InboxView.swift";
  const std::string player = "Sources/Player/PlayerView.swift";
  // Silenced: the fixed font between disable/enable (line 73), the images after the
  // same-line directive (76, 77) and everything after "disable all" (87, 88).
  expectFindings(
      analyzeFixture("swiftui-app"),
      {
          {inbox, "A11Y.SWIFTUI.SCREEN_TITLE", 8, 9, "Navigation container missing title", "minor"},
          {inbox, "A11Y.SWIFTUI.MISSING_LABEL", 13, 17, "Button missing accessibility label",
           "major"},
          {inbox, "A11Y.SWIFTUI.IMAGE_DECORATIVE", 14, 21,
           "Image in Button missing accessibility label", "major"},
          {inbox, "A11Y.SWIFTUI.IMAGE_DECORATIVE", 29, 13,
           "Image missing accessibility configuration", "minor"},
          {inbox, "A11Y.SWIFTUI.FIXED_FONT", 31, 17, "Fixed font size detected", "info"},
          {inbox, "A11Y.SWIFTUI.REDUCE_MOTION", 33, 17, "Animation without reduce motion check",
           "minor"},
          {inbox, "A11Y.SWIFTUI.TOUCH_TARGET_SIZE", 39, 17, "Touch target too small", "minor"},
          {inbox, "A11Y.SWIFTUI.ACCESSIBILITY_HINT", 45, 13, "Complex action may need hint",
           "info"},
          {inbox, "A11Y.SWIFTUI.LABEL_IN_NAME", 46, 13,
           "Accessible name doesn't include visible text", "minor"},
          {inbox, "A11Y.SWIFTUI.REDUCE_MOTION", 54, 9, "Animation without reduce motion check",
           "minor"},
          {inbox, "A11Y.SWIFTUI.MEANINGFUL_NAME", 66, 13, "Accessibility name contains trait word",
           "info"},
          {inbox, "A11Y.SWIFTUI.FIXED_FONT", 75, 13, "Fixed font size detected", "info"},
          {player, "A11Y.SWIFTUI.ORIENTATION_LOCK", 19, 1, "Orientation restriction detected",
           "minor"},
      });
}

TEST(FixtureAppsTest, UIKitAppReportsEveryRuleExceptSuppressedFindings) {
  const std::string checkout = "Sources/Checkout/CheckoutViewController.swift";
  const std::string profile = "Sources/Profile/ProfileViewController.swift";
  // Silenced: the UIView.transition call after its directive (checkout line 23) and the
  // text-search orientation findings in the profile file (lines 31 and 32).
  expectFindings(
      analyzeFixture("uikit-app"),
      {
          {checkout, "A11Y.UIKIT.SCREEN_TITLE", 3, 1, "ViewController missing title", "minor"},
          {checkout, "A11Y.UIKIT.REDUCE_MOTION", 15, 9,
           "UIKit animation without reduce motion check", "minor"},
          {profile, "A11Y.UIKIT.IMAGE_DECORATIVE", 6, 5,
           "UIImageView missing accessibility configuration", "major"},
          {profile, "A11Y.UIKIT.BUTTON_MISSING_LABEL", 16, 9,
           "UIButton missing accessibility label", "major"},
          {profile, "A11Y.UIKIT.FIXED_FONT_DYNAMIC_TYPE", 17, 9,
           "Fixed font without Dynamic Type support", "major"},
          {profile, "A11Y.UIKIT.HIDDEN_BUT_ACCESSIBLE", 18, 9, "Hidden view still accessible",
           "major"},
          {profile, "A11Y.UIKIT.LABEL_IN_NAME", 22, 9,
           "Accessible name doesn't include visible text", "minor"},
          {profile, "A11Y.UIKIT.TOUCH_TARGET_SIZE", 23, 9, "UIButton touch target too small",
           "minor"},
          {profile, "A11Y.UIKIT.ACCESSIBILITY_HINT", 25, 9, "Complex action may need hint", "info"},
          {profile, "A11Y.UIKIT.MEANINGFUL_NAME", 27, 9, "Accessibility name contains trait word",
           "info"},
          {profile, "A11Y.UIKIT.ORIENTATION_LOCK", 31, 5, "Orientation restriction detected",
           "minor"},
      });
}

}  // namespace
}  // namespace kestrivane
