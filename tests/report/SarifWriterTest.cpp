#include "report/SarifWriter.h"

#include <gtest/gtest.h>

#include "report/Utf16Columns.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

using Json = nlohmann::ordered_json;

Finding finding(std::string id, Severity severity, std::string file, Location where,
                std::string fingerprint) {
  where.file = std::move(file);
  return Finding(std::move(id), "Title", "Why it matters.", severity, 0.8, IssueCategory::semantics,
                 Platform::ios, Framework::swiftui, where, Evidence{"summary", {}},
                 Fix{"Add a label.", std::nullopt, {Reference{"Guide", "https://example.org/g"}}},
                 std::move(fingerprint));
}

RuleInfo rule(std::string id, Severity severity) {
  return RuleInfo{std::move(id),
                  "Rule name",
                  "Rule description",
                  severity,
                  IssueCategory::semantics,
                  Framework::swiftui,
                  1,
                  {&WCAGReferences::nonTextContent()}};
}

TEST(SarifWriterTest, Utf16ColumnsCountCodeUnitsBeforeTheByteColumn) {
  struct Case {
    const char* line;
    int64_t byteColumn;
    int64_t expected;
  };
  const Case cases[] = {
      {"let a = 1", 5, 5},                        // ASCII: unchanged
      {"Text(\"\xC3\xA9t\xC3\xA9\") x", 12, 10},  // two 2-byte letters: one unit each
      {"\xE6\x97\xA5\xE6\x9C\xAC x", 8, 4},       // two 3-byte letters
      {"\xF0\x9F\x98\x80 x", 6, 4},               // an emoji: a surrogate pair
      {"ab", 6, 6},                               // past the end: one unit per byte
      {"", 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16Columns::convertOnLine(c.line, c.byteColumn), c.expected) << c.line;
  }
}

TEST(SarifWriterTest, ConvertsColumnsFromTheSourceFileAndKeepsThemWhenUnreadable) {
  testing::TempDir dir;
  const auto file =
      dir.write("A.swift", "let x = 1\r\nText(\"\xF0\x9F\x98\x80\") .bold()\n").string();
  Utf16Columns columns;
  EXPECT_EQ(columns.convert(file, 2, 12), 10);  // after the emoji, on the CR LF file's line 2
  EXPECT_EQ(columns.convert(file, 1, 5), 5);
  EXPECT_EQ(columns.convert(file, 9, 7), 7);  // no such line
  EXPECT_EQ(columns.convert((dir.path() / "missing.swift").string(), 2, 12), 12);
}

TEST(SarifWriterTest, ResultsCarryLevelLocationFingerprintAndFix) {
  testing::TempDir dir;
  dir.write("App/My Views/A.swift", "// \xC3\xA9\xC3\xA9\nButton {}\n");
  SarifInput input;
  input.rootDirectory = (dir.path() / "App").string();
  input.workingDirectory = dir.path().string();
  input.rules = {rule("R.MAJOR", Severity::major)};
  input.findings = {
      finding("R.MAJOR", Severity::major, "App/My Views/A.swift", {"", 1, 8, 2, 10}, "f1"),
      finding("R.MINOR", Severity::minor, "/elsewhere/B.swift", {"", 3, 1, 3, 2}, "f2"),
      finding("R.INFO", Severity::info, (dir.path() / "App/C.swift").string(), {"", 1, 1, 1, 1},
              "f3"),
      finding("R.BLOCKER", Severity::blocker, "App/D.swift", {"", 0, 0, 0, 0}, "f4"),
  };
  const Json log = SarifWriter::document(input);
  EXPECT_EQ(log["version"], "2.1.0");
  const Json& run = log["runs"][0];
  // The analysed folder lies in the working directory: URIs hang off the working directory,
  // so that they resolve from where the run started (a repository root in CI).
  EXPECT_EQ(run["originalUriBaseIds"]["SRCROOT"]["uri"],
            SarifWriter::fileUri(dir.path().string() + "/"));
  EXPECT_EQ(run["columnKind"], "utf16CodeUnits");
  const Json& results = run["results"];
  ASSERT_EQ(results.size(), 4u);

  const Json& first = results[0];
  EXPECT_EQ(first["ruleId"], "R.MAJOR");
  EXPECT_EQ(first["ruleIndex"], 0);
  EXPECT_EQ(first["level"], "error");
  EXPECT_EQ(first["message"]["text"], "Why it matters.\nFix: Add a label.");
  EXPECT_EQ(first["partialFingerprints"]["kestrivaneFingerprint/v1"], "f1");
  EXPECT_FALSE(first.contains("baselineState"));
  const Json& location = first["locations"][0]["physicalLocation"];
  EXPECT_EQ(location["artifactLocation"],
            Json({{"uri", "App/My%20Views/A.swift"}, {"uriBaseId", "SRCROOT"}}));
  // Byte column 8 follows "// " and two 2-byte letters on line 1.
  EXPECT_EQ(location["region"],
            Json({{"startLine", 1}, {"startColumn", 6}, {"endLine", 2}, {"endColumn", 10}}));

  EXPECT_EQ(results[1]["level"], "warning");
  EXPECT_EQ(results[1]["locations"][0]["physicalLocation"]["artifactLocation"],
            Json({{"uri", "file:///elsewhere/B.swift"}}));
  EXPECT_FALSE(results[1].contains("ruleIndex"));  // not a rule of this run
  EXPECT_EQ(results[2]["level"], "note");
  EXPECT_EQ(results[2]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"],
            "App/C.swift");
  EXPECT_EQ(results[3]["level"], "error");
  EXPECT_FALSE(results[3]["locations"][0]["physicalLocation"].contains("region"));
}

