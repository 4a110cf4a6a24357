/*
 * Tests the search for Swift files under a root. findSwiftFiles returns full paths sorted
 * byte-wise after dropping hidden, generated, ignored and oversized files and applying the include
 * and exclude patterns of FileFilterConfig. walk does the same through an injectable
 * DirectoryLister and also returns the directories it could not list. A root that is a single file
 * skips the filters but not the size limit. Precise mode walks local packages. Pattern matching
 * and wildcard conversion are tested directly.
 */
#include "engine/FileWalker.h"

#include <filesystem>
#include <map>
#include <set>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Walks a fresh tree of `files` (relative paths) and returns the found paths relative to it.
std::vector<std::string> walk(const std::vector<std::string>& files,
                              const FileFilterConfig& config = {}) {
  // Each call gets a fresh tree, so no case sees another case's files.
  TempDir dir;
  for (const auto& file : files) dir.write(file, "let x = 1\n");
  std::vector<std::string> found;
  for (const auto& path : FileWalker::findSwiftFiles(dir.path().string(), config)) {
    // Cuts the root and its separator, so results are relative paths in the order the walker gave
    // them.
    found.push_back(path.substr(dir.path().string().size() + 1));
  }
  return found;
}

using Paths = std::vector<std::string>;

TEST(FileWalkerTest, DirectoryWalkFilters) {
  struct Case {
    const char* name;
    Paths files;
    FileFilterConfig config;
    Paths expected;
  };
  // Each config lists exclude patterns, then include patterns, then the size limit. The expected
  // lists show that uppercase sorts before lowercase, that ignored directory names match in any
  // case (Sources/Build is dropped like build), that names ending in Assets.swift or
  // Localizable.swift are dropped even with a prefix, and that wildcard patterns ignore case while
  // plain ones do not.
  const std::vector<Case> cases{
      {"sorted byte-wise",
       {"a.swift", "B.swift", "sub/c.swift"},
       {},
       {"B.swift", "a.swift", "sub/c.swift"}},
      {"extension is case-sensitive", {"Foo.SWIFT", "Foo.swift", "notes.md"}, {}, {"Foo.swift"}},
      {"generated names",
       {"Localizable.swift", "R.generated.swift", "Model.pb.swift", "Service.grpc.swift",
        "Api.mock.swift", "Assets.swift", "MyAssets.swift", "AppLocalizable.swift", "Keep.swift"},
       {},
       {"Keep.swift"}},
      {"hidden entries", {".Hidden.swift", ".hid/A.swift", "Shown.swift"}, {}, {"Shown.swift"}},
      {"ignored directories",
       {"Pods/Lib/A.swift", "build/B.swift", "vendor/x/C.swift", "Generated/D.swift",
        "Sources/Build/E.swift", "Sources/F.swift"},
       {},
       {"Sources/F.swift"}},
      {"plain include is a case-sensitive substring",
       {"Sources/A.swift", "sources/B.swift", "Other/C.swift"},
       {{}, {"Sources"}, FileFilterConfig::defaultMaxFileSize},
       {"Sources/A.swift"}},
      {"wildcard include ignores case",
       {"HomeView.swift", "Home.swift", "sub/settingsview.swift"},
       {{}, {"*view.swift"}, FileFilterConfig::defaultMaxFileSize},
       {"HomeView.swift", "sub/settingsview.swift"}},
      {"exclude patterns",
       {"AppTests.swift", "sub/apptests.swift", "App.swift", "Mocks/M.swift"},
       {{"**/*Tests.swift", "Mocks"}, {}, FileFilterConfig::defaultMaxFileSize},
       {"App.swift"}},
  };
  for (const auto& c : cases) EXPECT_EQ(walk(c.files, c.config), c.expected) << c.name;
}

