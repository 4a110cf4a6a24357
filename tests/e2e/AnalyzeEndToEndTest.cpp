#include <filesystem>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::runKestrivane;
using testing::TempDir;

TEST(AnalyzeEndToEndTest, NoFilesIsACleanRun) {
  TempDir dir;
  fs::create_directory(dir.path() / "app");
  const auto run = runKestrivane({"--path", "app", "--no-cache"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("Kestrivane v0.1.0\nDiscovered 0 Swift files\n")) << run.out;
  for (const char* line :
       {"\nKestrivane Analysis Complete\n============================\n", "\nFiles analyzed: 0\n",
        "\nAvg: 0.00 ms/file\n", "\nNo accessibility issues found!\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  EXPECT_EQ(run.out.find("Using "), std::string::npos);
  EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST(AnalyzeEndToEndTest, MissingPathFailsWithStatusOne) {
  TempDir dir;
  for (const auto& arguments : {std::vector<std::string>{"--path", "nope"},
                                std::vector<std::string>{"analyze", "--path", "nope"}}) {
    const auto run = runKestrivane(arguments, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Kestrivane v0.1.0\n");
    EXPECT_TRUE(run.err.starts_with("Error: Path not found: ")) << run.err;
    EXPECT_TRUE(run.err.ends_with("nope\n")) << run.err;
  }
}

TEST(AnalyzeEndToEndTest, CountsFilesAndUsesTheCache) {
  TempDir dir;
  dir.write("app/A.swift", "import SwiftUI\n");
  dir.write("app/Gen.swift", "// DO NOT EDIT\n");
  const auto first = runKestrivane({"--path", "app", "--verbose", "--jobs", "3"}, dir.path());
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("Discovered 2 Swift files\nUsing 3 parallel jobs\n"), std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find("\nParse errors: 1\n"), std::string::npos) << first.out;
  EXPECT_TRUE(fs::exists(dir.path() / ".kestrivane-cache/cache-index.json"));

  const auto second = runKestrivane({"--path", "app"}, dir.path());
  EXPECT_NE(second.out.find("\nCache: 1 hits, 1 misses\n"), std::string::npos) << second.out;

  const auto single = runKestrivane({"--path", "app/A.swift", "--no-cache"}, dir.path());
  EXPECT_NE(single.out.find("Discovered 1 Swift file\n"), std::string::npos) << single.out;
}

TEST(AnalyzeEndToEndTest, UsageErrorsEndWithSixtyFour) {
  TempDir dir;
  const std::vector<std::vector<std::string>> usages{
      {"--jobs", "0"}, {"--jobs", "-2"}, {"--jobs", "many"}, {"--unknown"}, {"--path"}};
  for (const auto& arguments : usages) {
    const auto run = runKestrivane(arguments, dir.path());
    EXPECT_EQ(run.status, 64) << arguments[0] << " " << run.err;
    EXPECT_EQ(run.out.find("Kestrivane v"), std::string::npos) << run.out;
  }
  const auto jobs = runKestrivane({"--jobs", "0"}, dir.path());
  EXPECT_NE(jobs.err.find("--jobs"), std::string::npos) << jobs.err;
  EXPECT_NE(jobs.err.find("at least 1"), std::string::npos) << jobs.err;
}

TEST(AnalyzeEndToEndTest, HelpAndVersionEndWithZero) {
  TempDir dir;
  const auto version = runKestrivane({"--version"}, dir.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("0.1.0"), std::string::npos);

  const auto help = runKestrivane({"analyze", "--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  for (const char* text :
       {"--path", "Path to analyze", "--fail-on",
        "Fail on severity level (blocker, major, minor, info)", "--baseline", "--config",
        "--preset", "--offline", "--relative-paths", "--verbose", "--jobs", "--exclude",
        "--include", "--cache-dir", "--no-cache", "--clear-cache",
        "Output formats (json, md, xcode)", "./kestrivane-reports"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
  const auto rootHelp = runKestrivane({"--help"}, dir.path());
  EXPECT_EQ(rootHelp.status, 0);
  EXPECT_NE(rootHelp.out.find("analyze"), std::string::npos);
}

TEST(AnalyzeEndToEndTest, UnknownFailLevelEndsWithSixtyFourAfterTheSummary) {
  TempDir dir;
  fs::create_directory(dir.path() / "app");
  const auto run =
      runKestrivane({"--path", "app", "--no-cache", "--fail-on", "critical"}, dir.path());
  EXPECT_EQ(run.status, 64);
  EXPECT_NE(run.out.find("No accessibility issues found!"), std::string::npos);
}

TEST(AnalyzeEndToEndTest, UnwritableCacheDirectoryFailsTheRun) {
  TempDir dir;
  fs::create_directory(dir.path() / "app");
  dir.write("blocker", "x");
  const auto run = runKestrivane({"--path", "app", "--cache-dir", "blocker/cache"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with("Error: ")) << run.err;
}

}  // namespace
}  // namespace kestrivane
