// Runs that meet a failure on the side (a cache index that cannot be saved, a directory that
// cannot be listed) still analyse and report every file they can reach, warn on standard
// error, and end with the status their findings give.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shared/FindingsIO.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runKestrivane;
using testing::TempDir;

// An image without a label: one minor finding, so `--fail-on minor` ends with status 2 (a
// failed run ends with 1).
constexpr const char* kImage = "import SwiftUI\nlet image = Image(\"logo\")\n";

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

bool hasTemporaryFiles(const fs::path& directory) {
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().filename().string().find(".tmp") != std::string::npos) return true;
  }
  return false;
}

// Both report files hold the run's one finding.
void expectReportsWritten(const fs::path& out) {
  EXPECT_EQ(FindingsIO::decode(readFile(out / "findings.json")).size(), 1u);
  EXPECT_NE(readFile(out / "report.md").find("| Total Findings | 1 |"), std::string::npos);
}

const std::vector<std::string> kCachedRun{"--path",      "app",     "--output",  "out",
                                          "--format",    "json,md", "--fail-on", "minor",
                                          "--cache-dir", "cache"};

TEST(PartialFailureTest, CacheIndexThatIsADirectoryKeepsTheResults) {
  TempDir dir;
  dir.write("app/Icon.swift", kImage);
  dir.write("cache/cache-index.json/keep", "");
  const auto run = runKestrivane(kCachedRun, dir.path());
  EXPECT_EQ(run.status, 2) << run.out << run.err;
  EXPECT_EQ(run.err, "Warning: Could not save the cache: " +
                         (dir.path() / "cache/cache-index.json").string() + ": Is a directory\n");
  EXPECT_NE(run.out.find("\nFindings: 1\n"), std::string::npos) << run.out;
  expectReportsWritten(dir.path() / "out");
  EXPECT_FALSE(hasTemporaryFiles(dir.path() / "cache"));
}

// Mounts a tiny file system for the cache and fills it. Needs a mount namespace of its own
// (root, and a kernel that allows it); the mount goes when the object does.
class FullCacheFileSystem {
 public:
  explicit FullCacheFileSystem(const fs::path& directory) : directory_(directory) {
    fs::create_directories(directory);
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", directory.c_str(), "tmpfs", 0, "size=4k") != 0) {
      return;
    }
    mounted_ = true;
    std::ofstream filler(directory / "filler", std::ios::binary);
    const std::string page(4096, 'x');
    for (int i = 0; i < 4 && filler; ++i) filler.write(page.data(), page.size()), filler.flush();
  }
  ~FullCacheFileSystem() {
    if (mounted_) ::umount2(directory_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path directory_;
  bool mounted_ = false;
};

TEST(PartialFailureTest, FullCacheFileSystemKeepsTheResults) {
  TempDir dir;
  dir.write("app/Icon.swift", kImage);
  const FullCacheFileSystem full(dir.path() / "cache");
  if (!full.mounted()) GTEST_SKIP() << "needs root and a mount namespace for a tiny tmpfs";

  const auto run = runKestrivane(kCachedRun, dir.path());
  EXPECT_EQ(run.status, 2) << run.out << run.err;
  EXPECT_EQ(run.err, "Warning: Could not save the cache: " +
                         (dir.path() / "cache/cache-index.json").string() +
                         ": No space left on device\n");
  expectReportsWritten(dir.path() / "out");
  EXPECT_FALSE(fs::exists(dir.path() / "cache/cache-index.json"));
  EXPECT_FALSE(hasTemporaryFiles(dir.path() / "cache"));
}

// A chain of nested directories whose full path is longer than the system allows (4096 bytes
// on Linux), built and removed through directory descriptors, which have no such limit.
class TooDeepDirectory {
 public:
  explicit TooDeepDirectory(const fs::path& parent) : parent_(parent) {
    int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < kLevels && fd >= 0; ++level) {
      ::mkdirat(fd, kName.c_str(), 0755);
      const int next = ::openat(fd, kName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(fd);
      fd = next;
    }
    if (fd >= 0) ::close(fd);
  }
  ~TooDeepDirectory() {
    std::vector<int> fds{::open(parent_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    while (fds.back() >= 0) {
      fds.push_back(::openat(fds.back(), kName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    fds.pop_back();
    for (; !fds.empty(); fds.pop_back()) {
      ::unlinkat(fds.back(), kName.c_str(), AT_REMOVEDIR);
      ::close(fds.back());
    }
  }
  // The first directory of the chain whose path is too long to be opened by name.
  fs::path firstUnreachable() const {
    fs::path path = parent_;
    while (path.string().size() < 4096) path /= kName;
    return path;
  }

 private:
  static constexpr int kLevels = 18;  // 18 * 251 bytes
  inline static const std::string kName = std::string(250, 'd');
  fs::path parent_;
};

TEST(PartialFailureTest, DirectoriesThatCannotBeListedAreSkippedWithAWarning) {
  TempDir dir;
  // Two sibling trees, each with a file and a chain too deep to list: wherever the listing
  // meets the first chain, the other tree still has to be walked.
  dir.write("app/A/Icon.swift", kImage);
  dir.write("app/B/Icon.swift", kImage);
  const TooDeepDirectory deepA(dir.path() / "app/A");
  const TooDeepDirectory deepB(dir.path() / "app/B");

  const auto run = runKestrivane(
      {"--path", "app", "--output", "out", "--no-cache", "--fail-on", "minor"}, dir.path());
  EXPECT_EQ(run.status, 2) << run.out << run.err;
  EXPECT_NE(run.out.find("\nDiscovered 2 Swift files\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nFindings: 2\n"), std::string::npos) << run.out;
  const auto warnings = linesOf(run.err);
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "Warning: Could not list " + deepA.firstUnreachable().string() +
                              ": File name too long",
                          "Warning: Could not list " + deepB.firstUnreachable().string() +
                              ": File name too long"}));
}

// Lowers this process's limit of open descriptors; the binary started meanwhile inherits it.
class DescriptorLimit {
 public:
  explicit DescriptorLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = std::min(limit, saved_.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

// A walk must not hold a descriptor per level of depth: with few descriptors, a deep tree
// used to end the walk there, and every file not yet seen was silently left out.
TEST(PartialFailureTest, DeepTreesAreWalkedWholeWithFewDescriptors) {
  TempDir dir;
  std::string deep;
  for (int level = 0; level < 40; ++level) deep += "/d" + std::to_string(level);
  dir.write("app/A" + deep + "/Deep.swift", kImage);
  dir.write("app/B" + deep + "/Deep.swift", kImage);
  testing::CommandResult run;
  {
    const DescriptorLimit limit(32);
    run = runKestrivane({"--path", "app", "--output", "out", "--no-cache"}, dir.path());
  }
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("\nDiscovered 2 Swift files\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace kestrivane
