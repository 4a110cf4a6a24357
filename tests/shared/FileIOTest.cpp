#include "shared/FileIO.h"

#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
}  // namespace kestrivane
