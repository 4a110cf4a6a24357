// Nothing lost, no silent success, through the real binary: a report that cannot be written
// whole leaves the earlier one intact and fails the run; named files that are not there fail
// it too; `init` keeps a hand-written configuration; a SARIF log too large for code scanning
// is pointed out; a file name that is not UTF-8 leaves every JSON output valid.

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "report/SarifWriter.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::CommandResult;
using testing::readFile;
using testing::runKestrivane;
using testing::TempDir;

// An image without a label: one minor finding per line.
constexpr const char* kImageLine = "let image = Image(\"logo\")\n";

std::string imagesFile(size_t count) {
  std::string text = "import SwiftUI\n";
  for (size_t i = 0; i < count; ++i) text += kImageLine;
  return text;
}

bool hasTemporaryFiles(const fs::path& directory) {
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().filename().string().find(".tmp") != std::string::npos) return true;
  }
  return false;
}

// Lowers this process's file-size limit (ulimit -f) while it lives; a binary started
// meanwhile inherits it. Past the limit a write fails with EFBIG, or, where SIGXFSZ keeps its
// default action, the writing process is killed.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

// Every file the run's standard output and error take stays far below it; every report of
// the large app goes far above it.
constexpr rlim_t kLimit = 64 * 1024;

// An app with one finding, then with 2,000 more (100 in each of 20 files).
class FailedWriteTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.write("app/One.swift", imagesFile(1)); }
  void growApp() const {
    for (int i = 0; i < 20; ++i)
      dir_.write("app/Many" + std::to_string(i) + ".swift", imagesFile(100));
  }
  fs::path out() const { return dir_.path() / "out"; }

  TempDir dir_;
};

TEST_F(FailedWriteTest, EveryReportIsWrittenWholeOrNotAtAll) {
  struct Case {
    const char* format;
    const char* file;
  };
  const Case cases[] = {{"json", "findings.json"},        {"md", "report.md"},
                        {"sarif", "findings.sarif"},      {"gitlab", "gl-code-quality-report.json"},
                        {"checkstyle", "checkstyle.xml"}, {"junit", "junit.xml"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    TempDir dir;
    dir.write("app/One.swift", imagesFile(1));
    const std::vector<std::string> arguments{"--path",   "app",    "--output",  "out",
                                             "--format", c.format, "--no-cache"};
    const auto first = runKestrivane(arguments, dir.path());
    ASSERT_EQ(first.status, 1) << first.out << first.err;
    const fs::path report = dir.path() / "out" / c.file;
    const std::string earlier = readFile(report);
    ASSERT_FALSE(earlier.empty());
    ASSERT_LT(earlier.size(), kLimit);

    for (int i = 0; i < 20; ++i) {
      dir.write("app/Many" + std::to_string(i) + ".swift", imagesFile(100));
    }
    CommandResult failed;
    {
      const FileSizeLimit limit(kLimit);
      failed = runKestrivane(arguments, dir.path());
    }
    // An unhandled failure: status 1 and the "Error: " line, before any summary.
    EXPECT_EQ(failed.status, 1) << failed.out << failed.err;
    EXPECT_EQ(failed.err, "Error: Could not write " + report.string() + ": File too large\n");
    EXPECT_EQ(failed.out.find("Wrote: "), std::string::npos) << failed.out;
    EXPECT_EQ(failed.out.find("Kestrivane Analysis Complete"), std::string::npos) << failed.out;
    EXPECT_EQ(readFile(report), earlier);
    EXPECT_FALSE(hasTemporaryFiles(dir.path() / "out"));

    // Without the limit the same run writes the whole report.
    const auto whole = runKestrivane(arguments, dir.path());
    EXPECT_EQ(whole.status, 1) << whole.out << whole.err;
    EXPECT_GT(readFile(report).size(), kLimit);
  }
}

// The findings file is what baselines are read from: after a failed write the earlier one
// still reads back as a baseline.
TEST_F(FailedWriteTest, TheEarlierFindingsFileStillServesAsABaseline) {
  const std::vector<std::string> record{"--path", "app", "--output", "out", "--no-cache"};
  ASSERT_EQ(runKestrivane(record, dir_.path()).status, 1);
  growApp();
  {
    const FileSizeLimit limit(kLimit);
    EXPECT_EQ(runKestrivane(record, dir_.path()).status, 1);
  }
  const auto compared = runKestrivane({"--path", "app", "--output", "cmp", "--no-cache",
                                       "--baseline", "out/findings.json", "--fail-on", "minor"},
                                      dir_.path());
  EXPECT_EQ(compared.status, 2) << compared.out << compared.err;
  EXPECT_NE(compared.out.find("\nNew findings: 2000\n"), std::string::npos) << compared.out;
  EXPECT_EQ(compared.out.find("Warning: Could not load baseline"), std::string::npos);
}

// The comparison files of `compare`: "summary.json" is small, "compare.md" lists the 2,000
// new findings and no longer fits; the earlier "compare.md" stays whole.
TEST_F(FailedWriteTest, ComparisonReportsAreWrittenWholeOrNotAtAll) {
  ASSERT_EQ(runKestrivane({"--path", "app", "--output", "base", "--no-cache"}, dir_.path()).status,
            1);
  const std::vector<std::string> compare{"compare",   "--baseline",        "base/findings.json",
                                         "--current", "now/findings.json", "--output",
                                         "out"};
  fs::copy(dir_.path() / "base", dir_.path() / "now", fs::copy_options::recursive);
  ASSERT_EQ(runKestrivane(compare, dir_.path()).status, 1);
  const std::string earlier = readFile(out() / "compare.md");
  ASSERT_NE(earlier.find("**Status: STABLE**"), std::string::npos) << earlier;

  growApp();
  ASSERT_EQ(runKestrivane({"--path", "app", "--output", "now", "--no-cache"}, dir_.path()).status,
            1);
  CommandResult failed;
  {
    const FileSizeLimit limit(kLimit);
    failed = runKestrivane(compare, dir_.path());
  }
  EXPECT_EQ(failed.status, 1) << failed.out << failed.err;
  EXPECT_EQ(failed.err,
            "Error: Could not write " + (out() / "compare.md").string() + ": File too large\n");
  EXPECT_EQ(readFile(out() / "compare.md"), earlier);
  EXPECT_FALSE(hasTemporaryFiles(out()));
}

// --- Named files -------------------------------------------------------------------------

class NamedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("app/A.swift", imagesFile(1));
    dir_.write("app/Sub/B.swift", imagesFile(1));
    dir_.write("other/C.swift", imagesFile(1));
  }
  CommandResult analyze(std::vector<std::string> named) const {
    std::vector<std::string> arguments{"analyze", "--path", "app", "--output", "out", "--no-cache"};
    arguments.insert(arguments.end(), named.begin(), named.end());
    return runKestrivane(arguments, dir_.path());
  }
  std::string at(const std::string& relative) const { return (dir_.path() / relative).string(); }

  TempDir dir_;
};