TEST(FileWalkerTest, SizeLimitTakesFilesAtTheLimit) {
  TempDir dir;
  // Kept at exactly the limit and dropped one byte over, so the test is size at most maxFileSize.
  dir.write("Exact.swift", std::string(1000, 'a'));
  dir.write("Over.swift", std::string(1001, 'a'));
  FileFilterConfig config;
  config.maxFileSize = 1000;
  const auto found = FileWalker::findSwiftFiles(dir.path().string(), config);
  EXPECT_EQ(found, Paths{(dir.path() / "Exact.swift").string()});

  // A single-file root obeys the same limit.
  EXPECT_EQ(FileWalker::findSwiftFiles((dir.path() / "Exact.swift").string(), config).size(), 1u);
  EXPECT_TRUE(FileWalker::findSwiftFiles((dir.path() / "Over.swift").string(), config).empty());
}

TEST(FileWalkerTest, SingleFileRootSkipsTheFilters) {
  TempDir dir;
  // In a directory walk, both the Pods folder and the exclude pattern would drop this file.
  const auto pod = dir.write("Pods/Lib/Foo.swift", "x");
  dir.write("README.md", "x");
  FileFilterConfig config;
  config.excludePatterns = {"Foo"};
  EXPECT_EQ(FileWalker::findSwiftFiles(pod.string(), config), Paths{pod.string()});
  // The extension check still applies: a single file that is not Swift gives nothing.
  EXPECT_TRUE(FileWalker::findSwiftFiles((dir.path() / "README.md").string(), {}).empty());
  // Relative components are standardised away.
  EXPECT_EQ(FileWalker::findSwiftFiles((dir.path() / "Pods/./Lib/../Lib/Foo.swift").string(), {}),
            Paths{pod.string()});
}

TEST(FileWalkerTest, PreciseModeWalksTheAppsOwnPackages) {
  struct Case {
    const char* name;
    Paths files;
    Paths expectedDefault;
    Paths expectedPrecise;
  };
  // In precise mode a folder counts as a package only if it holds Package.swift and lies below
  // some Packages directory. Dependency folders such as SourcePackages/checkouts, Pods, Carthage
  // and DerivedData stay ignored even with that layout. A root Package.swift is found in both
  // modes as a plain Swift file.
  const std::vector<Case> cases{
      {"package under Packages/",
       {"Packages/Core/Package.swift", "Packages/Core/Sources/Core/View.swift"},
       {},
       {"Packages/Core/Package.swift", "Packages/Core/Sources/Core/View.swift"}},
      {"Packages/ deeper in the tree, package in a group folder",
       {"Modules/Packages/Features/Login/Package.swift",
        "Modules/Packages/Features/Login/Sources/Login.swift"},
       {},
       {"Modules/Packages/Features/Login/Package.swift",
        "Modules/Packages/Features/Login/Sources/Login.swift"}},
      {"no manifest: not a package", {"Packages/Loose/View.swift"}, {}, {}},
      {"a manifest beside Packages/ does not count",
       {"Package.swift", "Packages/Loose/View.swift"},
       {"Package.swift"},
       {"Package.swift"}},
      {"other ignores still apply inside a package",
       {"Packages/Core/Package.swift", "Packages/Core/Sources/Generated/G.swift",
        "Packages/Core/.build/checkouts/Dep/Sources/D.swift",
        "Packages/Core/Sources/Core.pb.swift"},
       {},
       {"Packages/Core/Package.swift"}},
      {"dependency checkouts stay ignored",
       {"SourcePackages/checkouts/Dep/Package.swift",
        "SourcePackages/checkouts/Dep/Sources/D.swift", "Pods/Dep/Package.swift",
        "Carthage/Checkouts/Dep/Package.swift",
        "DerivedData/App/SourcePackages/checkouts/Dep/Packages/Sub/Package.swift"},
       {},
       {}},
  };
  FileFilterConfig precise;
  precise.walkLocalPackages = true;
  for (const auto& c : cases) {
    EXPECT_EQ(walk(c.files), c.expectedDefault) << c.name;
    EXPECT_EQ(walk(c.files, precise), c.expectedPrecise) << c.name;
  }

  // A walk rooted inside the package sees it too.
  TempDir dir;
  dir.write("Packages/Core/Package.swift", "x");
  const auto view = dir.write("Packages/Core/Sources/View.swift", "x");
  const auto root = (dir.path() / "Packages/Core/Sources").string();
  // By default the Packages component above this root still rules the files out. Precise mode sees
  // the package even though its manifest lies above the root.
  EXPECT_TRUE(FileWalker::findSwiftFiles(root, {}).empty());
  EXPECT_EQ(FileWalker::findSwiftFiles(root, precise), Paths{view.string()});
}

