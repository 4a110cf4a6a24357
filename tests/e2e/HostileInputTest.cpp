// Hostile input through the real binary: each case states the exit status and the messages it
// must produce, and every case checks that the reports and the cache index left by an earlier
// good run are either untouched or replaced by complete documents.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shared/FindingsIO.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runKestrivane;
using testing::TempDir;

// One icon-only button: one major finding (the image is hidden, so only the button is
// reported), so a good run ends with status 1.
constexpr const char* kIconButton =
    "import SwiftUI\n"
    "let b = Button(action: save) { Image(systemName: \"plus\").accessibilityHidden(true) }\n";

// Builds a run's arguments with the input "app" and the output "out", both relative to the test
// directory that runKestrivane runs in; extra options come after them.
std::vector<std::string> args(std::vector<std::string> extra) {
  std::vector<std::string> all{"--path", "app", "--output", "out"};
  all.insert(all.end(), extra.begin(), extra.end());
  return all;
}

// Reserves the full size first, because several cases build strings of a million bytes or more.
std::string repeated(std::string_view piece, size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Removes every permission bit; on a directory this also stops listing and entering it.
void makeUnreadable(const fs::path& path) {
  fs::permissions(path, fs::perms::none);
}

// One hostile scenario; its fields are set positionally in hostileCases, in declaration order.
struct HostileCase {
  std::string name;
  // Prepares the hostile input below the test directory (which already holds app/Icon.swift
  // and the outputs of a good run) and returns the arguments of the run.
  std::function<std::vector<std::string>(const TempDir&)> arrange;
  // The exit status the hostile run must end with.
  int status;
  // Substrings that standard output must contain; outLacks lists substrings it must not contain.
  std::vector<std::string> outHas;
  std::vector<std::string> outLacks;
  std::string errHas;     // empty: standard error stays empty
  std::string reportHas;  // a text the new report.md holds; empty: not checked
  // When true, findings.json and report.md must be byte-identical to those of the good run;
  // otherwise they may be replaced, but only by complete documents.
  bool outputsUnchanged = false;
  bool needsPermissions = false;  // permissions do not stop root
};

std::vector<HostileCase> hostileCases() {
  // "//" plus 999,997 x's makes one comment line of 999,999 bytes, which the tool skips as
  // generated or binary.
  const std::string singleLineAscii = "//" + repeated("x", 999997);
  // 333,333 three-byte letters: 999,999 bytes but fewer than 500,000 characters, so it is
  // parsed and walked by every rule.
  const std::string singleLineWide = "let s =\"" + repeated("\u89c6", 333330) + "\"";
  // Nesting depth for the deep-nesting cases; 100,000 levels must not exhaust the stack, and the
  // sanitizer checks in the test body also apply.
  constexpr size_t kDepth = 100000;

  return {
      {"NotUtf8",
       [](const TempDir& dir) {
         // A lone high byte is not valid UTF-8, so this file becomes the one parse error, while
         // Icon.swift still yields the single finding.
         dir.write("app/Latin1.swift", "let caf\xe9 = 1\n");
         return args({"--format", "json,md"});
       },
       1,
       {"Files analyzed: 2\n", "Parse errors: 1\n", "Findings: 1\n"},
       {},
       "",
       "Latin1.swift`: Failed to read file: "},
      {"NulByte",
       [](const TempDir& dir) {
         // The explicit length keeps the bytes after the embedded NUL; the const char* constructor
         // would stop at it.
         dir.write("app/Nul.swift", std::string("let a = 1\n\0let b = 2\n", 20));
         return args({"--format", "json,md"});
       },
       1,
       {"Files analyzed: 2\n", "Parse errors: 1\n"},
       {},
       "",
       "Nul.swift`: Skipped: file appears to be generated or binary"},
      {"SingleLineOf999999AsciiBytes",
       [singleLineAscii](const TempDir& dir) {
         // Counted as analyzed but reported as a parse error, with the skip reason in the markdown
         // report.
         dir.write("app/Long.swift", singleLineAscii);
         return args({"--format", "json,md"});
       },
       1,
       {"Files analyzed: 2\n", "Parse errors: 1\n"},
       {},
       "",
       "Long.swift`: Skipped: file appears to be generated or binary"},
      {"SingleLineOf999999BytesInWideLetters",
       [singleLineWide](const TempDir& dir) {
         // Eight bytes of prefix, 999,990 bytes of three-byte letters and a closing quote also
         // total 999,999 bytes, yet this file is parsed, so no "Parse errors" line may appear.
         dir.write("app/Wide.swift", singleLineWide);
         return args({"--format", "json,md"});
       },
       1,
       {"Files analyzed: 2\n", "Findings: 1\n"},
       {"Parse errors"},
       "",
       "| Files Analyzed | 2 |"},
      {"NestedParentheses",
       [](const TempDir& dir) {
         // The whole nested expression sits on one line, and only Icon.swift may produce a
         // finding.
         dir.write("app/Parens.swift",
                   "let x = " + repeated("(", kDepth) + "1" + repeated(")", kDepth) + "\n");
         return args({"--format", "json,md"});
       },
       1,
       {"Files analyzed: 2\n", "Findings: 1\n"},
       {},
       "",
       ""},
      {"NestedClosures",
       [](const TempDir& dir) {
         // Braces open closures, so the nesting here goes through closure bodies instead of
         // parenthesized expressions.
         dir.write("app/Closures.swift",
                   "let x = " + repeated("{ ", kDepth) + repeated("}", kDepth) + "\n");
         return args({"--format", "json,md"});
       },
       1,
       {"Files analyzed: 2\n", "Findings: 1\n"},
       {},
       "",
       ""},
      {"NestedBrackets",
       [](const TempDir& dir) {
         dir.write("app/Brackets.swift",
                   "let x = " + repeated("[", kDepth) + repeated("]", kDepth) + "\n");
         return args({"--format", "json,md"});
       },
       1,
       {"Files analyzed: 2\n", "Findings: 1\n"},
       {},
       "",
       ""},
      {"NestedCallsWithTrailingClosures",
       [](const TempDir& dir) {
         // 50,000 calls, each closed by a trailing closure; there is no final newline.
         dir.write("app/Calls.swift", repeated("f(", kDepth / 2) + repeated(") {}", kDepth / 2));
         return args({"--format", "json,md"});
       },
       1,
       {"Files analyzed: 2\n", "Findings: 1\n"},
       {},
       "",
       ""},
      {"FileThatBecameUnreadable",
       [](const TempDir& dir) {
         // write returns the path, so the file is created first and then locked; it is still
         // listed but cannot be opened.
         makeUnreadable(dir.write("app/Locked.swift", kIconButton));
         return args({"--format", "json,md"});
       },
       1,
       {"Files analyzed: 2\n", "Parse errors: 1\n", "Findings: 1\n"},
       {},
       "",
       "Locked.swift`: Failed to read file: Permission denied",
       false,
       true},
      {"SubdirectoryWithoutReadPermission",
       [](const TempDir& dir) {
         // A subdirectory that cannot be listed is passed over without any stderr message; only
         // Icon.swift is discovered.
         dir.write("app/Locked/Hidden.swift", kIconButton);
         makeUnreadable(dir.path() / "app/Locked");
         return args({"--format", "json,md"});
       },
       1,
       {"Discovered 1 Swift file\n", "Findings: 1\n"},
       {},
       "",
       "",
       false,
       true},
      {"RootWithoutReadPermission",
       [](const TempDir& dir) {
         // When the root itself cannot be listed, the run stops before discovery, and the earlier
         // reports must stay untouched.
         makeUnreadable(dir.path() / "app");
         return args({"--format", "json,md"});
       },
       1,
       {},
       {"Discovered"},
       "Error: Failed to enumerate directory: ",
       "",
       true,
       true},
      {"SymbolicLinkLoops",
       [](const TempDir& dir) {
         // Self, Ping and Pong never resolve, and Again.swift is a directory, so four of the five
         // analyzed entries fail to read; the Up link back to app must not produce a second
         // finding for Icon.swift.
         fs::create_symlink("Self.swift", dir.path() / "app/Self.swift");
         fs::create_symlink("Pong.swift", dir.path() / "app/Ping.swift");
         fs::create_symlink("Ping.swift", dir.path() / "app/Pong.swift");
         fs::create_directories(dir.path() / "app/Sub");
         fs::create_directory_symlink("..", dir.path() / "app/Sub/Up");
         fs::create_directory_symlink("../Sub", dir.path() / "app/Sub/Again.swift");
         return args({"--format", "json,md"});
       },
       1,
       {"Files analyzed: 5\n", "Parse errors: 4\n", "Findings: 1\n"},
       {},
       "",
       "Self.swift`: Failed to read file: Too many levels of symbolic links"},
      {"PathThatIsASymbolicLinkLoop",
       [](const TempDir& dir) {
         fs::create_symlink("Self.swift", dir.path() / "app/Self.swift");
         // The input path itself is a self-loop, so it counts as not found and nothing is written.
         return std::vector<std::string>{"--path", "app/Self.swift", "--output", "out"};
       },
       1,
       {},
       {"Discovered"},
       "Error: Path not found: ",
       "",
       true},
      {"HostileFileNames",
       [](const TempDir& dir) {
         // The names contain a space, quotes, a line break, non-ASCII letters, a leading "--" and
         // a backslash; with Icon.swift that makes seven files and seven findings.
         for (const char* name :
              {"My View.swift", "Quote\"d 'it'.swift", "New\nLine.swift",
               "\u00dcn\u00efc\u00f8d\u00e9\u89c6.swift", "-- dash.swift", "back\\slash.swift"}) {
           dir.write(std::string("app/") + name, kIconButton);
         }
         return args({"--format", "json,md"});
       },
       1,
       {"Files analyzed: 7\n", "Findings: 7\n"},
       {"Parse errors"},
       "",
       "New\\nLine.swift:2`"},
      {"CorruptCacheIndex",
       [](const TempDir& dir) {
         // An unreadable index must be treated as if there were no cache: the run still reports
         // the finding, and stdout must not mention "Cache:".
         dir.write("cache/cache-index.json", "{ this is not json");
         return args({});
       },
       1,
       {"Findings: 1\n"},
       {"Cache:"},
       "",
       ""},
      {"TruncatedCacheIndex",
       [](const TempDir& dir) {
         // Reads the index written by the good run and keeps only its first half, so the case
         // depends on arrange running after that run.
         const std::string index = readFile(dir.path() / "cache/cache-index.json");
         dir.write("cache/cache-index.json", index.substr(0, index.size() / 2));
         return args({});
       },
       1,
       {"Findings: 1\n"},
       {"Cache:"},
       "",
       ""},
      {"ForeignCacheIndex",
       [](const TempDir& dir) {
         // An object where the checks at the end of the test expect an array of entries.
         dir.write("cache/cache-index.json", R"({"version": 3, "entries": {"Icon.swift": []}})");
         return args({});
       },
       1,
       {"Findings: 1\n"},
       {"Cache:"},
       "",
       ""},
      {"EmptyCacheIndex",
       [](const TempDir& dir) {
         dir.write("cache/cache-index.json", "");
         return args({});
       },
       1,
       {"Findings: 1\n"},
       {"Cache:"},
       "",
       ""},
      {"CacheIndexEntryOfTheWrongShape",
       [](const TempDir& dir) {
         // An entry holding the right keys with values of the wrong types.
         dir.write("cache/cache-index.json",
                   R"([{"fileStateKey": 1, "findings": {}, "relativePath": "Icon.swift",)"
                   R"( "rulesHash": "", "toolVersion": "0.1.0"}])");
         return args({});
       },
       1,
       {"Findings: 1\n"},
       {"Cache:"},
       "",
       ""},
      {"CacheIndexNestedAMillionDeep",
       [](const TempDir& dir) {
         // An array one million levels deep, which parsing must survive.
         dir.write("cache/cache-index.json", repeated("[", 1000000) + repeated("]", 1000000));
         return args({});
       },
       1,
       {"Findings: 1\n"},
       {"Cache:"},
       "",
       ""},
      {"CacheIndexThatIsADirectory",
       [](const TempDir& dir) {
         // A directory takes the index's place, so saving fails with only a warning; the findings
         // are still written and reported.
         fs::remove(dir.path() / "cache/cache-index.json");
         dir.write("cache/cache-index.json/keep", "");
         return args({"--format", "json,md"});
       },
       1,
       {"Findings: 1\n"},
       {},
       "Warning: Could not save the cache: ",
       "| Total Findings | 1 |"},
      {"CacheDirectoryThatIsAFile",
       [](const TempDir& dir) {
         // With the cache location taken by a regular file, the run fails before analysis and
         // leaves the reports untouched.
         fs::remove_all(dir.path() / "cache");
         dir.write("cache", "a file, not a directory");
         return args({});
       },
       1,
       {},
       {"Kestrivane Analysis Complete"},
       "Error: ",
       "",
       true},
      {"FifoNamedLikeASourceFile",
       [](const TempDir& dir) {
         // Opening a FIFO for reading blocks until a writer appears, so the tool must report the
         // read failure instead of hanging.
         if (::mkfifo((dir.path() / "app/Pipe.swift").c_str(), 0644) != 0) {
           ADD_FAILURE() << "mkfifo failed";
         }
         return args({"--format", "json,md"});
       },
       1,
       {"Files analyzed: 2\n", "Parse errors: 1\n", "Findings: 1\n"},
       {},
       "",
       "Pipe.swift`: Failed to read file: "},
      {"BaselineNestedAMillionDeep",
       [](const TempDir& dir) {
         // Each repetition adds an object and an array, so the nesting is 600,001 levels deep; the
         // baseline is dropped and the run continues.
         dir.write("base.json", "[" + repeated("{\"a\":[", 300000) + repeated("]}", 300000) + "]");
         return args({"--baseline", "base.json"});
       },
       1,
       {"Warning: Could not load baseline from ", "Continuing without baseline comparison...\n"},
       {"Baseline Comparison"},
       "",
       ""},
      {"ConfigurationWithDeeplyNestedOptions",
       [](const TempDir& dir) {
         // An invalid configuration stops the run with status 64 before discovery, unlike an
         // invalid baseline, which only produces a warning.
         dir.write(
             "cfg.json",
             R"({"rules": {"A11Y.SWIFTUI.MISSING_LABEL": {"enabled": true, "options": {"x": )" +
                 repeated("[", 1000000) + repeated("]", 1000000) + "}}}}");
         return args({"--config", "cfg.json"});
       },
       64,
       {"Configuration error: Invalid JSON in "},
       {"Discovered"},
       "",
       "",
       true},
      {"GarbageBaseline",
       [](const TempDir& dir) {
         dir.write("base.json", "\x89PNG\r\n\x1a\n garbage");
         return args({"--baseline", "base.json"});
       },
       1,
       {"Warning: Could not load baseline from ", "Continuing without baseline comparison...\n",
        "Findings: 1\n"},
       {"Baseline Comparison"},
       "",
       ""},
      {"EmptyBaseline",
       [](const TempDir& dir) {
         dir.write("base.json", "");
         return args({"--baseline", "base.json"});
       },
       1,
       {"Warning: Could not load baseline from ", "Continuing without baseline comparison...\n"},
       {"Baseline Comparison"},
       "",
       ""},
      {"BaselineOfTheWrongShape",
       [](const TempDir& dir) {
         // Valid JSON, but not the array shape that a baseline needs.
         dir.write("base.json", R"({"findings": []})");
         return args({"--baseline", "base.json"});
       },
       1,
       {"Warning: Could not load baseline from ", "Continuing without baseline comparison...\n"},
       {"Baseline Comparison"},
       "",
       ""},
      {"BaselineThatIsADirectory",
       [](const TempDir& dir) {
         // The warning must name the baseline path, followed by the reason.
         fs::create_directory(dir.path() / "base.json");
         return args({"--baseline", "base.json"});
       },
       1,
       {"Warning: Could not load baseline from ",
        "base.json: ", "Continuing without baseline comparison...\n"},
       {"Baseline Comparison"},
       "",
       ""},
      {"GarbageConfiguration",
       [](const TempDir& dir) {
         dir.write("cfg.json", "{{ not json");
         return args({"--config", "cfg.json"});
       },
       64,
       {"Configuration error: Invalid JSON in ", "cfg.json: "},
       {"Discovered"},
       "",
       "",
       true},
      {"EmptyConfiguration",
       [](const TempDir& dir) {
         dir.write("cfg.json", "");
         return args({"--config", "cfg.json"});
       },
       64,
       {"Configuration error: Invalid JSON in "},
       {"Discovered"},
       "",
       "",
       true},
      {"ConfigurationOfTheWrongShape",
       [](const TempDir& dir) {
         dir.write("cfg.json", R"({"exclude": "Sources", "rules": []})");
         return args({"--config", "cfg.json"});
       },
       64,
       {"Configuration error: Invalid JSON in "},
       {"Discovered"},
       "",
       "",
       true},
      {"ConfigurationThatIsAnArray",
       [](const TempDir& dir) {
         dir.write("cfg.json", "[]");
         return args({"--config", "cfg.json"});
       },
       64,
       {"Configuration error: Invalid JSON in "},
       {"Discovered"},
       "",
       "",
       true},
      {"ConfigurationThatIsADirectory",
       [](const TempDir& dir) {
         // A configuration path that cannot be read as a file gives status 1 with an error on
         // stderr, not the configuration error with status 64.
         fs::create_directory(dir.path() / "cfg.json");
         return args({"--config", "cfg.json"});
       },
       1,
       {},
       {"Discovered"},
       "Error: ",
       "",
       true},
      {"DiscoveredConfigurationThatIsADirectory",
       [](const TempDir& dir) {
         // A directory with the name of the configuration file looked up inside the analyzed path
         // fails the same way.
         fs::create_directory(dir.path() / "app/.kestrivanerc.json");
         return args({});
       },
       1,
       {},
       {"Discovered"},
       "Error: ",
       "",
       true},
      {"OutputDirectoryBelowARegularFile",
       [](const TempDir& dir) {
         // The output directory cannot be created below a regular file, so nothing is written and
         // no summary is printed.
         dir.write("blocker", "a file, not a directory");
         return std::vector<std::string>{"--path", "app", "--output", "blocker/out"};
       },
       1,
       {},
       {"Wrote: ", "Kestrivane Analysis Complete"},
       "Error: Could not create directory ",
       "",
       true},
      {"ZeroJobs",
       [](const TempDir&) {
         // Zero and negative job counts are rejected as usage errors with status 64, and the
         // message names the option.
         return args({"--jobs", "0"});
       },
       64,
       {},
       {"No accessibility issues found!"},
       "--jobs",
       "",
       true},
      {"NegativeJobs",
       [](const TempDir&) {
         return args({"--jobs", "-1"});
       },
       64,
       {},
       {"No accessibility issues found!"},
       "--jobs",
       "",
       true},
      {"TenThousandJobs",
       [](const TempDir& dir) {
         // Twenty more copies of the icon button plus Icon.swift give 21 files and 21 findings; a
         // job count far above the file count is accepted.
         for (int i = 0; i < 20; ++i)
           dir.write("app/F" + std::to_string(i) + ".swift", kIconButton);
         return args({"--jobs", "10000", "--verbose", "--format", "json,md"});
       },
       1,
       {"Using 10000 parallel jobs\n", "Files analyzed: 21\n", "Findings: 21\n"},
       {},
       "",
       "| Files Analyzed | 21 |"},
      {"NestedGlobstarExclude",
       [](const TempDir&) {
         // Eight stacked globstars still match app/Icon.swift, so nothing is discovered and the
         // run succeeds with status 0.
         return args({"--exclude", "**/**/**/**/**/**/**/**/Icon.swift"});
       },
       0,
       {"Discovered 0 Swift files\n", "No accessibility issues found!\n"},
       {},
       "",
       ""},
      {"LongRunsOfStars",
       [](const TempDir&) {
         // Patterns of 20,000 stars, 5,000 "*?" pairs and 3,001 globstar segments must still be
         // matched, leaving exactly Icon.swift.
         return args({"--include", repeated("*", 20000) + "Icon.swift", "--exclude",
                      repeated("*?", 5000) + "Missing.swift", "--exclude",
                      "**" + repeated("/**", 3000) + "/Nothing"});
       },
       1,
       {"Discovered 1 Swift file\n", "Findings: 1\n"},
       {},
       "",
       ""},
  };
}

// Leftovers of an interrupted atomic write, in either naming scheme.
bool hasTemporaryFiles(const fs::path& directory) {
  // The error_code overload turns a missing or non-directory path into an empty loop instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    // Any name containing ".tmp" anywhere counts.
    if (name.find(".tmp") != std::string::npos) return true;
  }
  return false;
}

