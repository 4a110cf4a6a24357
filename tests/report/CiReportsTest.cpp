// The reports CI platforms read: GitLab Code Quality, Checkstyle and JUnit. The XML reports
// are read back with an XML parser, as their consumers read them.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "report/CheckstyleWriter.h"
#include "report/GitLabCodeQualityWriter.h"
#include "report/JUnitWriter.h"
#include "report/XmlText.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

using Json = nlohmann::ordered_json;

// Findings whose path lies under this directory are reported relative to it, so
// /work/app/Sources/A.swift becomes Sources/A.swift; paths outside it, such as /other/B.swift,
// stay absolute.
const std::string kCwd = "/work/app";

// Every finding gets the same explanation and fix text, a location from column 3 of `line` to
// column 4 of the next line, and the fingerprint fp-<line>. The default title holds <, & and >, so
// each XML check also shows they were escaped and read back.
Finding finding(std::string id, Severity severity, std::string file, int64_t line,
                std::string title = "Title <&>") {
  return Finding(std::move(id), std::move(title), "Why \"it\" matters.", severity, 0.8,
                 IssueCategory::semantics, Platform::ios, Framework::swiftui,
                 Location{std::move(file), line, 3, line + 1, 4}, Evidence{},
                 Fix{"Add a label.", {}, {}}, "fp-" + std::to_string(line));
}

// Built once and kept in a static, so the returned reference stays valid. The first three findings
// name one file (two absolute paths, one relative), and the last lies outside kCwd and carries a
// control byte and an invalid byte in its title.
const std::vector<Finding>& sampleFindings() {
  static const std::vector<Finding> findings = {
      finding("R.A", Severity::blocker, "/work/app/Sources/A.swift", 4),
      finding("R.A", Severity::major, "/work/app/Sources/A.swift", 9),
      finding("R.B", Severity::minor, "Sources/A.swift", 12),
      finding("R.A", Severity::info, "/other/B.swift", 1, std::string("Bad \x01 byte \xFF")),
  };
  return findings;
}

pugi::xml_document parse(const std::string& text) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_string(text.c_str());
  // EXPECT rather than ASSERT because this helper returns a value. On a parse error the test is
  // marked failed with the parser's message and the whole text, and the empty document that comes
  // back then fails the caller's ASSERT on the root node.
  EXPECT_TRUE(parsed) << parsed.description() << "\n" << text;
  return document;
}

TEST(CiReportsTest, GitLabIssuesUseGitLabsFieldsAndWords) {
  // The description joins title and fix text with ": ". The lines run from the finding's start
  // line to its end line, 4 to 5 here, and each severity keeps its own word.
  const Json issues = GitLabCodeQualityWriter::document(sampleFindings(), kCwd);
  // Stops the test before the indexed reads below could run past the end of the array.
  ASSERT_EQ(issues.size(), 4u);
  EXPECT_EQ(issues[0]["check_name"], "R.A");
  EXPECT_EQ(issues[0]["description"], "Title <&>: Add a label.");
  EXPECT_EQ(issues[0]["fingerprint"], "fp-4");
  EXPECT_EQ(issues[0]["location"],
            Json({{"path", "Sources/A.swift"}, {"lines", {{"begin", 4}, {"end", 5}}}}));
  std::vector<std::string> severities;
  for (const auto& issue : issues) severities.push_back(issue["severity"]);
  EXPECT_EQ(severities, (std::vector<std::string>{"blocker", "major", "minor", "info"}));
  EXPECT_EQ(issues[2]["location"]["path"], "Sources/A.swift");  // relative input, same file
  EXPECT_EQ(issues[3]["location"]["path"], "/other/B.swift");   // outside the checkout
  // No findings still give an empty JSON array.
  EXPECT_EQ(GitLabCodeQualityWriter::document({}, kCwd), Json::array());
}

TEST(CiReportsTest, CheckstyleGroupsErrorsByFile) {
  const auto document = parse(CheckstyleWriter::generate(sampleFindings(), kCwd));
  // Paths are made relative before grouping, so the three findings on Sources/A.swift share one
  // file element and /other/B.swift gets the second.
  const pugi::xml_node root = document.child("checkstyle");
  ASSERT_TRUE(root);
  std::vector<std::string> files;
  for (const auto file : root.children("file")) files.push_back(file.attribute("name").value());
  EXPECT_EQ(files, (std::vector<std::string>{"Sources/A.swift", "/other/B.swift"}));

  const pugi::xml_node first = root.child("file").child("error");
  EXPECT_STREQ(first.attribute("line").value(), "4");
  EXPECT_STREQ(first.attribute("column").value(), "3");
  EXPECT_STREQ(first.attribute("severity").value(), "error");
  // The parser returns attribute text unescaped, so the raw title here shows that the writer's
  // escaping round-trips.
  EXPECT_STREQ(first.attribute("message").value(), "Title <&>: Add a label.");
  EXPECT_STREQ(first.attribute("source").value(), "R.A");
  // Blocker and major both map to error, minor to warning and info to info; the XPath below visits
  // the errors in document order.
  std::vector<std::string> severities;
  for (const auto error : root.select_nodes("//error")) {
    severities.push_back(error.node().attribute("severity").value());
  }
  EXPECT_EQ(severities, (std::vector<std::string>{"error", "error", "warning", "info"}));
  // A control character and a stray byte cannot break the document.
  EXPECT_STREQ(root.last_child().child("error").attribute("message").value(),
               "Bad \xEF\xBF\xBD byte \xEF\xBF\xBD: Add a label.");
}

