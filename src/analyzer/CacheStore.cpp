/*
 * Keeps the per-file findings cache. The index is a JSON array of entries in cache-index.json
 * inside the cache directory. The constructor creates the directory and loads the index. lookup
 * returns a file's findings only when the file state key, the rules hash and the tool version all
 * match. store replaces the file's entry and marks the cache dirty, and save rewrites the whole
 * index through a temporary file and a rename, but only when something changed. lookup, store,
 * save, clear and stats hold mutex_; load runs from the constructor without it.
 */
#include "analyzer/CacheStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "shared/FindingsIO.h"
#include "shared/Fingerprint.h"
#include "shared/JsonWriter.h"

namespace kestrivane {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndexName = "cache-index.json";

// Any missing key or wrong type throws, either from nlohmann's at/get or from the array check.
// load catches that and drops the whole index, not just this entry.
CacheEntry entryFromJson(const nlohmann::json& json) {
  CacheEntry entry;
  entry.relativePath = json.at("relativePath").get<std::string>();
  entry.fileStateKey = json.at("fileStateKey").get<std::string>();
  entry.rulesHash = json.at("rulesHash").get<std::string>();
  entry.toolVersion = json.at("toolVersion").get<std::string>();
  const auto& findings = json.at("findings");
  if (!findings.is_array()) throw std::runtime_error("findings is not an array");
  for (const auto& finding : findings) {
    entry.findings.push_back(findingFromJson(finding, KeyStyle::fieldNames));
  }
  return entry;
}

JsonValue entryToJson(const CacheEntry& entry) {
  JsonValue findings = JsonValue::array();
  for (const auto& finding : entry.findings) {
    findings.push(findingToJson(finding, KeyStyle::fieldNames));
  }
  JsonValue json = JsonValue::object();
  json.set("fileStateKey", entry.fileStateKey)
      .set("findings", std::move(findings))
      .set("relativePath", entry.relativePath)
      .set("rulesHash", entry.rulesHash)
      .set("toolVersion", entry.toolVersion);
  return json;
}

// errno is read when the exception is built. That is why callers save errno before close or
// unlink, which may overwrite it, and restore it before calling this.
[[noreturn]] void throwErrno(const std::string& what, const fs::path& path) {
  throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// Writes `text` to a fresh file next to `target` and renames it into place, so a crash or a
// full disk never leaves a half-written index behind.
void replaceFile(const fs::path& target, const std::string& text) {
  // The process id keeps temporary names apart between processes, and the counter keeps them apart
  // between calls within one process.
  static std::atomic<unsigned> counter{0};
  const fs::path temporary =
      target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throwErrno("cannot write cache index", temporary);
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    // A write interrupted by a signal is retried. Any other failure, or a zero-byte write, removes
    // the temporary file and throws.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int saved = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      errno = saved;
      throwErrno("cannot write cache index", temporary);
    }
    written += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    throwErrno("cannot write cache index", temporary);
  }
  // The temporary file sits next to the target, so rename replaces the index in one step. A reader
  // sees either the old index or the new one.
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    throwErrno("cannot replace cache index", target);
  }
}

}  // namespace

// If the working directory cannot be read, the path stays relative: ".kestrivane-cache" alone.
fs::path CacheConfig::defaultCacheDir() {
  std::error_code error;
  return fs::current_path(error) / ".kestrivane-cache";
}

CacheStore::CacheStore(fs::path cacheDir, std::string rulesHash, std::string toolVersion)
    : cacheDir_(std::move(cacheDir)),
      rulesHash_(std::move(rulesHash)),
      toolVersion_(std::move(toolVersion)),
      indexFile_(cacheDir_ / kIndexName) {
  // This throws filesystem_error when the directory cannot be created, so construction fails
  // instead of running without a cache.
  fs::create_directories(cacheDir_);
  load();
}