TEST(SarifWriterTest, UrisHangOffTheAnalysedFolderWhenItIsNotInTheWorkingDirectory) {
  SarifInput input;
  input.rootDirectory = "/srv/app";
  input.workingDirectory = "/home/me";
  input.findings = {finding("R", Severity::major, "/srv/app/V/A.swift", {"", 1, 1, 1, 2}, "f"),
                    finding("R", Severity::major, "/home/me/B.swift", {"", 1, 1, 1, 2}, "g")};
  EXPECT_EQ(SarifWriter::baseDirectory(input), "/srv/app");
  const Json run = SarifWriter::document(input)["runs"][0];
  EXPECT_EQ(run["originalUriBaseIds"]["SRCROOT"]["uri"], "file:///srv/app/");
  EXPECT_EQ(run["results"][0]["locations"][0]["physicalLocation"]["artifactLocation"],
            Json({{"uri", "V/A.swift"}, {"uriBaseId", "SRCROOT"}}));
  EXPECT_EQ(run["results"][1]["locations"][0]["physicalLocation"]["artifactLocation"],
            Json({{"uri", "file:///home/me/B.swift"}}));

  // The working directory itself, or a folder above the analysed one, is the base.
  input.workingDirectory = "/srv/app";
  EXPECT_EQ(SarifWriter::baseDirectory(input), "/srv/app");
  input.workingDirectory = "/srv";
  EXPECT_EQ(SarifWriter::baseDirectory(input), "/srv");
  input.workingDirectory = "/";
  EXPECT_EQ(SarifWriter::baseDirectory(input), "/");
  input.workingDirectory = "/srv/ap";  // a prefix of the name is not a parent
  EXPECT_EQ(SarifWriter::baseDirectory(input), "/srv/app");
}

TEST(SarifWriterTest, RulesDescribeHelpTagsAndDefaultLevel) {
  SarifInput input;
  input.rootDirectory = "/root";
  input.rules = {rule("R.MAJOR", Severity::major), rule("R.INFO", Severity::info)};
  input.findings = {finding("R.MAJOR", Severity::minor, "/root/A.swift", {"", 1, 1, 1, 2}, "f")};
  const Json rules = SarifWriter::document(input)["runs"][0]["tool"]["driver"]["rules"];
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0]["id"], "R.MAJOR");
  EXPECT_EQ(rules[0]["fullDescription"]["text"], "Rule description");
  EXPECT_EQ(rules[0]["helpUri"],
            "https://github.com/kestrivane/kestrivane/blob/main/docs/rules/R.MAJOR.md");
  EXPECT_EQ(rules[0]["help"]["text"],
            "Rule description.\n" + WCAGReferences::nonTextContent().formatted() + ": " +
                WCAGReferences::nonTextContent().url +
                "\nExamples and fixes: "
                "https://github.com/kestrivane/kestrivane/blob/main/docs/rules/R.MAJOR.md");
  EXPECT_EQ(rules[0]["defaultConfiguration"]["level"], "error");
  EXPECT_EQ(rules[0]["properties"]["tags"], Json({"accessibility", "semantics", "WCAG 1.1.1"}));
  EXPECT_EQ(rules[1]["helpUri"], SarifWriter::rulePageUri("R.INFO"));
  EXPECT_EQ(rules[1]["defaultConfiguration"]["level"], "note");
}

