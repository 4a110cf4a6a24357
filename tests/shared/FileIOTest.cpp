#include "shared/FileIO.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace kestrivane {
namespace {

// Texts read from files can be handed to readers that look ahead in blocks: kReadAhead bytes
// after them are there to read, also when a mapped file ends on a page boundary.
TEST(FileIOTest, TextsLeaveReadAheadBytes) {
  testing::TempDir dir;
  const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  for (size_t size : {size_t{0}, size_t{1}, page - 1, page, 2 * page}) {
    const std::string contents(size, 'x');
    const auto path = dir.write("file-" + std::to_string(size), contents);

    const std::string read = readWholeFile(path);
    EXPECT_EQ(read, contents);
    EXPECT_GE(read.capacity() - read.size(), kReadAhead) << size;

    const MappedFile mapped(path);
    ASSERT_EQ(mapped.text(), contents);
    const char* end = mapped.text().data() + size;
    for (size_t i = 0; i < kReadAhead; ++i) ASSERT_EQ(end[i], '\0') << size;
  }
}

bool hasTemporaryFiles(const std::filesystem::path& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().filename().string().find(".tmp") != std::string::npos) return true;
  }
  return false;
}

// A file-size limit (ulimit -f) for this process while it lives, with SIGXFSZ ignored as the
// kestrivane binary ignores it: a write past the limit fails with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

TEST(FileIOTest, AtomicWritesReplaceTheFileWhole) {
  testing::TempDir dir;
  const auto path = dir.path() / "new" / "folder" / "report.json";
  writeFileAtomically(path, "first");
  EXPECT_EQ(testing::readFile(path), "first");
  writeFileAtomically(path, [](const ByteSink& sink) {
    sink("sec");
    sink("");
    sink("ond");
  });
  EXPECT_EQ(testing::readFile(path), "second");
  EXPECT_FALSE(hasTemporaryFiles(path.parent_path()));
}

// A write that fails half-way (here: past the file-size limit) leaves the earlier file as it
// was, removes the temporary file and names the target and the reason.
TEST(FileIOTest, AFailedWriteLeavesTheEarlierFileIntact) {
  testing::TempDir dir;
  const auto path = dir.write("findings.json", "[ \"earlier\" ]\n");
  const std::string large(64 * 1024, 'x');
  {
    const FileSizeLimit limit(16 * 1024);
    try {
      writeFileAtomically(path, large);
      ADD_FAILURE() << "the write should have failed";
    } catch (const FileError& error) {
      EXPECT_EQ(std::string(error.what()), "Could not write " + path.string() + ": File too large");
    }
    // In pieces, the failure comes from one of them; later pieces change nothing.
    EXPECT_THROW(writeFileAtomically(path,
                                     [&](const ByteSink& sink) {
                                       for (int i = 0; i < 4; ++i) sink(large);
                                     }),
                 FileError);
  }
  EXPECT_EQ(testing::readFile(path), "[ \"earlier\" ]\n");
  EXPECT_FALSE(hasTemporaryFiles(dir.path()));
}

TEST(FileIOTest, AProducerThatThrowsLeavesTheEarlierFileIntact) {
  testing::TempDir dir;
  const auto path = dir.write("report.md", "earlier");
  EXPECT_THROW(writeFileAtomically(path,
                                   [](const ByteSink& sink) {
                                     sink("half");
                                     throw std::runtime_error("encoding failed");
                                   }),
               std::runtime_error);
  EXPECT_EQ(testing::readFile(path), "earlier");
  EXPECT_FALSE(hasTemporaryFiles(dir.path()));
}

TEST(FileIOTest, AnUnwritableFolderIsAFileError) {
  testing::TempDir dir;
  dir.write("blocked", "a file where a folder should be");
  try {
    writeFileAtomically(dir.path() / "blocked" / "report.md", "text");
    ADD_FAILURE() << "the write should have failed";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Could not create directory ", 0), 0u)
        << error.what();
  }
}

}  // namespace
}  // namespace kestrivane
