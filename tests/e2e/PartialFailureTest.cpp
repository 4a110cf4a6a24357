// Runs that meet a failure on the side (a cache index that cannot be saved) still analyse and
// report every file, warn on standard error, and end with the status their findings give.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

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

}  // namespace
}  // namespace kestrivane