// The file must still exist. If mustBeSame is set it must be byte-identical; otherwise a changed
// file must pass isComplete.
void expectIntact(const fs::path& file, const std::string& before,
                  const std::function<bool(const std::string&)>& isComplete, bool mustBeSame) {
  ASSERT_TRUE(fs::exists(file)) << file;
  const std::string now = readFile(file);
  if (mustBeSame) {
    EXPECT_EQ(now, before) << file << " changed";
  } else if (now != before) {
    EXPECT_TRUE(isComplete(now)) << file << " is not a complete document:\n" << now.substr(0, 400);
  }
}

class HostileInputTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputTest, FailsAsStatedAndDamagesNothing) {
  const HostileCase& hostile = GetParam();
  // The skip happens before any setup, so cases that rely on permissions leave no files behind.
  if (hostile.needsPermissions && ::geteuid() == 0) {
    GTEST_SKIP() << "permissions do not stop root";
  }
  TempDir dir;
  dir.write("app/Icon.swift", kIconButton);
  // Both runs share this cache directory, so the hostile run meets the index that the good run
  // left.
  const std::vector<std::string> common{"--cache-dir", "cache"};

  // A good run first: its reports and cache index are what the hostile run must not damage.
  auto goodArguments = args({"--format", "json,md"});
  goodArguments.insert(goodArguments.end(), common.begin(), common.end());
  const auto good = runKestrivane(goodArguments, dir.path());
  // The one major finding makes the good run end with status 1, as the comment on kIconButton
  // states.
  ASSERT_EQ(good.status, 1) << good.out << good.err;
  const fs::path findingsFile = dir.path() / "out/findings.json";
  const fs::path reportFile = dir.path() / "out/report.md";
  const fs::path indexFile = dir.path() / "cache/cache-index.json";
  const std::string findingsBefore = readFile(findingsFile);
  const std::string reportBefore = readFile(reportFile);
  // Decoding here also confirms that the baseline findings file is a complete document.
  ASSERT_EQ(FindingsIO::decode(findingsBefore).size(), 1u);

