/*
 * Drives cli::runInit through the init helper, which captures the printed report and exit status
 * of one run, and each test uses a fresh TempDir before checking the report, the written file and
 * what else exists on disk. The cases cover the rule list being cut after ten ids, exact-match
 * preset names with status 64, a FileError when the parent directory is missing, and backups of a
 * differing earlier file under the first free .bak name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/InitCommand.h"
#include "shared/FileIO.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

using testing::TempDir;

// Result of one runInit call: its exit status and everything it wrote to the stream.
struct Run {
  int status;
  std::string out;
};

// The preset comes first and the output path second in the argument list runInit reads.
Run init(const std::string& preset, const std::string& output) {
  std::ostringstream out;
  int status = cli::runInit({preset, output}, out);
  return {status, out.str()};
}

TEST(InitCommandTest, WritesStarterFileAndListsRules) {
  TempDir dir;
  auto target = (dir.path() / ".kestrivanerc.json").string();
  auto run = init("wcag-aa", target);
  EXPECT_EQ(run.status, 0);
  // wcag-aa enables 17 rules, so the report prints the first ten ids in sorted order and then "...
  // and 7 more" (17 - 10 = 7).
  EXPECT_EQ(run.out, "Generated configuration file: " + target +
                         "\n"
                         "Preset: WCAG Level AA - Recommended compliance level (default)\n"
                         "\n"
                         "Enabled rules: 17\n"
                         "  - A11Y.SWIFTUI.CONFLICTING_TRAITS\n"
                         "  - A11Y.SWIFTUI.FIXED_FONT\n"
                         "  - A11Y.SWIFTUI.IMAGE_DECORATIVE\n"
                         "  - A11Y.SWIFTUI.LABEL_IN_NAME\n"
                         "  - A11Y.SWIFTUI.MISSING_LABEL\n"
                         "  - A11Y.SWIFTUI.MISSING_TRAIT\n"
                         "  - A11Y.SWIFTUI.ORIENTATION_LOCK\n"
                         "  - A11Y.SWIFTUI.SCREEN_TITLE\n"
                         "  - A11Y.UIKIT.BUTTON_MISSING_LABEL\n"
                         "  - A11Y.UIKIT.CONFLICTING_TRAITS\n"
                         "  ... and 7 more\n");
  // The file holds only the preset name and the default excludes, with keys in alphabetical order,
  // slashes written as \/ and no trailing newline.
  EXPECT_EQ(testing::readFile(target),
            "{\n  \"exclude\" : [\n    \"**\\/Generated\\/**\",\n    \"**\\/*Tests.swift\"\n  ],\n"
            "  \"extends\" : \"wcag-aa\"\n}");
}

TEST(InitCommandTest, ShortPresetListsEveryId) {
  TempDir dir;
  auto run = init("minimal", (dir.path() / "min.json").string());
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Enabled rules: 6\n"), std::string::npos);
  EXPECT_NE(run.out.find("  - A11Y.UIKIT.HIDDEN_BUT_ACCESSIBLE\n"), std::string::npos);
  // minimal enables 6 rules, fewer than the ten-id cut, so every id is printed and no "more" line
  // appears.
  EXPECT_EQ(run.out.find("more"), std::string::npos);
}

TEST(InitCommandTest, UnknownPresetWritesNothing) {
  TempDir dir;
  auto target = dir.path() / "out.json";
  // Preset names match exactly, so the upper-case spelling is rejected.
  auto run = init("WCAG-AA", target.string());
  // The error and the list of valid names go to the same stream as a normal report, and the status
  // is 64 instead of 0.
  EXPECT_EQ(run.status, 64);
  EXPECT_EQ(run.out,
            "Error: Unknown preset 'WCAG-AA'\n"
            "Available presets: minimal, wcag-a, wcag-aa, wcag-aaa, strict\n");
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(InitCommandTest, MissingDirectoryIsAFailureAndNothingIsCreated) {
  TempDir dir;
  auto target = dir.path() / "config" / "lint.json";
  // A missing parent directory surfaces as a thrown FileError rather than a status, and the
  // directory is not created.
  EXPECT_THROW(init("wcag-aa", target.string()), FileError);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "config"));
}

// `init` used to replace a hand-written file (with its "components" mapping) without a word.
TEST(InitCommandTest, AHandWrittenFileIsKeptBesideAndTheCommandSaysSo) {
  TempDir dir;
  const std::string handWritten = "{ \"components\" : { \"PrimaryButton\" : \"Button\" } }\n";
  const auto target = dir.write(".kestrivanerc.json", handWritten).string();
  const auto run = init("minimal", target);
  EXPECT_EQ(run.status, 0);
  // The backup note sits between the "Generated" line and the "Preset" line.
  EXPECT_TRUE(run.out.starts_with("Generated configuration file: " + target +
                                  "\nKept the earlier file as: " + target + ".bak\nPreset: "))
      << run.out;
  EXPECT_EQ(testing::readFile(target + ".bak"), handWritten);
  EXPECT_NE(testing::readFile(target).find("\"extends\" : \"minimal\""), std::string::npos);
}

TEST(InitCommandTest, AnEarlierBackupIsNeverReplaced) {
  TempDir dir;
  const auto target = dir.write("lint.json", "mine, second\n").string();
  dir.write("lint.json.bak", "mine, first\n");
  dir.write("lint.json.bak.1", "mine, older\n");
  // .bak and .bak.1 are both taken, so the replaced content goes to the next free suffix, .bak.2,
  // and the older backups keep their bytes.
  const auto run = init("wcag-a", target);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\nKept the earlier file as: " + target + ".bak.2\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(testing::readFile(target + ".bak"), "mine, first\n");
  EXPECT_EQ(testing::readFile(target + ".bak.1"), "mine, older\n");
  EXPECT_EQ(testing::readFile(target + ".bak.2"), "mine, second\n");
}

TEST(InitCommandTest, TheSameContentNeedsNoBackup) {
  TempDir dir;
  const auto target = (dir.path() / "lint.json").string();
  ASSERT_EQ(init("strict", target).status, 0);
  // The second run would write identical bytes, so no backup is made and no "Kept" line is
  // printed.
  const auto again = init("strict", target);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out.find("Kept"), std::string::npos) << again.out;
  EXPECT_FALSE(std::filesystem::exists(target + ".bak"));
}

}  // namespace
}  // namespace kestrivane
