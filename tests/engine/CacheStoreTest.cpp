/*
 * Tests the on-disk cache of findings per file. A CacheStore opened on a directory loads its JSON
 * index, lookup answers by relative path and file-state key, store adds entries, and only save
 * writes them. Each entry carries a rules hash and a tool version, so a store opened with either
 * changed misses. The tests also cover unreadable indexes, findings decoded at lookup, failed
 * saves through an injectable IndexWriter, and how computeRulesHash combines rule ids, versions
 * and settings.
 */
#include "engine/CacheStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/KestrivaneAnalyzer.h"
#include "support/EngineTestRules.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;
using testing::CallRule;
using testing::QuietRule;
using testing::TempDir;

// Builds the same finding for a given path each time. The timestamp comes from the clock, so the
// round trip compares only fingerprint and location.
Finding findingIn(const std::string& file) {
  return Finding::make("A11Y.TEST.CALL", "Call", "d", Severity::major, 0.9,
                       IssueCategory::semantics, Platform::ios, Framework::swiftui,
                       Location{file, 2, 3, 2, 8}, Evidence{"s", {{"f()", 2, 2}}},
                       Fix{"fix", "patch", {}}, std::chrono::system_clock::now());
}

// Rules hash shared by the stores here; the first test shows a store opened with another
// 64-character value misses.
const std::string kHash = std::string(64, 'a');

TEST(CacheStoreTest, RoundTripsThroughTheIndexAndChecksValidity) {
  TempDir dir;
  const fs::path cacheDir = dir.path() / "nested" / "cache";
  {
    // The constructor must create the missing nested directories. The scope closes this store, so
    // the reopen below sees only what save wrote.
    CacheStore store(cacheDir, kHash, "0.1.0");
    EXPECT_TRUE(fs::is_directory(cacheDir));
    store.store("A.swift", "key-a", {findingIn("/p/A.swift")});
    store.store("B.swift", "key-b", {});
    store.save();
  }
  ASSERT_TRUE(fs::exists(cacheDir / "cache-index.json"));
  const std::string text = testing::readFile(cacheDir / "cache-index.json");
  // Sorted keys: the entry's own keys in this order.
  const auto at = [&](const char* key) { return text.find(std::string("\"") + key + "\""); };
  EXPECT_LT(at("fileStateKey"), at("findings"));
  EXPECT_LT(at("relativePath"), at("rulesHash"));
  EXPECT_LT(at("rulesHash"), at("toolVersion"));

  CacheStore reopened(cacheDir, kHash, "0.1.0");
  EXPECT_EQ(reopened.stats().entryCount, 2u);
  const auto hit = reopened.lookup("A.swift", "key-a");
  ASSERT_TRUE(hit.has_value());
  ASSERT_EQ(hit->size(), 1u);
  EXPECT_EQ((*hit)[0].fingerprint(), findingIn("/p/A.swift").fingerprint());
  EXPECT_EQ((*hit)[0].location(), findingIn("/p/A.swift").location());
  EXPECT_TRUE(reopened.lookup("B.swift", "key-b").has_value());
  // Both the path and the file-state key must match: a changed key for a known path misses, and so
  // does a known key under another path.
  EXPECT_FALSE(reopened.lookup("A.swift", "key-changed").has_value());
  EXPECT_FALSE(reopened.lookup("C.swift", "key-a").has_value());

  // Same index file, but another tool version or rules hash: the entry is no longer valid, so
  // lookup misses.
  EXPECT_FALSE(CacheStore(cacheDir, kHash, "0.2.0").lookup("A.swift", "key-a").has_value());
  EXPECT_FALSE(
      CacheStore(cacheDir, std::string(64, 'b'), "0.1.0").lookup("A.swift", "key-a").has_value());
}

TEST(CacheStoreTest, UnreadableIndexesAreDeleted) {
  // Each text fails to load as an index: not JSON, an object instead of an array, an entry without
  // toolVersion, truncated JSON.
  const std::vector<std::string> indexes{
      "not json",
      "{\"relativePath\": \"A.swift\"}",
      "[{\"relativePath\": \"A.swift\", \"fileStateKey\": \"k\", \"rulesHash\": \"h\", "
      "\"findings\": []}]",  // no toolVersion
      "[1, 2",
  };
  for (const auto& index : indexes) {
    TempDir dir;
    dir.write("cache/cache-index.json", index);
    CacheStore store(dir.path() / "cache", kHash, "0.1.0");
    EXPECT_EQ(store.stats().entryCount, 0u) << index;
    // Loading fails without throwing: the store starts empty and the bad file is deleted.
    EXPECT_FALSE(fs::exists(dir.path() / "cache/cache-index.json")) << index;
  }
}

// Findings are decoded when their file is looked up: an entry whose findings do not decode is
// a miss, and the entry analysed again replaces it.
TEST(CacheStoreTest, UndecodableFindingsAreAMiss) {
  TempDir dir;
  // The entry has a matching hash and version, but its one finding holds only an id and cannot
  // decode.
  dir.write("cache/cache-index.json",
            "[{\"relativePath\": \"A.swift\", \"fileStateKey\": \"k\", \"rulesHash\": \"" + kHash +
                "\", \"toolVersion\": \"0.1.0\", \"findings\": [{\"id\": 1}]}]");
  CacheStore store(dir.path() / "cache", kHash, "0.1.0");
  // The index loaded without decoding findings, so the bad finding shows up only here, as a miss.
  EXPECT_FALSE(store.lookup("A.swift", "k"));
  // Storing again under the same path and key replaces the broken entry, so the reopened store
  // hits with an empty list.
  store.store("A.swift", "k", {});
  store.save();
  CacheStore reopened(dir.path() / "cache", kHash, "0.1.0");
  ASSERT_TRUE(reopened.lookup("A.swift", "k"));
  EXPECT_TRUE(reopened.lookup("A.swift", "k")->empty());
}

