/*
 * Checks the workflow-command output for findings. It covers how message data and property values
 * are percent-escaped, and how generate turns each finding into one command line. That line's
 * level comes from the severity, its path is relative to the working directory, and its columns
 * are counted in UTF-16 units.
 */
#include "report/GitHubAnnotations.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kestrivane {
namespace {

// The location is given with an empty file, which is then filled in from `file`.
Finding finding(Severity severity, std::string file, Location where, std::string title) {
  where.file = std::move(file);
  return Finding("A11Y.X", std::move(title), "Why.", severity, 0.8, IssueCategory::semantics,
                 Platform::ios, Framework::swiftui, where, Evidence{}, Fix{"Do it.", {}, {}}, "fp");
}

TEST(GitHubAnnotationsTest, EscapesDataAndProperties) {
  struct Case {
    const char* text;
    const char* data;
    const char* property;
  };
  // Data escapes %, CR and LF, and properties also escape ':' and ','. A literal %0A comes out as
  // %250A, so it is not read back as a line break.
  const Case cases[] = {
      {"plain", "plain", "plain"},        {"100%", "100%25", "100%25"},
      {"a\r\nb", "a%0D%0Ab", "a%0D%0Ab"}, {"a:b,c", "a:b,c", "a%3Ab%2Cc"},
      {"%0A", "%250A", "%250A"},  // an escape in the text stays text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GitHubAnnotations::escapeData(c.text), c.data) << c.text;
    EXPECT_EQ(GitHubAnnotations::escapeProperty(c.text), c.property) << c.text;
  }
}

TEST(GitHubAnnotationsTest, OneCommandPerFindingWithPathsFromTheWorkingDirectory) {
  testing::TempDir dir;
  // A real file is needed because the column conversion reads the line's text. The letter before
  // column 10 takes two bytes.
  dir.write("Sources/A,b.swift", "let \xC3\xA9 = Text(\"x\")\n");
  const std::string cwd = dir.path().string();
  // Major maps to error, minor to warning and info to notice. A location of all zeros yields no
  // line or column properties, only file and title.
  const std::vector<Finding> findings = {
      finding(Severity::major, cwd + "/Sources/A,b.swift", {"", 1, 10, 1, 19}, "Title: 100%"),
      finding(Severity::minor, "Sources/B.swift", {"", 2, 3, 4, 5}, "T"),
      finding(Severity::info, "/elsewhere/C.swift", {"", 0, 0, 0, 0}, "T"),
  };
  // The comma in the file name becomes %2C. Title, explanation and Fix: line are joined by escaped
  // line breaks, and the title property carries the rule id.
  EXPECT_EQ(GitHubAnnotations::generate(findings, cwd),
            // Byte column 10 follows a 2-byte letter: UTF-16 column 9.
            "::error file=Sources/A%2Cb.swift,line=1,col=9,endLine=1,endColumn=18,title=A11Y.X::"
            "Title: 100%25%0AWhy.%0AFix: Do it.\n"
            "::warning file=Sources/B.swift,line=2,col=3,endLine=4,endColumn=5,title=A11Y.X::"
            "T%0AWhy.%0AFix: Do it.\n"
            "::notice file=/elsewhere/C.swift,title=A11Y.X::T%0AWhy.%0AFix: Do it.\n");
  // No findings give an empty string, not a lone newline.
  EXPECT_EQ(GitHubAnnotations::generate({}, cwd), "");
}

}  // namespace
}  // namespace kestrivane
