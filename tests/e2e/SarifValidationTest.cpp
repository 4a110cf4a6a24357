// The SARIF log, checked by Microsoft's SARIF validator (the npm package pinned in
// package-lock.json): a real run with a baseline must validate without a single error.

#include <filesystem>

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

// Validates `file`; skips the calling test when the validator cannot run at all.
std::optional<Validation> validate(const fs::path& file, const fs::path& directory) {
  const fs::path output = directory / "validation.sarif";
  Validation validation;
  validation.run = testing::runProgram({validatorPath().string(), "validate", file.string(), "-o",
                                        output.string(), "--log", "ForceOverwrite"},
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
  std::set<std::string> states;
  for (const auto& result : log["runs"][0]["results"]) states.insert(result["baselineState"]);
  EXPECT_EQ(states, (std::set<std::string>{"absent", "new", "unchanged"}));

  VALIDATE_OR_SKIP(validation, dir.path() / "after" / "findings.sarif", dir.path());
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
