// The Debian package from `cpack -G DEB`: its control fields, and the binary unpacked from it
// analysing the example app.

#include <filesystem>

#include <gtest/gtest.h>

#include "shared/KestrivaneShared.h"
#include "support/ExternalProgram.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::runProgram;
using testing::TempDir;

// Strips only trailing newlines and spaces, so the one line that dpkg prints can be compared
// exactly; leading whitespace is kept.
std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

TEST(DebianPackageTest, ControlFieldsAndTheUnpackedBinary) {
  // The test is skipped, not failed, when any one of the four packaging tools is missing from
  // PATH.
  for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps", "dpkg"}) {
    if (!testing::findOnPath(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  TempDir dir;
  // The directory of the built binary is taken as the build directory, because CPackConfig.cmake
  // is expected to sit next to it.
  const fs::path buildDirectory = testing::kestrivaneBinary().parent_path();
  const auto packed =
      runProgram({"cpack", "-G", "DEB", "--config", (buildDirectory / "CPackConfig.cmake").string(),
                  "-B", (dir.path() / "package").string()},
                 dir.path());
  // The status check comes first, so a failed cpack shows its own output instead of a confusing
  // missing-file failure.
  ASSERT_EQ(packed.status, 0) << packed.out << packed.err;
  const std::string architecture =
      trimmed(runProgram({"dpkg", "--print-architecture"}, dir.path()).out);
  const std::string version(KestrivaneShared::version);
  // The file name joins the package name, version and dpkg architecture; for example, version
  // 0.1.0 on amd64 gives kestrivane_0.1.0_amd64.deb.
  const fs::path deb =
      dir.path() / "package" / ("kestrivane_" + version + "_" + architecture + ".deb");
  ASSERT_TRUE(fs::is_regular_file(deb)) << packed.out;

  // Reads one control field through dpkg-deb and trims the trailing newline.
  const auto field = [&](const std::string& name) {
    return trimmed(runProgram({"dpkg-deb", "--field", deb.string(), name}, dir.path()).out);
  };
  EXPECT_EQ(field("Package"), "kestrivane");
  EXPECT_EQ(field("Version"), version);
  EXPECT_EQ(field("Architecture"), architecture);
  EXPECT_EQ(field("Section"), "devel");
  EXPECT_FALSE(field("Maintainer").empty());
  EXPECT_FALSE(field("Homepage").empty());
  EXPECT_TRUE(field("Description").starts_with("Accessibility linter for the Swift source"));
  // Every shared library the binary links comes from a declared package.
  const std::string depends = field("Depends");
  // These are matched as substrings of the Depends line, so "libre2-" accepts whatever suffix
  // follows the library name.
  for (const char* package :
       {"libc6", "libstdc++6", "libre2-", "libssl3", "libicu", "libpugixml"}) {
    EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
  }
  // The product parses with its own parser; tree-sitter is a tool for the tests alone.
  EXPECT_EQ(depends.find("tree-sitter"), std::string::npos) << depends;

  const fs::path root = dir.path() / "root";
  // Unpacks the archive without installing it, so the packaged binary runs from the temporary
  // tree.
  ASSERT_EQ(runProgram({"dpkg-deb", "-x", deb.string(), root.string()}, dir.path()).status, 0);
  EXPECT_TRUE(fs::is_regular_file(root / "usr/share/doc/kestrivane/README.md"));
  const auto run = runProgram({(root / "usr/bin/kestrivane").string(), "analyze", "--path",
                               (testing::sourceDirectory() / "examples" / "Trailhead").string(),
                               "--format", "xcode", "--no-cache"},
                              dir.path());
  // The example app has findings, so the run ends with status 1; the xcode format prints each
  // finding as "path:line:column: error: [ID]".
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.out.find(": error: [A11Y.SWIFTUI.MISSING_LABEL]"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace kestrivane
