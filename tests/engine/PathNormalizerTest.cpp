/*
 * Checks PathNormalizer::withWorkingDirectory. relativePath turns paths under the working
 * directory into relative ones, and normalize rewrites the file paths of an AnalysisResult's
 * findings and parse errors the same way while keeping everything else.
 */
#include "engine/PathNormalizer.h"

#include <gtest/gtest.h>

namespace kestrivane {
namespace {

Finding findingIn(const std::string& file) {
  return Finding::make("A11Y.TEST.X", "Title", "d", Severity::major, 0.5, IssueCategory::semantics,
                       Platform::ios, Framework::swiftui, Location{file, 3, 4, 3, 9},
                       Evidence{"s", {}}, Fix{"f", {}, {}}, std::chrono::system_clock::now());
}

TEST(PathNormalizerTest, RelativePaths) {
  struct Case {
    const char* cwd;
    const char* path;
    const char* expected;
  };
  // Containment goes by whole path components: /w/app2 shares a string prefix with /w/app but
  // stays absolute, as do paths outside it and one under a "..cache" folder. The directory itself
  // comes out as its last component, "." and ".." segments are resolved, and a trailing slash on
  // the working directory is ignored.
  const std::vector<Case> cases{
      {"/w/app", "/w/app/Sources/A.swift", "Sources/A.swift"},
      {"/w/app", "/w/app", "app"},
      {"/w/app", "/w/app2/A.swift", "/w/app2/A.swift"},
      {"/w/app", "/w/other/A.swift", "/w/other/A.swift"},
      {"/w/app", "/w/app/..cache/A.swift", "/w/app/..cache/A.swift"},
      {"/", "/a/B.swift", "a/B.swift"},
      {"/w/app", "Sources/./A.swift", "Sources/A.swift"},
      {"/w/app", "/w/app/x/../Sources/A.swift", "Sources/A.swift"},
      {"/w/app/", "/w/app/A.swift", "A.swift"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathNormalizer::withWorkingDirectory(c.cwd).relativePath(c.path), c.expected)
        << c.cwd << " " << c.path;
  }
}

TEST(PathNormalizerTest, NormalizedResultKeepsCountsFingerprintsAndOrder) {
  AnalysisResult result;
  result.findings = {findingIn("/w/app/B.swift"), findingIn("/elsewhere/A.swift")};
  result.parseErrors = {{"/w/app/C.swift", "Skipped: file has severe syntax issues"}};
  result.filesAnalyzed = 3;
  result.rulesRun = 21;
  result.cacheHits = 1;
  result.duration = 1.25;

  // The finding outside /w/app comes back equal to the original. The one inside changes only its
  // file and keeps its fingerprint, creation time and column, while the counts and duration are
  // copied unchanged.
  const auto normalizer = PathNormalizer::withWorkingDirectory("/w/app");
  const AnalysisResult normalized = normalizer.normalize(result);
  ASSERT_EQ(normalized.findings.size(), 2u);
  EXPECT_EQ(normalized.findings[0].location().file, "B.swift");
  EXPECT_EQ(normalized.findings[0].fingerprint(), result.findings[0].fingerprint());
  EXPECT_EQ(normalized.findings[0].createdAt(), result.findings[0].createdAt());
  EXPECT_EQ(normalized.findings[0].location().startColumn, 4);
  EXPECT_EQ(normalized.findings[1], result.findings[1]);
  EXPECT_EQ(normalized.parseErrors[0],
            (ParseError{"C.swift", "Skipped: file has severe syntax issues"}));
  EXPECT_EQ(normalized.filesAnalyzed, 3);
  EXPECT_EQ(normalized.rulesRun, 21);
  EXPECT_EQ(normalized.cacheHits, 1);
  EXPECT_EQ(normalized.duration, 1.25);
}

}  // namespace
}  // namespace kestrivane