// Code scanning keeps the rule descriptions of the latest run: they must not depend on what
// a run found (they used to take their help link from the first finding's references).
TEST(SarifWriterTest, RuleDescriptionsAreTheSameWhateverTheRunFound) {
  SarifInput quiet;
  quiet.rootDirectory = "/root";
  quiet.rules = {rule("R.MAJOR", Severity::major), rule("R.INFO", Severity::info)};
  SarifInput busy = quiet;
  busy.findings = {finding("R.MAJOR", Severity::major, "/root/A.swift", {"", 1, 1, 1, 2}, "f"),
                   finding("R.INFO", Severity::info, "/root/B.swift", {"", 1, 1, 1, 2}, "g")};
  busy.baseline = std::vector<Finding>{
      finding("R.INFO", Severity::info, "/root/C.swift", {"", 1, 1, 1, 2}, "h")};
  const auto rulesOf = [](const SarifInput& input) {
    return SarifWriter::document(input)["runs"][0]["tool"]["driver"]["rules"];
  };
  EXPECT_EQ(rulesOf(quiet), rulesOf(busy));
}

// GitHub reads no baseline state: a result for a finding that is gone would be raised as an
// alert on a file that may no longer exist. Gone findings are left out; one whose severity
// changed is "updated".
TEST(SarifWriterTest, BaselineStatesLeaveGoneFindingsOut) {
  SarifInput input;
  input.rootDirectory = "/root";
  input.findings = {finding("R", Severity::major, "/root/A.swift", {"", 1, 1, 1, 2}, "kept"),
                    finding("R", Severity::major, "/root/A.swift", {"", 5, 1, 5, 2}, "added"),
                    finding("R", Severity::major, "/root/A.swift", {"", 7, 1, 7, 2}, "rose"),
                    finding("R", Severity::minor, "/root/A.swift", {"", 8, 1, 8, 2}, "fell")};
  input.baseline = {finding("R", Severity::major, "/root/A.swift", {"", 1, 1, 1, 2}, "kept"),
                    finding("R", Severity::minor, "/old/Z.swift", {"", 9, 1, 9, 2}, "gone"),
                    finding("R", Severity::minor, "/root/A.swift", {"", 7, 1, 7, 2}, "rose"),
                    finding("R", Severity::blocker, "/root/A.swift", {"", 7, 1, 7, 2}, "rose"),
                    finding("R", Severity::major, "/root/A.swift", {"", 8, 1, 8, 2}, "fell")};
  const Json results = SarifWriter::document(input)["runs"][0]["results"];
  std::vector<std::string> states;
  for (const Json& result : results) {
    states.push_back(result["partialFingerprints"]["kestrivaneFingerprint/v1"].get<std::string>() +
                     " " + result["baselineState"].get<std::string>());
  }
  // The first of duplicate fingerprints in the baseline counts, as in the comparison.
  EXPECT_EQ(states, (std::vector<std::string>{"kept unchanged", "added new", "rose updated",
                                              "fell updated"}));
}

TEST(SarifWriterTest, WithoutABaselineNoResultHasAState) {
  SarifInput input;
  input.rootDirectory = "/root";
  input.findings = {finding("R", Severity::major, "/root/A.swift", {"", 1, 1, 1, 2}, "f")};
  const Json results = SarifWriter::document(input)["runs"][0]["results"];
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].contains("baselineState"));
}

}  // namespace
}  // namespace kestrivane
