#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/framework/Rule.h"
#include "shared/FileIO.h"
#include "shared/Finding.h"

namespace kestrivane {

// Whether and where per-file results are cached.
struct CacheConfig {
  bool enabled = true;
  std::optional<std::filesystem::path> cacheDir;  // absent: defaultCacheDir()
  bool clearCache = false;

  // ".kestrivane-cache" in the current working directory.
  static std::filesystem::path defaultCacheDir();
  static CacheConfig disabled() { return CacheConfig{false, std::nullopt, false}; }
};

struct CacheEntry {
  std::string relativePath;
  std::string fileStateKey;
  std::string rulesHash;
  std::string toolVersion;
  std::vector<Finding> findings;
  // Entries read from the index keep their findings as the JSON text they were stored as (a
  // slice of the mapped index) until a lookup needs them: most are never needed, or needed by
  // one file task, which decodes them in parallel with the others.
  std::optional<std::string_view> findingsJson;
};

// Per-file findings keyed by relative path, valid for the same content, rule set and tool
// version. Held in memory; "cache-index.json" is read when the store opens and replaced
// atomically by save(). Every operation takes the store's one lock.
class CacheStore {
 public:
  // Writes the whole index file from the pieces `produce` hands over, or throws
  // std::filesystem::filesystem_error naming the index file.
  using IndexWriter =
      std::function<void(const std::filesystem::path& indexFile, const ContentProducer& produce)>;

  // Creates the directory (throws std::filesystem::filesystem_error when it cannot) and
  // loads the index; an unreadable or foreign index is deleted and the cache starts empty.
  // `writeIndex` replaces the index file on save (default: through a temporary file renamed
  // into place); tests pass one that fails.
  CacheStore(std::filesystem::path cacheDir, std::string rulesHash, std::string toolVersion,
             IndexWriter writeIndex = {});

  std::optional<std::vector<Finding>> lookup(const std::string& relativePath,
                                             const std::string& fileStateKey) const;
  void store(const std::string& relativePath, const std::string& fileStateKey,
             std::vector<Finding> findings);
  // Writes the index when something was stored since the last save. Throws
  // std::filesystem::filesystem_error naming the index file on failure, and stays dirty then;
  // the index on disk is left as it was.
  void save();
  // Empties the cache and deletes the index file; throws when the file cannot be deleted.
  void clear();

  struct Stats {
    size_t entryCount;
    std::string rulesHash;
    std::string toolVersion;
  };
  Stats stats() const;
  const std::filesystem::path& indexFile() const { return indexFile_; }

  // SHA-256 over the sorted "id@version" texts joined with ";". A non-empty
  // `settingsDigest` (rule options that differ from the defaults) is folded in too.
  static std::string computeRulesHash(const std::vector<RuleType>& ruleTypes,
                                      std::string_view settingsDigest = {});
  static std::string computeFileHash(std::string_view content);

 private:
  void load();
  static std::optional<std::vector<Finding>> decodeFindings(std::string_view json);

  mutable std::mutex mutex_;
  std::filesystem::path cacheDir_;
  std::string rulesHash_;
  std::string toolVersion_;
  std::map<std::string, CacheEntry> entries_;
  std::unique_ptr<MappedFile> index_;  // the index as loaded; entries point into it
  std::filesystem::path indexFile_;
  IndexWriter writeIndex_;
  bool isDirty_ = false;
};

}  // namespace kestrivane
