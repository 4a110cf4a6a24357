// The commands the README's user guide shows, run as shown on the example app and a fixture
// app. Each command is looked up in the README first, so the guide cannot drift from what
// the tests run.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/ExternalProgram.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::CommandResult;
using testing::readFile;
using testing::TempDir;

// KESTRIVANE_SOURCE_DIR is a preprocessor definition naming the checkout's root, from which the
// README and the example apps are read.
const fs::path kSourceDir = KESTRIVANE_SOURCE_DIR;

// The static variable reads the README once, on the first call, and every later lookup shares that
// text.
const std::string& readme() {
  static const std::string text = readFile(kSourceDir / "README.md");
  return text;
}

// Runs one `kestrivane ...` line of the README in `directory`, after checking that the
// README shows it.
CommandResult runShown(const std::string& line, const fs::path& directory) {
  // Prefixing "\n" requires the command to begin a line of the README. A miss is only an EXPECT,
  // so the command still runs.
  EXPECT_NE(readme().find("\n" + line), std::string::npos) << "README does not show: " << line;
  std::istringstream words(line);
  std::string word;
  words >> word;
  // The leading "kestrivane" is checked and dropped, because runKestrivane supplies the binary
  // itself.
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
  // fs::copy creates the target folder but not its parents, hence the create_directories call
  // first.
  fs::copy(from, to, fs::copy_options::recursive);
}

TEST(ReadmeCommandsTest, QuickStartWritesTheReportsAndASummary) {
  TempDir dir;
  // The app is copied under the same relative path, so the README's "--path examples/Trailhead"
  // resolves from `dir`.
  copyApp(kSourceDir / "examples" / "Trailhead", dir.path() / "examples" / "Trailhead");
  const auto run = runShown(
      "kestrivane analyze --path examples/Trailhead --output out --format json --format md "
      "--no-cache",
      dir.path());
  // With findings present but no --fail-on given, the run ends with status 1, not 2.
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
  // Status 2 means findings at the --fail-on level; with the xcode format, the summary block is
  // not printed.
  EXPECT_EQ(ci.status, 2) << ci.out << ci.err;
  EXPECT_TRUE(contains(ci.out, ": error: [A11Y.")) << ci.out;
  EXPECT_FALSE(contains(ci.out, "Kestrivane Analysis Complete")) << ci.out;

  // This command is run directly, not through runShown, because the README does not show it; the
  // unknown severity gives status 64.
  const auto bad = testing::runKestrivane({"--path", ".", "--fail-on", "severe"}, dir.path());
  EXPECT_EQ(bad.status, 64) << bad.out << bad.err;
}