// A typo in a pre-commit list or a CI script used to check nothing and pass.
TEST_F(NamedFilesTest, AFileThatDoesNotExistIsAUsageError) {
  const auto run = analyze({"app/Nope.swift"});
  EXPECT_EQ(run.status, 64) << run.out << run.err;
  EXPECT_EQ(run.err, "Error: File not found: " + at("app/Nope.swift") + "\n");
  EXPECT_EQ(run.out, "");  // told before anything runs
  EXPECT_FALSE(fs::exists(dir_.path() / "out"));
}

TEST_F(NamedFilesTest, AFileOutsidePathIsAUsageError) {
  const auto run = analyze({"app/A.swift", "other/C.swift"});
  EXPECT_EQ(run.status, 64) << run.out << run.err;
  EXPECT_EQ(run.err, "Error: File outside --path " + at("app") + ": " + at("other/C.swift") + "\n");
  EXPECT_FALSE(fs::exists(dir_.path() / "out"));
  // A folder whose name starts like --path's is outside it too.
  dir_.write("apple/D.swift", imagesFile(1));
  EXPECT_EQ(analyze({"apple/D.swift"}).status, 64);
}

TEST_F(NamedFilesTest, EveryBadNameIsToldAndAFolderIsNotAFile) {
  const auto run = analyze({"app/Sub", "app/Gone.swift", "app/A.swift"});
  EXPECT_EQ(run.status, 64) << run.out << run.err;
  EXPECT_EQ(run.err, "Error: Not a file: " + at("app/Sub") +
                         "\nError: File not found: " + at("app/Gone.swift") + "\n");
}

TEST_F(NamedFilesTest, NamedFilesInsidePathAreAnalysedAlone) {
  const auto run = analyze({"./app/Sub/../A.swift"});
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("\nDiscovered 1 Swift file\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");

  // Through a linked folder whose real place is inside --path.
  fs::create_directory_symlink(dir_.path() / "app" / "Sub", dir_.path() / "linked");
  const auto linked = analyze({"linked/B.swift"});
  EXPECT_EQ(linked.status, 1) << linked.out << linked.err;
  EXPECT_NE(linked.out.find("\nDiscovered 1 Swift file\n"), std::string::npos) << linked.out;

  // After "--", a name that starts with "-" is a file.
  dir_.write("app/-dash.swift", imagesFile(1));
  const auto dashed = analyze({"--", "app/-dash.swift"});
  EXPECT_EQ(dashed.status, 1) << dashed.out << dashed.err;
  EXPECT_NE(dashed.out.find("\nDiscovered 1 Swift file\n"), std::string::npos) << dashed.out;
}

// --- init ---------------------------------------------------------------------------------