  // arrange runs after the good run, so cases can read, replace or delete the outputs and the
  // cache it wrote.
  auto arguments = hostile.arrange(dir);
  arguments.insert(arguments.end(), common.begin(), common.end());
  // Read after arrange, so an unchanged hostile index counts as unchanged and is not validated as
  // a fresh save.
  const std::string indexBefore = readFile(indexFile);
  const auto run = runKestrivane(arguments, dir.path());

  EXPECT_EQ(run.status, hostile.status) << run.out << run.err;
  for (const auto& text : hostile.outHas) {
    EXPECT_NE(run.out.find(text), std::string::npos) << "missing: " << text << "\n" << run.out;
  }
  for (const auto& text : hostile.outLacks) {
    EXPECT_EQ(run.out.find(text), std::string::npos) << "unexpected: " << text << "\n" << run.out;
  }
  if (hostile.errHas.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(hostile.errHas), std::string::npos) << run.err;
  }
  // Sanitizer reports fail every case, even one whose errHas allows other stderr text.
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;

  for (const auto& directory : {dir.path() / "out", dir.path() / "cache"}) {
    EXPECT_FALSE(hasTemporaryFiles(directory)) << directory;
  }
  expectIntact(
      findingsFile, findingsBefore,
      [](const std::string& text) {
        // decode throws FindingsIOError on a truncated or malformed document, which is read here
        // as incomplete.
        try {
          (void)FindingsIO::decode(text);
          return true;
        } catch (const FindingsIOError&) {
          return false;
        }
      },
      hostile.outputsUnchanged);
  expectIntact(
      reportFile, reportBefore,
      [](const std::string& text) {
        // A complete report starts with its title line and ends with a newline; a cut-off write
        // fails either test.
        return text.starts_with("# Kestrivane Report\n") && text.ends_with("\n");
      },
      hostile.outputsUnchanged);
  if (!hostile.reportHas.empty()) {
    EXPECT_NE(readFile(reportFile).find(hostile.reportHas), std::string::npos)
        << readFile(reportFile);
  }
  // The cache index is the old one, or a complete new array of entries.
  const std::string index = readFile(indexFile);
  // Only a regular file that changed is checked; parsing with exceptions off makes garbage fail
  // the is_array assertion.
  if (fs::is_regular_file(indexFile) && index != indexBefore) {
    const auto json = nlohmann::json::parse(index, nullptr, false);
    ASSERT_TRUE(json.is_array()) << index.substr(0, 400);
    for (const auto& entry : json) {
      // Every entry of a newly written index must carry all five keys.
      for (const char* key :
           {"fileStateKey", "findings", "relativePath", "rulesHash", "toolVersion"}) {
        EXPECT_TRUE(entry.contains(key)) << key;
      }
    }
  }
}

