// Two analyze runs started together over one tree and one cache directory: both must report
// what a lone run reports, and the cache index must never be seen half-written.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shared/FindingsIO.h"
#include "support/SpawnedKestrivane.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runKestrivane;
using testing::SpawnedKestrivane;
using testing::TempDir;

constexpr int kFiles = 150;

std::string sourceFor(int index) {
  std::string text = "import SwiftUI\n\nstruct Screen" + std::to_string(index) + ": View {\n";
  text += "  var body: some View {\n    VStack {\n";
  for (int i = 0; i <= index % 4; ++i) {
    text += "      Button(action: go) { Image(systemName: \"star\") }\n";
  }
  text += "      Text(\"Row\").font(.system(size: " + std::to_string(10 + index % 7) + "))\n";
  text += "    }\n  }\n}\n";
  return text;
}

// Rule, file and line of every finding: what must agree between runs (fingerprints and
// timestamps are not compared, cached findings keep their first run's time).
std::vector<std::string> findingKeys(const fs::path& findingsFile) {
  std::vector<std::string> keys;
  for (const auto& finding : FindingsIO::decode(readFile(findingsFile))) {
    keys.push_back(finding.id() + " " + finding.location().file + ":" +
                   std::to_string(finding.location().startLine) + ":" +
                   std::to_string(finding.location().startColumn) + " " + finding.fingerprint());
  }
  return keys;
}

// The index is either absent or a complete JSON array; never a prefix of one.
void expectCompleteIndex(const std::string& text, size_t* entries = nullptr) {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << "torn cache index: " << text.size() << " bytes";
  ASSERT_TRUE(json.is_array());
  if (entries) *entries = json.size();
}

TEST(ConcurrentRunsTest, TwoRunsSharingACacheAgreeWithALoneRun) {
  TempDir dir;
  for (int i = 0; i < kFiles; ++i)
    dir.write("app/Screen" + std::to_string(i) + ".swift", sourceFor(i));

  const auto lone =
      runKestrivane({"--path", "app", "--output", "lone", "--no-cache", "--jobs", "2"}, dir.path());
  ASSERT_NE(lone.status, 0) << lone.out << lone.err;
  const auto expected = findingKeys(dir.path() / "lone/findings.json");
  ASSERT_GE(expected.size(), static_cast<size_t>(kFiles));

  const fs::path index = dir.path() / "cache/cache-index.json";
  // Cold cache, warm cache, then a cache that half the files invalidate.
  for (int round = 0; round < 3; ++round) {
    if (round == 2) {
      for (int i = 0; i < kFiles; i += 2) {
        dir.write("app/Screen" + std::to_string(i) + ".swift", sourceFor(i) + "// edited\n");
      }
    }
    SpawnedKestrivane first(
        {"--path", "app", "--output", "one", "--cache-dir", "cache", "--jobs", "2"}, dir.path());
    SpawnedKestrivane second(
        {"--path", "app", "--output", "two", "--cache-dir", "cache", "--jobs", "3"}, dir.path());
    ASSERT_TRUE(first.started() && second.started());
    // Read the index as often as possible while both runs may be replacing it.
    while (first.running() || second.running()) {
      // A path that is replaced by rename always opens as one whole version.
      const std::string text = readFile(index);
      if (!text.empty()) expectCompleteIndex(text);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (auto* run : {&first, &second}) {
      const auto result = run->wait();
      EXPECT_EQ(result.status, lone.status) << "round " << round << "\n"
                                            << result.out << result.err;
      EXPECT_EQ(result.err, "");
    }
    EXPECT_EQ(findingKeys(dir.path() / "one/findings.json"), expected) << "round " << round;
    EXPECT_EQ(findingKeys(dir.path() / "two/findings.json"), expected) << "round " << round;

    size_t entries = 0;
    expectCompleteIndex(readFile(index), &entries);
    EXPECT_EQ(entries, static_cast<size_t>(kFiles)) << "round " << round;
    for (const auto& entry : fs::directory_iterator(dir.path() / "cache")) {
      EXPECT_EQ(entry.path().filename(), "cache-index.json") << "left behind: " << entry.path();
    }
  }
}

}  // namespace
}  // namespace kestrivane
