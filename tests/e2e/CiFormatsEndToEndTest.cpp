// The CI formats from the real binary, side by side on the example app: every report is
// written where the run says, agrees with the others, and uses paths from the working
// directory.

#include <filesystem>
#include <set>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(CiFormatsEndToEndTest, EveryFormatReportsTheSameFindings) {
  TempDir dir;
  fs::copy(testing::sourceDirectory() / "examples" / "Trailhead", dir.path() / "app",
           fs::copy_options::recursive);
  const auto run = testing::runKestrivane(
      {"analyze", "--path", "app", "--output", "out", "--format",
       "sarif,github,gitlab,checkstyle,junit", "--no-cache", "--fail-on", "major"},
      dir.path());
  EXPECT_EQ(run.status, 2) << run.out << run.err;
  const fs::path out = dir.path() / "out";
  for (const char* name :
       {"findings.sarif", "gl-code-quality-report.json", "checkstyle.xml", "junit.xml"}) {
    EXPECT_NE(run.out.find("Wrote: " + (out / name).string() + "\n"), std::string::npos) << name;
  }
  EXPECT_NE(run.out.find("Kestrivane Analysis Complete"), std::string::npos);

  const auto gitlab = nlohmann::json::parse(testing::readFile(out / "gl-code-quality-report.json"));
  const size_t findings = gitlab.size();
  ASSERT_GT(findings, 0u);
  for (const auto& issue : gitlab) {
    EXPECT_TRUE(issue["location"]["path"].get<std::string>().starts_with("app/")) << issue;
  }

  size_t annotations = 0;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("::")) continue;
    ++annotations;
    EXPECT_NE(line.find(" file=app/"), std::string::npos) << line;
  }
  EXPECT_EQ(annotations, findings);

  const auto sarif = nlohmann::json::parse(testing::readFile(out / "findings.sarif"));
  EXPECT_EQ(sarif["runs"][0]["results"].size(), findings);

  pugi::xml_document checkstyle;
  ASSERT_TRUE(checkstyle.load_file((out / "checkstyle.xml").c_str()));
  EXPECT_EQ(checkstyle.select_nodes("/checkstyle/file/error").size(), findings);
  // JUnit: one failing test case per rule and file, each with exactly one <failure> (the
  // one Jenkins and GitLab read), whose text lists every finding of the pair.
  std::set<std::pair<std::string, std::string>> rulesAndFiles;
  for (const auto& issue : gitlab) {
    rulesAndFiles.emplace(issue["check_name"], issue["location"]["path"]);
  }
  pugi::xml_document junit;
  ASSERT_TRUE(junit.load_file((out / "junit.xml").c_str()));
  EXPECT_EQ(junit.select_nodes("//testcase/failure").size(), rulesAndFiles.size());
  EXPECT_LT(rulesAndFiles.size(), findings);  // the example has pairs with several findings
  size_t listed = 0;
  for (const auto& node : junit.select_nodes("//testcase")) {
    const pugi::xml_node testCase = node.node();
    const auto failures =
        std::distance(testCase.children("failure").begin(), testCase.children("failure").end());
    EXPECT_LE(failures, 1) << testCase.attribute("name").value();
    if (failures == 0) continue;
    const std::string name = testCase.attribute("name").value();
    EXPECT_TRUE(rulesAndFiles.contains({testCase.attribute("classname").value(), name})) << name;
    std::istringstream text(testCase.child("failure").text().get());
    for (std::string line; std::getline(text, line);) {
      if (line.starts_with(name + ":")) ++listed;
    }
  }
  EXPECT_EQ(listed, findings);
}

}  // namespace
}  // namespace kestrivane