// Each case's name becomes the test name, so names must be unique and contain only letters, digits
// and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Inputs, HostileInputTest, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return info.param.name; });

// A file name with a line break must survive into the findings file unchanged, so that the
// finding points at the real file.
TEST(HostileFileNameTest, FindingsNameTheRealFiles) {
  TempDir dir;
  const std::vector<std::string> names{"My View.swift", "Quote\"d 'it'.swift", "New\nLine.swift",
                                       "\u00dcn\u00efc\u00f8d\u00e9.swift"};
  for (const auto& name : names) dir.write("app/" + name, kIconButton);
  // Runs without a cache, so no cache state can affect this check.
  const auto run = runKestrivane({"--path", "app", "--output", "out", "--no-cache"}, dir.path());
  ASSERT_EQ(run.status, 1) << run.out << run.err;
  const auto findings = FindingsIO::decode(readFile(dir.path() / "out/findings.json"));
  ASSERT_EQ(findings.size(), names.size());
  std::vector<std::string> files;
  for (const auto& finding : findings) {
    // A reported path that exists on disk proves that the line break and quotes survived unescaped
    // in findings.json.
    EXPECT_TRUE(fs::exists(finding.location().file)) << finding.location().file;
    files.push_back(fs::path(finding.location().file).filename().string());
  }
  std::vector<std::string> expected = names;
  // Both lists are sorted, so this test checks which files are named, not the order of the
  // findings.
  std::sort(expected.begin(), expected.end());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, expected);
}