TEST(InitEndToEndTest, AHandWrittenConfigurationIsKeptBesideTheNewOne) {
  TempDir dir;
  const std::string handWritten =
      "{\n  \"extends\" : \"strict\",\n  \"components\" : { \"PrimaryButton\" : \"Button\" }\n}\n";
  const fs::path config = dir.write(".kestrivanerc.json", handWritten);
  const fs::path backup = dir.path() / ".kestrivanerc.json.bak";

  const auto first = runKestrivane({"init"}, dir.path());
  EXPECT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_TRUE(first.out.starts_with("Generated configuration file: " + config.string() +
                                    "\nKept the earlier file as: " + backup.string() + "\n"))
      << first.out;
  EXPECT_EQ(readFile(backup), handWritten);
  const std::string generated = readFile(config);
  EXPECT_NE(generated.find("\"extends\" : \"wcag-aa\""), std::string::npos) << generated;

  // The same text again: nothing to keep.
  const auto again = runKestrivane({"init"}, dir.path());
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out.find("Kept the earlier file"), std::string::npos) << again.out;
  EXPECT_EQ(readFile(config), generated);

  // Another preset over the generated file: kept too, and the first backup is not replaced.
  const auto strict = runKestrivane({"init", "--preset", "strict"}, dir.path());
  EXPECT_EQ(strict.status, 0);
  EXPECT_NE(strict.out.find("Kept the earlier file as: " + backup.string() + ".1\n"),
            std::string::npos)
      << strict.out;
  EXPECT_EQ(readFile(backup), handWritten);
  EXPECT_EQ(readFile(backup.string() + ".1"), generated);
}

// --- File names that are not UTF-8 -------------------------------------------------------------

// A name's stray bytes are written as \xHH: every JSON output stays valid UTF-8, and the
// findings file still matches the same file when read back as a baseline.
TEST(InvalidUtf8NameEndToEndTest, JsonOutputsStayValidAndTheBaselineStillMatches) {
  TempDir dir;
  dir.write("app/Caf\xE9 \\ Menu.swift", imagesFile(1));  // Latin-1 "é" and a backslash
  const auto run = runKestrivane({"--path", "app", "--output", "out", "--no-cache", "--format",
                                  "json", "--format", "gitlab", "--format", "sarif"},
                                 dir.path());
  ASSERT_EQ(run.status, 1) << run.err;
  const std::string escaped = "Caf\\xE9 \\x5C Menu.swift";
  // nlohmann rejects a document that is not UTF-8.
  const auto findings = nlohmann::json::parse(readFile(dir.path() / "out" / "findings.json"));
  const auto file = findings[0]["location"]["file"].get<std::string>();
  EXPECT_TRUE(file.ends_with(escaped)) << file;
  const auto gitlab =
      nlohmann::json::parse(readFile(dir.path() / "out" / "gl-code-quality-report.json"));
  EXPECT_EQ(gitlab[0]["location"]["path"], "app/" + escaped);
  EXPECT_NO_THROW(nlohmann::json::parse(readFile(dir.path() / "out" / "findings.sarif")));

  const auto compared = runKestrivane({"--path", "app", "--output", "cmp", "--no-cache",
                                       "--baseline", "out/findings.json", "--fail-on", "minor"},
                                      dir.path());
  EXPECT_EQ(compared.status, 1) << compared.out << compared.err;
  EXPECT_NE(compared.out.find("\nNew findings: 0\n"), std::string::npos) << compared.out;
  EXPECT_EQ(compared.out.find("Warning: Could not load baseline"), std::string::npos);
}

// --- SARIF and code scanning's limit ---------------------------------------------------------

TEST(SarifLimitEndToEndTest, MoreResultsThanCodeScanningTakesAreWarnedAbout) {
  TempDir dir;
  const size_t limit = SarifWriter::codeScanningResultLimit;
  // Just over the limit, in files below the walker's size limit.
  dir.write("app/A.swift", imagesFile(limit / 2));
  dir.write("app/B.swift", imagesFile(limit / 2 + 1));
  const auto run = runKestrivane(
      {"--path", "app", "--output", "out", "--format", "sarif", "--no-cache"}, dir.path());
  EXPECT_EQ(run.status, 1) << run.err;
  const fs::path sarif = dir.path() / "out" / "findings.sarif";
  EXPECT_EQ(run.err, "Warning: " + sarif.string() + " holds 25001 results; GitHub code scanning " +
                         "rejects a run of more than 25000 results\n");
  EXPECT_NE(run.out.find("Wrote: " + sarif.string() + "\n"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(readFile(sarif))["runs"][0]["results"].size(), limit + 1);

  // At the limit: no warning.
  fs::remove(dir.path() / "app" / "B.swift");
  dir.write("app/B.swift", imagesFile(limit / 2));
  const auto atLimit = runKestrivane(
      {"--path", "app", "--output", "out", "--format", "sarif", "--no-cache"}, dir.path());
  EXPECT_EQ(atLimit.status, 1);
  EXPECT_EQ(atLimit.err, "");
}

}  // namespace
}  // namespace kestrivane
