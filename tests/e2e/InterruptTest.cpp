// Ctrl-C in the middle of a long run: the run stops with a non-zero status and leaves no report
// and no cache index behind, not even a partial one; the next run works normally.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/SpawnedKestrivane.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runKestrivane;
using testing::SpawnedKestrivane;
using testing::TempDir;

// A thousand files keep the run long enough to be interrupted after parsing has begun.
constexpr int kFiles = 1000;

// Each screen has twelve buttons holding only an image, so every file yields findings to analyse
// and report.
std::string screen(int index) {
  std::string text = "import SwiftUI\n\nstruct Screen" + std::to_string(index) + ": View {\n";
  text += "  var body: some View {\n    NavigationView {\n      List {\n";
  for (int row = 0; row < 12; ++row) {
    text += "        Button(action: open) { Image(systemName: \"r" + std::to_string(row) +
            "\") }.frame(width: 20, height: 20)\n";
  }
  text += "      }\n    }\n  }\n}\n";
  return text;
}

TEST(InterruptTest, CtrlCStopsTheRunAndWritesNothingHalfway) {
  TempDir dir;
  for (int i = 0; i < kFiles; ++i) {
    // The files are spread over ten folders, M0 to M9.
    dir.write("app/M" + std::to_string(i % 10) + "/Screen" + std::to_string(i) + ".swift",
              screen(i));
  }
  // --verbose prints the "Parsed " progress that the loop below waits for. These same arguments,
  // cache directory included, are used for the rerun.
  const std::vector<std::string> arguments{"--path",      "app",    "--output", "out",
                                           "--cache-dir", "cache",  "--format", "json,md",
                                           "--verbose",   "--jobs", "2"};
  {
    SpawnedKestrivane run(arguments, dir.path());
    ASSERT_TRUE(run.started());
    // Interrupt once the pipeline is under way, as a user would.
    while (run.running() && run.outputSoFar().find("Parsed ") == std::string::npos) {
      // The output is polled every 20 ms until parsing is reported or the process exits.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // If the run finished before the signal, the test could not show anything about an
    // interruption.
    ASSERT_TRUE(run.running()) << "the run ended before it could be interrupted";
    run.signal(SIGINT);
    const auto result = run.wait();

    EXPECT_NE(result.status, 0);
    // 130 is 128 plus the number of SIGINT, the status a shell reports for a process ended by
    // Ctrl-C.
    EXPECT_EQ(result.status, 130) << result.out << result.err;
    EXPECT_NE(result.err.find("Interrupted"), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find("Kestrivane Analysis Complete"), std::string::npos) << result.out;
    EXPECT_FALSE(fs::exists(dir.path() / "out")) << "a report was written by a stopped run";
    // Any entry at all in the cache directory, index or temporary file, counts as a leftover.
    for (const auto& entry : fs::directory_iterator(dir.path() / "cache")) {
      ADD_FAILURE() << "left in the cache directory: " << entry.path();
    }
  }

  // The spawned run's scope has closed, so the rerun starts only after the interrupted process is
  // gone.
  const auto rerun = runKestrivane(arguments, dir.path());
  EXPECT_NE(rerun.out.find("Files analyzed: " + std::to_string(kFiles) + "\n"), std::string::npos)
      << rerun.out << rerun.err;
  // Parsing without exceptions turns bad JSON into a value that is not an array, so the assertion
  // below reports it as a failure instead of the test throwing.
  const auto index =
      nlohmann::json::parse(readFile(dir.path() / "cache/cache-index.json"), nullptr, false);
  ASSERT_TRUE(index.is_array());
  // One index entry per file shows the rerun recorded every file, with nothing carried over from
  // the stopped run.
  EXPECT_EQ(index.size(), static_cast<size_t>(kFiles));
}

}  // namespace
}  // namespace kestrivane
