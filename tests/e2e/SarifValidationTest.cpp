// The SARIF log, checked by Microsoft's SARIF validator (the npm package pinned in
// package-lock.json): a real run with a baseline must validate without a single error.

#include <filesystem>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ExternalProgram.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::CommandResult;
using testing::TempDir;

fs::path validatorPath() {
#if defined(__APPLE__)
  const char* platform = "darwin";
#else
  const char* platform = "linux";
#endif
  return testing::sourceDirectory() / "node_modules" / "@microsoft" /
         (std::string("sarif-multitool-") + platform) / "Sarif.Multitool";
}

struct Validation {
  CommandResult run;
  nlohmann::json log;  // the validator's own SARIF log
};

// Validates `file` with the SARIF rules and GitHub's ingestion rules ("Gh": what code scanning
// requires of an upload); skips the calling test when the validator cannot run at all.
std::optional<Validation> validate(const fs::path& file, const fs::path& directory) {
  const fs::path output = directory / "validation.sarif";
  Validation validation;
  validation.run =
      testing::runProgram({validatorPath().string(), "validate", file.string(), "-o",
                           output.string(), "--log", "ForceOverwrite", "--rule-kind", "Sarif;Gh"},
                          directory);
  if (validation.run.status == 127 || !fs::exists(output)) return std::nullopt;
  validation.log = nlohmann::json::parse(testing::readFile(output));
  return validation;
}

std::vector<std::string> errorsOf(const Validation& validation) {
  std::vector<std::string> errors;
  for (const auto& run : validation.log["runs"]) {
    for (const auto& result : run.value("results", nlohmann::json::array())) {
      if (result.value("level", "warning") == "error") {
        errors.push_back(result["ruleId"].get<std::string>() + ": " + result["message"].dump());
      }
    }
    for (const auto& invocation : run.value("invocations", nlohmann::json::array())) {
      if (!invocation.value("executionSuccessful", false)) errors.push_back("execution failed");
      for (const auto& note :
           invocation.value("toolExecutionNotifications", nlohmann::json::array())) {
        if (note.value("level", "warning") == "error") errors.push_back(note["message"].dump());
      }
    }
  }
  return errors;
}

#define VALIDATE_OR_SKIP(name, file, directory)                                \
  auto name = validate(file, directory);                                       \
  if (!name) {                                                                 \
    GTEST_SKIP() << "the SARIF validator cannot run here (" << validatorPath() \
                 << "): run scripts/bootstrap.sh";                             \
  }

const char* const kUnlabelledButton =
    "import SwiftUI\n\nstruct V: View {\n  var body: some View {\n"
    "    Button(action: {}) { Image(systemName: \"\xE2\x98\x85\") }\n  }\n}\n";

TEST(SarifValidationTest, ARunWithABaselineValidatesWithoutErrors) {
  TempDir dir;
  fs::copy(testing::sourceDirectory() / "examples" / "Trailhead", dir.path() / "app",
           fs::copy_options::recursive);
  dir.write("app/Gone.swift", kUnlabelledButton);
  const auto before = testing::runKestrivane(
      {"analyze", "--path", "app", "--output", "before", "--no-cache"}, dir.path());
  ASSERT_EQ(before.status, 1) << before.out << before.err;

  // A finding that stays but was less severe in the baseline: its severity rose.
  const fs::path baselineFile = dir.path() / "before" / "findings.json";
  auto baseline = nlohmann::json::parse(testing::readFile(baselineFile));
  std::string rose;
  for (auto& finding : baseline) {
    const std::string file = finding["location"]["file"];
    if (finding["severity"] != "info" && file.find("Gone.swift") == std::string::npos) {
      finding["severity"] = "info";
      rose = finding["fingerprint"];
      break;
    }
  }
  ASSERT_FALSE(rose.empty());
  dir.write("before/findings.json", baseline.dump(2));

  fs::remove(dir.path() / "app" / "Gone.swift");
  // A path with a space and a non-ASCII letter, and a line with a wide character before the
  // finding, to exercise URI encoding and UTF-16 columns.
  dir.write("app/Neue Ansicht\xC3\xA4/V.swift",
            std::string("// \xF0\x9F\x98\x80\n") + kUnlabelledButton);
  const auto after =
      testing::runKestrivane({"analyze", "--path", "app", "--output", "after", "--format", "sarif",
                              "--baseline", "before/findings.json", "--no-cache"},
                             dir.path());
  ASSERT_TRUE(fs::is_regular_file(dir.path() / "after" / "findings.sarif")) << after.out;
  EXPECT_NE(after.out.find("Wrote: " + (dir.path() / "after" / "findings.sarif").string()),
            std::string::npos)
      << after.out;

  const auto log = nlohmann::json::parse(testing::readFile(dir.path() / "after/findings.sarif"));
  // Gone findings are left out (GitHub reads no baseline state and would raise them as
  // alerts); the one whose severity rose is "updated".
  std::set<std::string> states;
  for (const auto& result : log["runs"][0]["results"]) {
    states.insert(result["baselineState"]);
    const std::string uri = result["locations"][0]["physicalLocation"]["artifactLocation"]["uri"];
    EXPECT_EQ(uri.find("Gone.swift"), std::string::npos) << uri;
    if (result["partialFingerprints"]["kestrivaneFingerprint/v1"] == rose) {
      EXPECT_EQ(result["baselineState"], "updated");
    }
  }
  EXPECT_EQ(states, (std::set<std::string>{"new", "unchanged", "updated"}));

  VALIDATE_OR_SKIP(validation, dir.path() / "after" / "findings.sarif", dir.path());
  EXPECT_EQ(errorsOf(*validation), std::vector<std::string>{}) << validation->run.out;
}

