// The commands the README's user guide shows, run as shown on the example app and a fixture
// app. Each command is looked up in the README first, so the guide cannot drift from what
// the tests run.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::CommandResult;
using testing::readFile;
using testing::TempDir;

const fs::path kSourceDir = KESTRIVANE_SOURCE_DIR;

const std::string& readme() {
  static const std::string text = readFile(kSourceDir / "README.md");
  return text;
}

// Runs one `kestrivane ...` line of the README in `directory`, after checking that the
// README shows it.
CommandResult runShown(const std::string& line, const fs::path& directory) {
  EXPECT_NE(readme().find("\n" + line), std::string::npos) << "README does not show: " << line;
  std::istringstream words(line);
  std::string word;
  words >> word;
  EXPECT_EQ(word, "kestrivane");
  std::vector<std::string> arguments;
  while (words >> word && word != "#") arguments.push_back(word);
  return testing::runKestrivane(arguments, directory);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A copy of a fixture app as the working directory, as a user's checkout would be.
void copyApp(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy(from, to, fs::copy_options::recursive);
}

TEST(ReadmeCommandsTest, QuickStartWritesTheReportsAndASummary) {
  TempDir dir;
  copyApp(kSourceDir / "examples" / "Trailhead", dir.path() / "examples" / "Trailhead");
  const auto run = runShown(
      "kestrivane analyze --path examples/Trailhead --output out --format json --format md "
      "--no-cache",
      dir.path());
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  for (const char* part : {"Kestrivane v", "Wrote: ", "Kestrivane Analysis Complete\n",
                           "\nFindings: ", "\nTop issues:\n", "[MAJOR] Major: "}) {
    EXPECT_TRUE(contains(run.out, part)) << part << "\n" << run.out;
  }
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / "findings.json"));
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / "report.md"));
}

TEST(ReadmeCommandsTest, CiStatusFollowsFailOn) {
  TempDir dir;
  copyApp(kSourceDir / "examples" / "Trailhead", dir.path() / "app");
  const auto ci =
      runShown("kestrivane analyze --path . --fail-on major --format xcode", dir.path() / "app");
  EXPECT_EQ(ci.status, 2) << ci.out << ci.err;
  EXPECT_TRUE(contains(ci.out, ": error: [A11Y.")) << ci.out;
  EXPECT_FALSE(contains(ci.out, "Kestrivane Analysis Complete")) << ci.out;

  const auto bad = testing::runKestrivane({"--path", ".", "--fail-on", "severe"}, dir.path());
  EXPECT_EQ(bad.status, 64) << bad.out << bad.err;
}

TEST(ReadmeCommandsTest, SuppressionCommentSilencesTheRuleBelowIt) {
  const std::string& text = readme();
  const size_t section = text.find("### Suppressing findings in source");
  ASSERT_NE(section, std::string::npos);
  const size_t open = text.find("```swift\n", section);
  const size_t close = text.find("```\n", open + 9);
  ASSERT_NE(close, std::string::npos);
  const std::string snippet = text.substr(open + 9, close - open - 9);
  ASSERT_TRUE(contains(snippet, "// kestrivane:disable A11Y.SWIFTUI.FIXED_FONT"));

  // The snippet's code line without its comments, as the control.
  std::string unsuppressed;
  std::istringstream lines(snippet);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("//")) unsuppressed += line + "\n";
  }
  const auto findingsFor = [](const std::string& body) {
    TempDir dir;
    dir.write(
        "app/Badge.swift",
        "struct Badge: View {\n  let count: String\n  var body: some View {\n" + body + "  }\n}\n");
    const auto run = testing::runKestrivane(
        {"analyze", "--path", "app", "--output", "out", "--no-cache"}, dir.path());
    EXPECT_LE(run.status, 1) << run.out << run.err;
    return readFile(dir.path() / "out" / "findings.json");
  };
  EXPECT_TRUE(contains(findingsFor(unsuppressed), "A11Y.SWIFTUI.FIXED_FONT"));
  EXPECT_FALSE(contains(findingsFor(snippet), "A11Y.SWIFTUI.FIXED_FONT"));
}

TEST(ReadmeCommandsTest, BaselineFailsOnlyOnNewFindings) {
  TempDir dir;
  const fs::path app = dir.path() / "app";
  copyApp(kSourceDir / "tests" / "fixtures" / "swiftui-app", app);
  const auto record = runShown("kestrivane analyze --path . --output baseline", app);
  ASSERT_LE(record.status, 2) << record.out << record.err;
  ASSERT_TRUE(fs::is_regular_file(app / "baseline" / "findings.json"));

  const std::string adopt =
      "kestrivane analyze --path . --baseline baseline/findings.json --fail-on major";
  const auto unchanged = runShown(adopt, app);
  EXPECT_EQ(unchanged.status, 1) << unchanged.out << unchanged.err;
  EXPECT_TRUE(contains(unchanged.out, "New findings: 0\n")) << unchanged.out;
  EXPECT_TRUE(fs::is_regular_file(app / "kestrivane-reports" / "summary.json"));

  // A new icon-only button is a new major finding: a regression.
  std::ofstream(app / "NewScreen.swift")
      << "struct NewScreen: View {\n  var body: some View {\n"
         "    Button(action: close) { Image(systemName: \"xmark\") }\n  }\n}\n";
  const auto regressed = runShown(adopt, app);
  EXPECT_EQ(regressed.status, 2) << regressed.out << regressed.err;
  EXPECT_TRUE(contains(regressed.out, "REGRESSIONS DETECTED:")) << regressed.out;

  ASSERT_LE(runShown("kestrivane analyze --path . --output out", app).status, 2);
  const auto compared = runShown(
      "kestrivane compare --baseline baseline/findings.json --current out/findings.json "
      "--output cmp --fail-on major",
      app);
  EXPECT_EQ(compared.status, 2) << compared.out << compared.err;
  EXPECT_TRUE(fs::is_regular_file(app / "cmp" / "summary.json"));
  EXPECT_TRUE(fs::is_regular_file(app / "cmp" / "compare.md"));
}

}  // namespace
}  // namespace kestrivane
