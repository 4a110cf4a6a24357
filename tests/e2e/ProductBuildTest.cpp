// Building the product needs no test tools: the set-up script installs only the product's
// packages unless asked for the tests, and a build without the tests leaves tree-sitter out.

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/ExternalProgram.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runProgram;
using testing::TempDir;

void writeScript(const TempDir& dir, const std::string& name, const std::string& body) {
  const fs::path path = dir.write("bin/" + name, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
}

// scripts/bootstrap.sh on a machine that has nothing yet, with apt-get, sudo and npm replaced
// by stand-ins that write down what they were asked.
TEST(ProductBuildTest, BootstrapInstallsOnlyTheProductsPackages) {
  TempDir dir;
  const fs::path bin = dir.path() / "bin";
  writeScript(dir, "dpkg-query", "exit 1\n");
  writeScript(dir, "apt-get", "echo \"$@\" >> '" + (dir.path() / "apt.log").string() + "'\n");
  writeScript(dir, "sudo", "exec \"$@\"\n");
  writeScript(dir, "npm", "echo \"$@\" >> '" + (dir.path() / "npm.log").string() + "'\n");
  const auto run =
      runProgram({"bash", (testing::sourceDirectory() / "scripts/bootstrap.sh").string()},
                 dir.path(), {"PATH=" + bin.string() + ":/usr/bin:/bin"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const std::string installed = readFile(dir.path() / "apt.log");
  for (const char* product : {"cmake", "ninja-build", "libcli11-dev", "libre2-dev", "libicu-dev",
                              "libsimdjson-dev", "libpugixml-dev", "libssl-dev"}) {
    EXPECT_NE(installed.find(product), std::string::npos) << product << " in " << installed;
  }
  for (const char* testTool : {"tree-sitter", "libgtest-dev", "chromium", "nodejs", "pre-commit"}) {
    EXPECT_EQ(installed.find(testTool), std::string::npos) << testTool << " in " << installed;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "npm.log")) << readFile(dir.path() / "npm.log");
}

// Configuring without the tests asks for no tree-sitter and defines nothing that builds it.
TEST(ProductBuildTest, AProductOnlyBuildLeavesTreeSitterOut) {
  const auto cmake = testing::findOnPath("cmake");
  const auto ninja = testing::findOnPath("ninja");
  if (!cmake || !ninja) GTEST_SKIP() << "cmake or ninja is not installed";
  TempDir dir;
  const auto configured =
      runProgram({cmake->string(), "-S", testing::sourceDirectory().string(), "-B",
                  (dir.path() / "build").string(), "-G", "Ninja", "-DKESTRIVANE_TESTS=OFF"},
                 dir.path());
  ASSERT_EQ(configured.status, 0) << configured.out << configured.err;
  EXPECT_EQ(readFile(dir.path() / "build" / "CMakeCache.txt").find("TreeSitter"),
            std::string::npos);
  const auto targets = runProgram(
      {ninja->string(), "-C", (dir.path() / "build").string(), "-t", "targets", "all"}, dir.path());
  ASSERT_EQ(targets.status, 0) << targets.err;
  EXPECT_NE(targets.out.find("kestrivane:"), std::string::npos) << targets.out;
  for (const char* part : {"tree_sitter_swift", "kestrivane_syntax_oracle", "SyntaxBench"}) {
    EXPECT_EQ(targets.out.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace kestrivane
