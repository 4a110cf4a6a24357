#include "engine/BuildIdentity.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ExternalProgram.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Runs the build's identity script over `files` (relative to `root`) and returns the digest it
// writes, as the build does for the sources that decide findings.
std::string identityOf(const fs::path& root, const std::string& files) {
  const TempDir scratch;
  const fs::path listFile = scratch.write("identity-sources.txt", files);
  const auto result = testing::runProgram(
      {KESTRIVANE_CMAKE, "-DSOURCE_DIR=" + root.string(), "-DSOURCE_LIST=" + listFile.string(),
       "-DOUTPUT=" + (scratch.path() / "BuildIdentity.cpp").string(), "-P",
       (testing::sourceDirectory() / "cmake" / "BuildIdentity.cmake").string()},
      root);
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string text = testing::readFile(scratch.path() / "BuildIdentity.cpp");
  const auto quote = text.find("return \"");
  if (quote == std::string::npos) return "";
  return text.substr(quote + 8, 64);
}

TEST(BuildIdentityTest, TheCompiledIdentityIsADigest) {
  const std::string_view identity = buildIdentity();
  ASSERT_EQ(identity.size(), 64u);
  EXPECT_EQ(identity.find_first_not_of("0123456789abcdef"), std::string_view::npos);
}

TEST(BuildIdentityTest, FollowsTheSourcesNotWhereTheyAreBuilt) {
  TempDir one;
  TempDir two;
  for (const TempDir* dir : {&one, &two}) {
    dir->write("src/rules/A.cpp", "int a = 1;\n");
    dir->write("src/rules/B.h", "int b();\n");
  }
  const std::string files = "src/rules/A.cpp\nsrc/rules/B.h\n";
  const std::string identity = identityOf(one.path(), files);
  ASSERT_EQ(identity.size(), 64u);
  // The same sources in another checkout, listed in another order: the same build.
  EXPECT_EQ(identityOf(two.path(), "src/rules/B.h\nsrc/rules/A.cpp\n"), identity);
  // One byte changed, a file renamed, a file added: another build.
  two.write("src/rules/A.cpp", "int a = 2;\n");
  EXPECT_NE(identityOf(two.path(), files), identity);
  two.write("src/rules/A.cpp", "int a = 1;\n");
  fs::rename(two.path() / "src/rules/B.h", two.path() / "src/rules/C.h");
  EXPECT_NE(identityOf(two.path(), "src/rules/A.cpp\nsrc/rules/C.h\n"), identity);
  two.write("src/rules/B.h", "int b();\n");
  EXPECT_NE(identityOf(two.path(), files + "src/rules/C.h\n"), identity);
}

}  // namespace
}  // namespace kestrivane