TEST(ReadmeCommandsTest, SuppressionCommentSilencesTheRuleBelowIt) {
  const std::string& text = readme();
  const size_t section = text.find("### Suppressing findings in source");
  ASSERT_NE(section, std::string::npos);
  const size_t open = text.find("```swift\n", section);
  // 9 is the length of "```swift\n", so the snippet starts right after the opening fence and ends
  // before the closing one.
  const size_t close = text.find("```\n", open + 9);
  ASSERT_NE(close, std::string::npos);
  const std::string snippet = text.substr(open + 9, close - open - 9);
  ASSERT_TRUE(contains(snippet, "// kestrivane:disable A11Y.SWIFTUI.FIXED_FONT"));

  // The snippet's code line without its comments, as the control.
  std::string unsuppressed;
  std::istringstream lines(snippet);
  for (std::string line; std::getline(lines, line);) {
    // Dropping the comment lines leaves the same code unsuppressed, which proves the rule fires
    // without them.
    if (!line.starts_with("//")) unsuppressed += line + "\n";
  }
  // The body is wrapped in a Badge view that declares `count`, so snippet code that uses `count`
  // has it in scope.
  const auto findingsFor = [](const std::string& body) {
    TempDir dir;
    dir.write(
        "app/Badge.swift",
        "struct Badge: View {\n  let count: String\n  var body: some View {\n" + body + "  }\n}\n");
    const auto run = testing::runKestrivane(
        {"analyze", "--path", "app", "--output", "out", "--no-cache"}, dir.path());
    // No --fail-on is given, so both 0 and 1 are accepted here; only the written findings matter.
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
  // Only the baseline file matters, so any status up to 2 is accepted when recording it.
  ASSERT_LE(record.status, 2) << record.out << record.err;
  ASSERT_TRUE(fs::is_regular_file(app / "baseline" / "findings.json"));

  const std::string adopt =
      "kestrivane analyze --path . --baseline baseline/findings.json --fail-on major";
  const auto unchanged = runShown(adopt, app);
  // The existing majors are all in the baseline, so --fail-on major does not fail the run and it
  // ends with 1.
  EXPECT_EQ(unchanged.status, 1) << unchanged.out << unchanged.err;
  EXPECT_TRUE(contains(unchanged.out, "New findings: 0\n")) << unchanged.out;
  // The baseline run still writes its summary to the default reports folder.
  EXPECT_TRUE(fs::is_regular_file(app / "kestrivane-reports" / "summary.json"));

  // A new icon-only button is a new major finding: a regression.
  std::ofstream(app / "NewScreen.swift")
      << "struct NewScreen: View {\n  var body: some View {\n"
         "    Button(action: close) { Image(systemName: \"xmark\") }\n  }\n}\n";
  const auto regressed = runShown(adopt, app);
  // The new icon-only button gives one new major finding, and the status rises to 2.
  EXPECT_EQ(regressed.status, 2) << regressed.out << regressed.err;
  EXPECT_TRUE(contains(regressed.out, "REGRESSIONS DETECTED:")) << regressed.out;

  // A fresh current report in "out" is needed as the second input of `compare`.
  ASSERT_LE(runShown("kestrivane analyze --path . --output out", app).status, 2);
  const auto compared = runShown(
      "kestrivane compare --baseline baseline/findings.json --current out/findings.json "
      "--output cmp --fail-on major",
      app);
  // `compare` fails for the same reason as the analyze run: a new major finding against the
  // baseline.
  EXPECT_EQ(compared.status, 2) << compared.out << compared.err;
  EXPECT_TRUE(fs::is_regular_file(app / "cmp" / "summary.json"));
  EXPECT_TRUE(fs::is_regular_file(app / "cmp" / "compare.md"));
}

// The body of the first fenced block of `language` after `marker` in the README.
std::string blockAfter(const std::string& marker, const std::string& language) {
  const std::string& text = readme();
  const size_t at = text.find(marker);
  EXPECT_NE(at, std::string::npos) << "README has no " << marker;
  if (at == std::string::npos) return "";
  const std::string fence = "```" + language + "\n";
  const size_t open = text.find(fence, at);
  // The closing fence is searched only after the opening one, so the returned text runs from after
  // the opening fence to the next "```" line.
  const size_t close = text.find("```\n", open + fence.size());
  EXPECT_NE(close, std::string::npos) << marker;
  if (open == std::string::npos || close == std::string::npos) return "";
  return text.substr(open + fence.size(), close - open - fence.size());
}

// The value after `key` on its line of a YAML block, e.g. "- run: " or "sarif_file: ".
std::string yamlValue(const std::string& block, const std::string& key) {
  const size_t at = block.find(key);
  EXPECT_NE(at, std::string::npos) << key << " in\n" << block;
  if (at == std::string::npos) return "";
  const size_t start = at + key.size();
  // The value runs to the end of the key's line. If no newline follows, find gives npos and substr
  // takes the rest of the block.
  return block.substr(start, block.find('\n', start) - start);
}

// Runs a README command line that holds no quotes (words split at spaces).
CommandResult runLine(const std::string& line, const fs::path& directory) {
  // Unlike runShown, no trailing "#" comment is cut off, and no README presence check is made.
  std::istringstream words(line);
  std::string word;
  words >> word;
  EXPECT_EQ(word, "kestrivane") << line;
  std::vector<std::string> arguments;
  while (words >> word) arguments.push_back(word);
  return testing::runKestrivane(arguments, directory);
}

TEST(ReadmeCommandsTest, GitHubActionsStepAnnotatesAndWritesTheSarifItUploads) {
  TempDir dir;
  const fs::path repo = dir.path() / "repo";
  copyApp(kSourceDir / "examples" / "Trailhead", repo);
  const std::string workflow = blockAfter("**GitHub Actions**", "yaml");
  // The workflow must grant this permission for the SARIF upload it declares.
  ASSERT_TRUE(contains(workflow, "security-events: write")) << workflow;
  const auto run = runLine(yamlValue(workflow, "- run: "), repo);
  EXPECT_EQ(run.status, 2) << run.out << run.err;  // the example has major findings
  // GitHub annotations are expected, each naming a file path that begins with SwiftUI/.
  EXPECT_TRUE(contains(run.out, "\n::error file=SwiftUI/")) << run.out;
  // The uploaded path is taken from the workflow itself and resolved against the repository
  // folder.
  EXPECT_TRUE(fs::is_regular_file(repo / yamlValue(workflow, "sarif_file: ")));
}

TEST(ReadmeCommandsTest, GitLabJobWritesTheReportsItDeclares) {
  TempDir dir;
  const fs::path repo = dir.path() / "repo";
  copyApp(kSourceDir / "examples" / "Trailhead", repo);
  const std::string job = blockAfter("**GitLab CI**", "yaml");
  // The key spans the newline and indentation, so the value is the first item of the job's script
  // list.
  const auto run = runLine(yamlValue(job, "script:\n    - "), repo);
  EXPECT_EQ(run.status, 2) << run.out << run.err;
  EXPECT_TRUE(fs::is_regular_file(repo / yamlValue(job, "codequality: ")));
  EXPECT_TRUE(fs::is_regular_file(repo / yamlValue(job, "junit: ")));
}

TEST(ReadmeCommandsTest, XcodeRunScriptFailsTheBuildOnlyAtFailOn) {
  const std::string script = blockAfter("**Xcode**", "sh");
  ASSERT_TRUE(contains(script, "kestrivane analyze")) << script;
  // The working directory is kept apart from SRCROOT, so the failed case can run from `dir` with
  // SRCROOT pointing at no folder. PATH starts with this build's folder so that the script's
  // `kestrivane` is this binary.
  const auto runPhaseIn = [&](const fs::path& directory, const fs::path& sources,
                              const fs::path& derived) {
    const char* path = std::getenv("PATH");
    return testing::runProgram(
        {"bash", "-c", script}, directory,
        {"PATH=" + testing::kestrivaneBinary().parent_path().string() + ":" +
             (path != nullptr ? path : "/usr/bin:/bin"),
         "SRCROOT=" + sources.string(), "DERIVED_FILE_DIR=" + derived.string()});
  };
  const auto runPhase = [&](const fs::path& sources, const fs::path& derived) {
    return runPhaseIn(sources, sources, derived);
  };
  TempDir dir;
  copyApp(kSourceDir / "examples" / "Trailhead", dir.path() / "app");
  // The phase ends with kestrivane's own status: 2, a finding at --fail-on.
  const auto failing = runPhase(dir.path() / "app", dir.path() / "derived");
  EXPECT_EQ(failing.status, 2) << failing.out << failing.err;
  EXPECT_TRUE(contains(failing.out, ": error: [A11Y.")) << failing.out;
  // The script keeps its cache under DERIVED_FILE_DIR, which is reused by the later runs.
  EXPECT_TRUE(fs::exists(dir.path() / "derived" / "kestrivane-cache"));

  // Only an info finding: shown, and the build goes on.
  dir.write("minor/Badge.swift",
            "struct Badge: View {\n  var body: some View {\n"
            "    Text(\"1\").font(.system(size: 10))\n  }\n}\n");
  const auto passing = runPhase(dir.path() / "minor", dir.path() / "derived");
  EXPECT_EQ(passing.status, 0) << passing.out << passing.err;
  EXPECT_TRUE(contains(passing.out, ": note: [A11Y.SWIFTUI.FIXED_FONT]")) << passing.out;

  // A run that failed ends with status 1 too (here SRCROOT names no folder): it must fail the
  // build, with its "Error: " line in the log. It used to pass as "findings below --fail-on".
  const auto failed = runPhaseIn(dir.path(), dir.path() / "moved", dir.path() / "derived");
  // The phase ends with status 1 for a failed run, with the path error written to standard error
  // rather than standard output.
  EXPECT_EQ(failed.status, 1) << failed.out << failed.err;
  EXPECT_TRUE(contains(failed.err, "Error: Path not found: " + (dir.path() / "moved").string()))
      << failed.err;
}

TEST(ReadmeCommandsTest, OneLineSuppressionSilencesOnlyItsLines) {
  const std::string snippet = blockAfter("For one line only", "swift");
  ASSERT_TRUE(contains(snippet, "// kestrivane:disable-next-line A11Y.SWIFTUI.FIXED_FONT"));
  // Counts how often the rule's tag appears in the xcode output, with each search starting one
  // character past the previous match.
  const auto fixedFontLines = [](const std::string& body) {
    TempDir dir;
    dir.write(
        "app/Badge.swift",
        "struct Badge: View {\n  let count: String\n  var body: some View {\n" + body + "  }\n}\n");
    const auto run = testing::runKestrivane(
        {"analyze", "--path", "app", "--output", "out", "--no-cache", "--format", "xcode"},
        dir.path());
    EXPECT_LE(run.status, 1) << run.out << run.err;
    size_t count = 0;
    for (size_t at = run.out.find("[A11Y.SWIFTUI.FIXED_FONT]"); at != std::string::npos;
         at = run.out.find("[A11Y.SWIFTUI.FIXED_FONT]", at + 1)) {
      ++count;
    }
    return count;
  };
  // The snippet without its comments is the control: both lines are reported.
  std::string unsuppressed;
  std::istringstream lines(snippet);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("//")) continue;
    // Cuts a trailing " //" comment from a code line; where there is none, find gives npos and the
    // whole line is kept.
    unsuppressed += line.substr(0, line.find(" //")) + "\n";
  }
  EXPECT_EQ(fixedFontLines(unsuppressed), 2u) << unsuppressed;
  // With the comments in place, both fixed-font lines are suppressed.
  EXPECT_EQ(fixedFontLines(snippet), 0u) << snippet;
  // A third, uncommented line after them is still reported.
  EXPECT_EQ(fixedFontLines(snippet + "Text(count).font(.system(size: 10))\n"), 1u);
}

}  // namespace
}  // namespace kestrivane