TEST(CacheStoreTest, SaveWithoutChangesAndClear) {
  TempDir dir;
  const auto index = dir.write("cache/cache-index.json", "[]");
  {
    CacheStore store(dir.path() / "cache", kHash, "0.1.0");
    // The timestamp is moved an hour back so that any rewrite by save would show, even on file
    // systems with coarse timestamps.
    fs::last_write_time(index, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto before = fs::last_write_time(index);
    store.save();
    EXPECT_EQ(fs::last_write_time(index), before);
    store.store("A.swift", "k", {});
    // clear drops the pending entry and deletes the index at once, without a save.
    store.clear();
    EXPECT_FALSE(fs::exists(index));
    EXPECT_EQ(store.stats().entryCount, 0u);
    store.clear();  // no index on disk: still fine
    store.save();   // clear left nothing to write
    EXPECT_FALSE(fs::exists(index));
  }
}

// A save that fails (here: a full disk) reports the index file, keeps the index on disk as it
// was, and stays dirty, so a later save writes the changes after all.
TEST(CacheStoreTest, FailedSaveKeepsTheIndexAndStaysDirty) {
  TempDir dir;
  const fs::path cacheDir = dir.path() / "cache";
  const fs::path index = cacheDir / "cache-index.json";
  {
    CacheStore store(cacheDir, kHash, "0.1.0");
    store.store("A.swift", "key-a", {});
    store.save();
  }
  const std::string before = testing::readFile(index);

  int attempts = 0;
  // Counts calls and throws a disk-full error at the first chunk produce hands over. The catch
  // below checks that target was the real index path.
  const CacheStore::IndexWriter fullDisk = [&](const fs::path& target,
                                               const ContentProducer& produce) {
    ++attempts;
    produce([&](std::string_view) {
      throw fs::filesystem_error("cannot write cache index", target,
                                 std::make_error_code(std::errc::no_space_on_device));
    });
  };
  CacheStore store(cacheDir, kHash, "0.1.0", fullDisk);
  store.store("B.swift", "key-b", {findingIn("/p/B.swift")});
  try {
    store.save();
    ADD_FAILURE() << "saved";
  } catch (const fs::filesystem_error& error) {
    EXPECT_EQ(error.path1(), index);
    EXPECT_EQ(error.code(), std::errc::no_space_on_device);
  }
  // The store stays dirty after a failure, so this save calls the writer again, which makes two
  // attempts.
  EXPECT_THROW(store.save(), fs::filesystem_error);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(testing::readFile(index), before);

  // The real writer fails the same way when the index cannot be replaced, and cleans up.
  fs::remove(index);
  // A directory with content where the index belongs makes the real writer's replacement fail with
  // is_a_directory.
  fs::create_directories(index / "keep");
  CacheStore blocked(cacheDir, kHash, "0.1.0");
  blocked.store("A.swift", "key-a", {});
  try {
    blocked.save();
    ADD_FAILURE() << "saved";
  } catch (const fs::filesystem_error& error) {
    EXPECT_EQ(error.path1(), index);
    EXPECT_EQ(error.code(), std::errc::is_a_directory);
  }
  // A count of one means the failed write left nothing but the blocking directory behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(cacheDir), fs::directory_iterator()), 1);
}

TEST(CacheStoreTest, DirectoryThatCannotBeCreatedFails) {
  TempDir dir;
  dir.write("file", "x");
  EXPECT_THROW(CacheStore(dir.path() / "file" / "cache", kHash, "0.1.0"), fs::filesystem_error);
}

TEST(CacheStoreTest, RulesHashFoldsIdsVersionsAndSettings) {
  const std::vector<RuleType> one{RuleType::of<CallRule>()};
  const std::vector<RuleType> two{RuleType::of<QuietRule>(), RuleType::of<CallRule>()};
  const std::vector<RuleType> swapped{RuleType::of<CallRule>(), RuleType::of<QuietRule>()};
  // Each rule adds its id@version; rules are joined with ';' in id order, so the order given does
  // not change the hash.
  EXPECT_EQ(CacheStore::computeRulesHash(one), CacheStore::computeFileHash("A11Y.TEST.CALL@1"));
  EXPECT_EQ(CacheStore::computeRulesHash(two),
            CacheStore::computeFileHash("A11Y.TEST.CALL@1;A11Y.TEST.QUIET@1"));
  EXPECT_EQ(CacheStore::computeRulesHash(two), CacheStore::computeRulesHash(swapped));
  // Settings text is hashed too, so changing a rule's settings invalidates its cached entries.
  EXPECT_NE(CacheStore::computeRulesHash(two, "A11Y.TEST.CALL={\"minSize\":30}"),
            CacheStore::computeRulesHash(two));
  EXPECT_EQ(CacheStore::computeFileHash(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

}  // namespace
}  // namespace kestrivane
