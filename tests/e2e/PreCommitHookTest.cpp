// The pre-commit hook, run by the real pre-commit on a scratch repository configured with the
// README's snippet, pointed at the hook files of this checkout: a staged file with a finding at the
// chosen severity stops the commit, lesser findings and files that are not staged do not; a run
// that failed stops it too.

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "support/ExternalProgram.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::CommandResult;
using testing::runProgram;
using testing::TempDir;

const char* const kUnlabelledButton =
    "import SwiftUI\n\nstruct A: View {\n  var body: some View {\n"
    "    Button(action: {}) { Image(systemName: \"star\") }\n  }\n}\n";
// Only an info finding (a fixed font size).
const char* const kFixedFont =
    "import SwiftUI\n\nstruct B: View {\n  var body: some View {\n"
    "    Text(\"Hi\").font(.system(size: 12))\n  }\n}\n";

class PreCommitHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::findOnPath("pre-commit") || !testing::findOnPath("git")) {
      GTEST_SKIP() << "pre-commit or git is not installed (scripts/bootstrap.sh installs them)";
    }
  }

  CommandResult git(const std::vector<std::string>& arguments, const fs::path& directory) {
    std::vector<std::string> argv{"git",
                                  "-c",
                                  "user.name=Test",
                                  "-c",
                                  "user.email=t@example.org",
                                  "-c",
                                  "commit.gpgsign=false",
                                  "-c",
                                  "init.defaultBranch=main"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto run = runProgram(argv, directory, environment());
    EXPECT_EQ(run.status, 0) << "git failed: " << run.out << run.err;
    return run;
  }

  std::vector<std::string> environment() const {
    const char* path = std::getenv("PATH");
    return {"PATH=" + testing::kestrivaneBinary().parent_path().string() + ":" +
                (path != nullptr ? path : "/usr/bin:/bin"),
            "PRE_COMMIT_HOME=" + (dir_.path() / "pre-commit-home").string(),
            "HOME=" + dir_.path().string(), "GIT_CONFIG_NOSYSTEM=1"};
  }

  // A repository holding this checkout's hook files, committed; returns its commit.
  std::string hookRepository() {
    const fs::path hooks = dir_.path() / "hooks";
    fs::create_directories(hooks / "scripts");
    fs::copy_file(testing::sourceDirectory() / ".pre-commit-hooks.yaml",
                  hooks / ".pre-commit-hooks.yaml");
    fs::copy_file(testing::sourceDirectory() / "scripts" / "pre-commit-hook.sh",
                  hooks / "scripts" / "pre-commit-hook.sh");
    git({"init", "-q"}, hooks);
    git({"add", "."}, hooks);
    git({"commit", "-q", "-m", "hooks"}, hooks);
    std::string head = git({"rev-parse", "HEAD"}, hooks).out;
    while (!head.empty() && head.back() == '\n') head.pop_back();
    return head;
  }

  // The README's configuration, with its repository replaced by the scratch one.
  std::string readmeConfiguration(const std::string& rev) const {
    const std::string readme = testing::readFile(testing::sourceDirectory() / "README.md");
    const size_t section = readme.find("**pre-commit**");
    const size_t open = readme.find("```yaml\n", section);
    const size_t close = readme.find("```\n", open + 8);
    EXPECT_TRUE(section != std::string::npos && close != std::string::npos);
    if (section == std::string::npos || close == std::string::npos) return "";
    std::istringstream lines(readme.substr(open + 8, close - open - 8));
    std::string configuration;
    for (std::string line; std::getline(lines, line);) {
      const size_t repo = line.find("- repo: ");
      const size_t revision = line.find("rev: ");
      if (repo != std::string::npos) {
        line = line.substr(0, repo) + "- repo: " + (dir_.path() / "hooks").string();
      } else if (revision != std::string::npos) {
        line = line.substr(0, revision) + "rev: " + rev;
      }
      configuration += line + "\n";
    }
    EXPECT_NE(configuration.find("id: kestrivane"), std::string::npos) << configuration;
    return configuration;
  }

  TempDir dir_;
};