void CacheStore::load() {
  std::error_code error;
  // A missing index means an empty cache, not an error.
  if (!fs::exists(indexFile_, error)) return;
  try {
    std::ifstream in(indexFile_, std::ios::binary);
    if (!in) throw std::runtime_error("unreadable");
    std::ostringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str());
    if (!json.is_array()) throw std::runtime_error("not an array");
    // Entries are built into a local map first. A later element with the same relativePath
    // replaces an earlier one.
    std::map<std::string, CacheEntry> entries;
    for (const auto& element : json) {
      CacheEntry entry = entryFromJson(element);
      std::string key = entry.relativePath;
      entries.insert_or_assign(std::move(key), std::move(entry));
    }
    entries_ = std::move(entries);
  } catch (const std::exception&) {
    entries_.clear();
    // The unreadable index is deleted, so the next save writes a fresh one. A failure to delete is
    // ignored.
    fs::remove(indexFile_, error);
  }
}

std::optional<std::vector<Finding>> CacheStore::lookup(const std::string& relativePath,
                                                       const std::string& fileStateKey) const {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(relativePath);
  if (it == entries_.end()) return std::nullopt;
  const CacheEntry& entry = it->second;
  // A stale entry stays in the map; the next store for this path overwrites it.
  if (entry.fileStateKey != fileStateKey || entry.rulesHash != rulesHash_ ||
      entry.toolVersion != toolVersion_) {
    return std::nullopt;
  }
  // Returns a copy of the findings, so the caller keeps them after the lock is released.
  return entry.findings;
}

void CacheStore::store(const std::string& relativePath, const std::string& fileStateKey,
                       std::vector<Finding> findings) {
  std::lock_guard lock(mutex_);
  entries_.insert_or_assign(relativePath, CacheEntry{relativePath, fileStateKey, rulesHash_,
                                                     toolVersion_, std::move(findings)});
  isDirty_ = true;
}

void CacheStore::save() {
  std::lock_guard lock(mutex_);
  // With no store since the last save or clear, nothing is written, even if the index file is
  // missing.
  if (!isDirty_) return;
  JsonValue index = JsonValue::array();
  // entries_ is ordered by relative path, so the index is written in path order.
  for (const auto& [path, entry] : entries_) index.push(entryToJson(entry));
  replaceFile(indexFile_, writeJson(index));
  // The flag is cleared only after replaceFile succeeds. If it throws, the cache stays dirty and a
  // later save tries again.
  isDirty_ = false;
}

void CacheStore::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  std::error_code error;
  // Unlike load, this remove has no error code, so a failure to delete throws.
  if (fs::exists(indexFile_, error)) fs::remove(indexFile_);
  isDirty_ = false;
}

CacheStore::Stats CacheStore::stats() const {
  std::lock_guard lock(mutex_);
  return Stats{entries_.size(), rulesHash_, toolVersion_};
}

// Each rule contributes "id@version". The texts are sorted so registration order does not matter,
// joined with ';' and followed by '|' and the settings digest when there is one. For example,
// rules b@2 and a@1 with digest "x" give "a@1;b@2|x", and the result is its SHA-256 hex.
std::string CacheStore::computeRulesHash(const std::vector<RuleType>& ruleTypes,
                                         std::string_view settingsDigest) {
  std::vector<std::string> texts;
  texts.reserve(ruleTypes.size());
  for (const auto& type : ruleTypes) {
    texts.push_back(type.info().id + "@" + std::to_string(type.info().version));
  }
  std::sort(texts.begin(), texts.end());
  std::string joined;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) joined += ';';
    joined += texts[i];
  }
  if (!settingsDigest.empty()) {
    joined += '|';
    joined += settingsDigest;
  }
  return Fingerprint::sha256Hex(joined);
}

// The content hash is the SHA-256 hex of the file's bytes.
std::string CacheStore::computeFileHash(std::string_view content) {
  return Fingerprint::sha256Hex(content);
}

}  // namespace kestrivane