// "%XX" escapes of a URI reference decoded back to bytes.
std::string percentDecoded(const std::string& uri) {
  std::string text;
  for (size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size()) {
      text += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      text += uri[i];
    }
  }
  return text;
}

// GitHub resolves relative URIs from the repository root, where a CI job starts: a run there
// with --path in a subfolder must give URIs that name the files from there (they used to be
// relative to the analysed folder), and SRCROOT must say the same. The run's GitHub
// annotations name the same files.
TEST(SarifValidationTest, UrisResolveFromTheWorkingDirectory) {
  TempDir dir;
  const fs::path repo = dir.path() / "repo";
  fs::create_directories(repo / "examples");
  fs::copy(testing::sourceDirectory() / "examples" / "Trailhead", repo / "examples" / "App",
           fs::copy_options::recursive);
  dir.write("repo/examples/App/Neue Ansicht\xC3\xA4/V.swift", kUnlabelledButton);
  for (const bool relativePaths : {false, true}) {
    SCOPED_TRACE(relativePaths ? "--relative-paths" : "absolute paths");
    std::vector<std::string> arguments{"analyze", "--path",   "examples/App", "--output",
                                       "out",     "--format", "sarif,github", "--no-cache"};
    if (relativePaths) arguments.push_back("--relative-paths");
    const auto run = testing::runKestrivane(arguments, repo);
    ASSERT_EQ(run.status, 1) << run.out << run.err;
    std::multiset<std::string> annotated;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      const size_t file = line.find(" file=");
      if (!line.starts_with("::") || file == std::string::npos) continue;
      annotated.insert(line.substr(file + 6, line.find(',', file) - file - 6));
    }

    const auto log = nlohmann::json::parse(testing::readFile(repo / "out" / "findings.sarif"));
    const auto& run0 = log["runs"][0];
    const std::string base = run0["originalUriBaseIds"]["SRCROOT"]["uri"];
    EXPECT_EQ(percentDecoded(base), "file://" + repo.string() + "/");
    std::multiset<std::string> uris;
    ASSERT_FALSE(run0["results"].empty());
    for (const auto& result : run0["results"]) {
      const auto& artifact = result["locations"][0]["physicalLocation"]["artifactLocation"];
      const std::string uri = artifact["uri"];
      EXPECT_EQ(artifact["uriBaseId"], "SRCROOT") << uri;
      EXPECT_TRUE(uri.starts_with("examples/App/")) << uri;
      // From the working directory, as GitHub reads it, and through SRCROOT.
      EXPECT_TRUE(fs::is_regular_file(repo / percentDecoded(uri))) << uri;
      EXPECT_TRUE(fs::is_regular_file(percentDecoded(base.substr(7) + uri))) << uri;
      uris.insert(percentDecoded(uri));
    }
    // The annotations escape "," and ":" and so on in their own way; compare plain names.
    std::multiset<std::string> plainUris;
    for (const auto& uri : uris) {
      if (uri.find("Neue") == std::string::npos) plainUris.insert(uri);
    }
    std::multiset<std::string> plainAnnotated;
    for (const auto& file : annotated) {
      if (file.find("Neue") == std::string::npos) plainAnnotated.insert(file);
    }
    EXPECT_EQ(plainUris, plainAnnotated);
  }
  VALIDATE_OR_SKIP(validation, repo / "out" / "findings.sarif", dir.path());
  EXPECT_EQ(errorsOf(*validation), std::vector<std::string>{}) << validation->run.out;
}

// The validator is only worth its word if it speaks up: a region that ends before it starts
// must be reported.
TEST(SarifValidationTest, TheValidatorReportsABrokenLog) {
  TempDir dir;
  const auto file = dir.write(
      "broken.sarif",
      R"({"version":"2.1.0","runs":[{"tool":{"driver":{"name":"x"}},"results":[{"ruleId":"a",)"
      R"("message":{"text":"m"},"locations":[{"physicalLocation":{"artifactLocation":{"uri":"a"},)"
      R"("region":{"startLine":3,"endLine":1}}}]}]}]})");
  VALIDATE_OR_SKIP(validation, file, dir.path());
  EXPECT_FALSE(errorsOf(*validation).empty()) << validation->run.out;
}

}  // namespace
}  // namespace kestrivane