TEST(FileWalkerTest, FragmentsAboveTheRootCount) {
  TempDir dir;
  dir.write("build/App/A.swift", "x");
  // The root lies under a build directory, so its files are dropped: components above the root are
  // checked too.
  EXPECT_TRUE(FileWalker::findSwiftFiles((dir.path() / "build/App").string(), {}).empty());
}

TEST(FileWalkerTest, MissingRootFailsWithThePathAsGiven) {
  try {
    // A relative root that does not exist is reported exactly as passed, not made absolute.
    FileWalker::findSwiftFiles("nope-does-not-exist", {});
    FAIL() << "expected a failure";
  } catch (const FileWalkerError& error) {
    EXPECT_EQ(std::string(error.what()), "Path not found: nope-does-not-exist");
    EXPECT_EQ(error.kind(), FileWalkerError::Kind::pathNotFound);
  }
}

TEST(FileWalkerTest, LinkLoopsAndUnreadableDirectoriesDoNotStopTheWalk) {
  TempDir dir;
  dir.write("A.swift", "x");
  dir.write("locked/Hidden.swift", "x");
  // A link back to the root must not be followed into an endless walk; the result holds A.swift
  // only once.
  fs::create_directory_symlink(dir.path(), dir.path() / "loop");
  fs::permissions(dir.path() / "locked", fs::perms::none);
  const auto found = FileWalker::findSwiftFiles(dir.path().string(), {});
  // Permissions are restored before any check or skip, so TempDir can delete the tree.
  fs::permissions(dir.path() / "locked", fs::perms::owner_all);
  // Skipped only after the walk, because root can read the locked directory and would find
  // Hidden.swift.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  EXPECT_EQ(found, Paths{(dir.path() / "A.swift").string()});
}

TEST(FileWalkerTest, UnreadableRootFailsToEnumerate) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  TempDir dir;
  fs::create_directory(dir.path() / "root");
  fs::permissions(dir.path() / "root", fs::perms::none);
  const std::string root = (dir.path() / "root").string();
  try {
    FileWalker::findSwiftFiles(root, {});
    ADD_FAILURE() << "expected a failure";
  } catch (const FileWalkerError& error) {
    EXPECT_EQ(std::string(error.what()), "Failed to enumerate directory: " + root);
  }
  // Reached even after a failed check, because ADD_FAILURE and EXPECT do not return, so the tree
  // can be removed.
  fs::permissions(dir.path() / "root", fs::perms::owner_all);
}

// Lists like the real file system, except that the named directories fail: with an error
// before any entry, or after handing over their first entry (in name order).
DirectoryLister failingLister(std::map<fs::path, std::pair<std::errc, bool>> failures) {
  // Keys must equal the paths the walker passes, so they are built from the same root. With
  // afterFirstEntry set, the first entry by name is handed over before the error, imitating a
  // listing that breaks part way.
  return [failures](const fs::path& directory, const DirectoryEntrySink& onEntry) {
    const auto failure = failures.find(directory);
    if (failure == failures.end()) return FileWalker::listDirectoryEntries(directory, onEntry);
    const auto [code, afterFirstEntry] = failure->second;
    if (afterFirstEntry) {
      std::set<fs::path> names;
      for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path());
      onEntry(fs::directory_entry(*names.begin()));
    }
    return std::make_error_code(code);
  };
}