// Jenkins and GitLab read one <failure> per test case (the others were dropped): a case of
// several findings has one failure that lists them all.
TEST(CiReportsTest, JUnitHasACasePerRuleAndFileWithOneFailureListingItsFindings) {
  // R.CLEAN is in the run's rule list but has no finding, so it becomes a passing case.
  const auto document =
      parse(JUnitWriter::generate(sampleFindings(), {"R.A", "R.B", "R.CLEAN"}, kCwd));
  const pugi::xml_node suite = document.child("testsuites").child("testsuite");
  ASSERT_TRUE(suite);
  // There are four cases: three rule-and-file pairs with findings, plus the clean rule. Only the
  // three with findings fail.
  EXPECT_STREQ(suite.attribute("tests").value(), "4");
  EXPECT_STREQ(suite.attribute("failures").value(), "3");

  std::vector<std::string> cases;
  for (const auto testCase : suite.children("testcase")) {
    // Each case is recorded as classname, name and its count of failure children.
    cases.push_back(std::string(testCase.attribute("classname").value()) + " " +
                    testCase.attribute("name").value() + " " +
                    std::to_string(std::distance(testCase.children("failure").begin(),
                                                 testCase.children("failure").end())));
  }
  // Within R.A, /other/B.swift precedes Sources/A.swift. That is the order a byte-wise sort of
  // paths gives, since '/' sorts before 'S'. The clean rule's case is named "no findings".
  EXPECT_EQ(cases, (std::vector<std::string>{"R.A /other/B.swift 1", "R.A Sources/A.swift 1",
                                             "R.B Sources/A.swift 1", "R.CLEAN no findings 0"}));
  // Every test case has at most one failure and nothing else a reader could take for one.
  for (const auto testCase : suite.children("testcase")) {
    // Any child not named failure, such as an error or an output element, fails here.
    for (const auto child : testCase.children()) {
      EXPECT_STREQ(child.name(), "failure");
    }
  }

  const pugi::xml_node twoFindings =
      suite.find_child_by_attribute("testcase", "name", "Sources/A.swift").child("failure");
  // With more than one finding the message adds the count, and the type is the word of the most
  // severe finding. The body lists each finding as path:line:column, then its explanation, then a
  // Fix: line, with a blank line between findings.
  EXPECT_STREQ(twoFindings.attribute("message").value(), "Title <&> (2 findings)");
  EXPECT_STREQ(twoFindings.attribute("type").value(), "blocker");  // the most severe
  EXPECT_STREQ(twoFindings.text().get(),
               "Sources/A.swift:4:3: Why \"it\" matters.\nFix: Add a label.\n\n"
               "Sources/A.swift:9:3: Why \"it\" matters.\nFix: Add a label.");

  const pugi::xml_node oneFinding =
      suite.find_child_by_attribute("testcase", "classname", "R.B").child("failure");
  // A single finding's message is the bare title, with no count.
  EXPECT_STREQ(oneFinding.attribute("message").value(), "Title <&>");
  EXPECT_STREQ(oneFinding.attribute("type").value(), "minor");
  EXPECT_STREQ(oneFinding.text().get(),
               "Sources/A.swift:12:3: Why \"it\" matters.\nFix: Add a label.");
}

TEST(CiReportsTest, XmlSafeReplacesWhatXmlCannotCarry) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Tab, newline and carriage return stay, and a lone control byte becomes one three-byte
  // replacement sequence. A truncated sequence is replaced once, each of a surrogate's three bytes
  // is replaced separately, and a non-character is replaced as a whole.
  const Case cases[] = {
      {"plain \t\n\r", "plain \t\n\r"},
      {"a\x01z", "a\xEF\xBF\xBDz"},
      {"\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},  // well-formed stays
      {"\xC3", "\xEF\xBF\xBD"},                                  // cut short
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xEF\xBF\xBF", "\xEF\xBF\xBD"},                          // a non-character
  };
  // The input is streamed on failure, so the failing case is named.
  for (const Case& c : cases) EXPECT_EQ(xmlSafe(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace kestrivane