// Control characters in a file name are written as visible escapes in the line-oriented
// outputs, so one finding stays one line and a name cannot forge a diagnostic of its own; the
// findings file keeps the real name (above).
TEST(HostileFileNameTest, LineOrientedOutputsShowControlCharactersAsEscapes) {
  constexpr const char* kImage = "import SwiftUI\nlet image = Image(\"logo\")\n";
  TempDir dir;
  dir.write("app/New\nLine.swift", kImage);
  dir.write("app/Esc\x1b[31mRed.swift", kImage);
  const auto run = runKestrivane(
      {"--path", "app", "--output", "out", "--no-cache", "--format", "json,md,xcode"}, dir.path());
  ASSERT_EQ(run.status, 1) << run.out << run.err;
  const std::string app = (dir.path() / "app").string();

  const std::string report = readFile(dir.path() / "out/report.md");
  EXPECT_NE(report.find("- **Location**: `" + app + "/Esc\\u{1B}[31mRed.swift:2`\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("- **Location**: `" + app + "/New\\nLine.swift:2`\n"), std::string::npos)
      << report;

  std::vector<std::string> diagnostics;
  // Splits stdout into lines; the break on npos must come before end + 1, because npos + 1 wraps
  // to 0 and the loop would start over.
  for (size_t start = 0, end; start < run.out.size(); start = end + 1) {
    end = run.out.find('\n', start);
    const std::string line = run.out.substr(start, end - start);
    if (line.find(": warning: [") != std::string::npos) diagnostics.push_back(line);
    if (end == std::string::npos) break;
  }
  // Exactly one warning line per file: a raw escape or line break in a name must not add or split
  // a diagnostic.
  ASSERT_EQ(diagnostics.size(), 2u) << run.out;
  EXPECT_TRUE(diagnostics[0].starts_with(app + "/Esc\\u{1B}[31mRed.swift:2:13: warning: ["))
      << diagnostics[0];
  EXPECT_TRUE(diagnostics[1].starts_with(app + "/New\\nLine.swift:2:13: warning: ["))
      << diagnostics[1];
  // Neither the report nor stdout may contain the raw escape byte or a line break directly before
  // "Line.swift".
  for (const std::string& text : {report, run.out}) {
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find("\nLine.swift"), std::string::npos);
  }
}

}  // namespace
}  // namespace kestrivane