TEST(FileWalkerTest, DirectoriesThatCannotBeListedAreSkippedAndReported) {
  TempDir dir;
  for (const char* file : {"A.swift", "broken/B.swift", "broken/C.swift", "gone/D.swift",
                           "gone/deeper/E.swift", "locked/F.swift", "sub/G.swift"}) {
    dir.write(file, "x");
  }
  const fs::path root = dir.path();
  // broken fails after one entry, so B.swift is kept and C.swift lost; gone fails at once, which
  // also hides its deeper folder; locked fails with permission denied.
  const auto listing =
      FileWalker::walk(root.string(), {},
                       failingLister({{root / "broken", {std::errc::io_error, true}},
                                      {root / "gone", {std::errc::filename_too_long, false}},
                                      {root / "locked", {std::errc::permission_denied, false}}}));
  EXPECT_EQ(listing.files, (Paths{(root / "A.swift").string(), (root / "broken/B.swift").string(),
                                  (root / "sub/G.swift").string()}));
  // Unreadable by permission is an intended restriction and stays quiet.
  EXPECT_EQ(listing.unlisted,
            (std::vector<UnlistedDirectory>{{(root / "broken").string(), "Input/output error"},
                                            {(root / "gone").string(), "File name too long"}}));
  EXPECT_EQ(describe(listing.unlisted[0]),
            "Could not list " + (root / "broken").string() + ": Input/output error");
}

TEST(FileWalkerTest, RootThatCannotBeListedFailsUnlessPartlyListed) {
  TempDir dir;
  dir.write("A.swift", "x");
  dir.write("B.swift", "x");
  const std::string root = dir.path().string();
  try {
    // A root that yields no entry at all is a hard failure.
    FileWalker::walk(root, {}, failingLister({{dir.path(), {std::errc::io_error, false}}}));
    ADD_FAILURE() << "expected a failure";
  } catch (const FileWalkerError& error) {
    EXPECT_EQ(std::string(error.what()), "Failed to enumerate directory: " + root);
  }
  const auto partly =
      FileWalker::walk(root, {}, failingLister({{dir.path(), {std::errc::io_error, true}}}));
  // A root that gave an entry before failing returns partly and lists itself as unlisted.
  EXPECT_EQ(partly.files, Paths{(dir.path() / "A.swift").string()});
  EXPECT_EQ(partly.unlisted, (std::vector<UnlistedDirectory>{{root, "Input/output error"}}));
}

TEST(FileWalkerTest, PatternMatching) {
  struct Case {
    const char* pattern;
    const char* path;
    bool matches;
  };
  const std::vector<Case> cases{
      {"Tests", "/p/AppTests.swift", true},
      {"Tests", "/p/apptests.swift", false},
      {"*.generated.swift", "/p/X.GENERATED.swift", true},
      {"**/*Tests.swift", "/p/AppTests.swift", true},
      {"**/*Tests.swift", "/p/apptests.swift", true},
      {"**/Generated/**", "/p/MyGeneratedView.swift", true},
      {"Sources/?oo.swift", "/p/Sources/Foo.swift", true},
      {"Sources/?oo.swift", "/p/Sources/zoo.swift", true},
      {"Sources/?oo.swift", "/p/Sources/oo.swift", false},
      {"*.swift", "/p/a/b.txt", false},
      {"a+(b)*", "/p/a+(b)c.swift", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileFilterConfig::matchesPattern(c.path, c.pattern), c.matches)
        << c.pattern << " on " << c.path;
  }
  EXPECT_EQ(PathPattern::wildcardToExpression("**/*Tests.swift"), "(.*/)?[^/]*Tests\\.swift");
  EXPECT_EQ(PathPattern::wildcardToExpression("**/Generated/**"), "(.*/)?Generated(/.*)?");
  EXPECT_EQ(PathPattern::wildcardToExpression("Sources/?oo.swift"), "Sources/.oo\\.swift");
}

TEST(FileWalkerTest, IncludeAndExcludeDecisions) {
  FileFilterConfig config;
  // With no include patterns every path is included; with several, one match is enough.
  EXPECT_TRUE(config.matchesInclude("/p/A.swift"));
  config.includePatterns = {"Nope", "*.swift"};
  EXPECT_TRUE(config.matchesInclude("/p/A.swift"));
  EXPECT_TRUE(config.shouldExclude("/p/.git/A.swift"));
  EXPECT_FALSE(config.shouldExclude("/p/Pods"));  // a directory's own path has no slash at its end
  EXPECT_TRUE(config.shouldExclude("/p/Pods/A.swift"));
}

}  // namespace
}  // namespace kestrivane