TEST_F(PreCommitHookTest, StagedFilesFailOnTheChosenSeverityOnly) {
  const std::string rev = hookRepository();
  const fs::path app = dir_.path() / "app";
  fs::create_directories(app);
  git({"init", "-q"}, app);
  dir_.write("app/.pre-commit-config.yaml", readmeConfiguration(rev));
  dir_.write("app/Sources/Fine.swift", kFixedFont);
  dir_.write("app/Sources/Broken.swift", kUnlabelledButton);
  git({"add", ".pre-commit-config.yaml", "Sources/Fine.swift"}, app);

  // Broken.swift is not staged: only the info finding is checked, and it passes.
  const auto passing = runProgram({"pre-commit", "run"}, app, environment());
  EXPECT_EQ(passing.status, 0) << passing.out << passing.err;
  EXPECT_NE(passing.out.find("kestrivane (accessibility)"), std::string::npos) << passing.out;

  git({"add", "Sources/Broken.swift"}, app);
  const auto failing = runProgram({"pre-commit", "run"}, app, environment());
  EXPECT_EQ(failing.status, 1) << failing.out << failing.err;
  EXPECT_NE(failing.out.find("Broken.swift:5:5: error: [A11Y.SWIFTUI.MISSING_LABEL]"),
            std::string::npos)
      << failing.out;
  // No cache is left in the work tree.
  EXPECT_FALSE(fs::exists(app / ".kestrivane-cache"));
}

// Status 1 is also what a failed run gives (here: the output folder cannot be made, a file
// stands in its place); only then is there an "Error: " line, and the hook must fail on it.
// Before, such a run let the commit through.
TEST_F(PreCommitHookTest, AFailedRunStopsTheCommit) {
  const std::string rev = hookRepository();
  const fs::path app = dir_.path() / "app";
  fs::create_directories(app);
  git({"init", "-q"}, app);
  dir_.write("app/.pre-commit-config.yaml",
             "repos:\n  - repo: " + (dir_.path() / "hooks").string() + "\n    rev: " + rev +
                 "\n    hooks:\n      - id: kestrivane\n        args: [--fail-on, major, "
                 "--format, 'xcode,json', --output, blocked]\n");
  dir_.write("app/blocked", "a file where the output folder would go\n");
  dir_.write("app/Sources/Fine.swift", kFixedFont);  // only an info finding: status 1
  git({"add", ".pre-commit-config.yaml", "Sources/Fine.swift"}, app);

  const auto failing = runProgram({"pre-commit", "run"}, app, environment());
  EXPECT_EQ(failing.status, 1) << failing.out << failing.err;
  EXPECT_NE(failing.out.find("Error: Could not create directory "), std::string::npos)
      << failing.out;
  EXPECT_NE(failing.out.find("Failed"), std::string::npos) << failing.out;

  // The same hook with a folder it can write: the info finding passes.
  fs::remove(app / "blocked");
  const auto passing = runProgram({"pre-commit", "run", "--verbose"}, app, environment());
  EXPECT_EQ(passing.status, 0) << passing.out << passing.err;
  EXPECT_NE(passing.out.find("Fine.swift:5:"), std::string::npos) << passing.out;
}

// A staged file whose name starts with "-" is a file, not an option: the hook passes "--"
// before the file names. Before, the run ended with a usage error.
TEST_F(PreCommitHookTest, AFileNamedLikeAnOptionIsChecked) {
  const std::string rev = hookRepository();
  const fs::path app = dir_.path() / "app";
  fs::create_directories(app);
  git({"init", "-q"}, app);
  dir_.write("app/.pre-commit-config.yaml", readmeConfiguration(rev));
  dir_.write("app/-Badge.swift", kFixedFont);
  git({"add", "--", ".pre-commit-config.yaml", "-Badge.swift"}, app);
  const auto passing = runProgram({"pre-commit", "run", "--verbose"}, app, environment());
  EXPECT_EQ(passing.status, 0) << passing.out << passing.err;
  EXPECT_NE(passing.out.find("-Badge.swift:5:"), std::string::npos) << passing.out;

  dir_.write("app/-Broken.swift", kUnlabelledButton);
  git({"add", "--", "-Broken.swift"}, app);
  const auto failing = runProgram({"pre-commit", "run"}, app, environment());
  EXPECT_EQ(failing.status, 1) << failing.out << failing.err;
  EXPECT_NE(failing.out.find("-Broken.swift:5:5: error: [A11Y.SWIFTUI.MISSING_LABEL]"),
            std::string::npos)
      << failing.out;
}

}  // namespace
}  // namespace kestrivane
