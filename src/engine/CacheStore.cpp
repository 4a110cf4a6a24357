#include "engine/CacheStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>

#include "shared/FileIO.h"
#include "shared/FindingsIO.h"
#include "shared/Fingerprint.h"
#include "shared/InvalidUtf8Escape.h"
#include "shared/JsonReader.h"
#include "shared/JsonWriter.h"

namespace kestrivane {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndexName = "cache-index.json";

// Reads one index element; any missing key or wrong type throws. The findings stay JSON text
// until they are looked up.
CacheEntry entryFromJson(JsonReader::Value element) {
  std::optional<std::string> relativePath, fileStateKey, rulesHash, toolVersion;
  std::optional<std::string_view> findings;
  for (auto field : element.get_object()) {
    const std::string_view key = field.unescaped_key().value();
    JsonReader::Value value = field.value();
    auto text = [&](std::optional<std::string>& slot) {
      slot = std::string(value.get_string().value());
    };
    if (key == "relativePath") {
      text(relativePath);
      relativePath = unescapeInvalidUtf8(*relativePath);  // written escaped when not UTF-8
    } else if (key == "fileStateKey") {
      text(fileStateKey);
    } else if (key == "rulesHash") {
      text(rulesHash);
    } else if (key == "toolVersion") {
      text(toolVersion);
    } else if (key == "findings") {
      findings = value.get_array().value().raw_json().value();
    } else {
      JsonReader::check(value);
    }
  }
  if (!relativePath || !fileStateKey || !rulesHash || !toolVersion || !findings) {
    throw std::runtime_error("entry lacks a key");
  }
  return CacheEntry{std::move(*relativePath),
                    std::move(*fileStateKey),
                    std::move(*rulesHash),
                    std::move(*toolVersion),
                    {},
                    findings};
}

void writeEntry(JsonStreamWriter& out, const CacheEntry& entry) {
  out.beginObject();
  out.key("fileStateKey");
  out.value(entry.fileStateKey);
  out.key("findings");
  if (entry.findingsJson) {
    out.rawValue(*entry.findingsJson);  // as read: never decoded, so unchanged
  } else {
    out.beginArray();
    for (const auto& finding : entry.findings) writeFinding(out, finding, KeyStyle::fieldNames);
    out.endArray();
  }
  out.key("relativePath");
  out.value(escapeInvalidUtf8(entry.relativePath));
  out.key("rulesHash");
  out.value(entry.rulesHash);
  out.key("toolVersion");
  out.value(entry.toolVersion);
  out.endObject();
}

[[noreturn]] void throwErrno(const std::string& what, const fs::path& path) {
  throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// Writes what `produce` hands to its sink into a fresh file next to `target` and renames it
// into place, so a crash or a full disk never leaves a half-written index behind. Failures
// name `target`: the temporary file is an implementation detail, and it is removed.
void replaceFile(const fs::path& target, const ContentProducer& produce) {
  static std::atomic<unsigned> counter{0};
  const fs::path temporary =
      target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throwErrno("cannot write cache index", target);
  auto failAndRemove = [&](const char* what) {
    const int saved = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    errno = saved;
    throwErrno(what, target);
  };
  try {
    produce([&](std::string_view bytes) {
      while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) failAndRemove("cannot write cache index");
        bytes.remove_prefix(static_cast<size_t>(n));
      }
    });
  } catch (const fs::filesystem_error&) {
    throw;
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    throwErrno("cannot write cache index", target);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    throwErrno("cannot replace cache index", target);
  }
}

}  // namespace

fs::path CacheConfig::defaultCacheDir() {
  std::error_code error;
  return fs::current_path(error) / ".kestrivane-cache";
}

CacheStore::CacheStore(fs::path cacheDir, std::string rulesHash, std::string toolVersion,
                       IndexWriter writeIndex)
    : cacheDir_(std::move(cacheDir)),
      rulesHash_(std::move(rulesHash)),
      toolVersion_(std::move(toolVersion)),
      indexFile_(cacheDir_ / kIndexName),
      writeIndex_(writeIndex ? std::move(writeIndex) : IndexWriter(replaceFile)) {
  fs::create_directories(cacheDir_);
  load();
}

void CacheStore::load() {
  std::error_code error;
  if (!fs::exists(indexFile_, error)) return;
  try {
    auto index = std::make_unique<MappedFile>(indexFile_);
    std::map<std::string, CacheEntry> entries;
    // A reader of its own, whose buffers go when the index is read. The findings are kept as
    // the JSON text they were stored as: a slice of the mapped index.
    JsonReader reader;
    reader.readArrayInWindows(index->text(),
                              [&](JsonReader::Value element, const JsonReader::Window& window) {
                                CacheEntry entry = entryFromJson(element);
                                entry.findingsJson = window.inText(*entry.findingsJson);
                                std::string key = entry.relativePath;
                                entries.insert_or_assign(std::move(key), std::move(entry));
                              });
    entries_ = std::move(entries);
    index_ = std::move(index);
  } catch (const std::exception&) {
    entries_.clear();
    fs::remove(indexFile_, error);
  }
}

std::optional<std::vector<Finding>> CacheStore::lookup(const std::string& relativePath,
                                                       const std::string& fileStateKey) const {
  std::string_view findingsJson;
  {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(relativePath);
    if (it == entries_.end()) return std::nullopt;
    const CacheEntry& entry = it->second;
    if (entry.fileStateKey != fileStateKey || entry.rulesHash != rulesHash_ ||
        entry.toolVersion != toolVersion_) {
      return std::nullopt;
    }
    if (!entry.findingsJson) return entry.findings;
    findingsJson = *entry.findingsJson;
  }
  // Decoded outside the lock, so file tasks decode their entries in parallel. The text is a
  // slice of the loaded index, which stays mapped and unchanged while the store lives.
  return decodeFindings(findingsJson);
}

// Findings that do not decode make the entry a miss: the file is analysed again and its entry
// replaced.
std::optional<std::vector<Finding>> CacheStore::decodeFindings(std::string_view json) {
  // Each file task reuses its own reader from one lookup to the next. The text is a slice of
  // the mapped index, so the read-ahead bytes the reader needs follow it.
  thread_local JsonReader reader;
  try {
    return FindingsIO::decodeInPlace(reader, json, KeyStyle::fieldNames);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void CacheStore::store(const std::string& relativePath, const std::string& fileStateKey,
                       std::vector<Finding> findings) {
  std::lock_guard lock(mutex_);
  entries_.insert_or_assign(
      relativePath,
      CacheEntry{relativePath, fileStateKey, rulesHash_, toolVersion_, std::move(findings), {}});
  isDirty_ = true;
}

void CacheStore::save() {
  std::lock_guard lock(mutex_);
  if (!isDirty_) return;
  writeIndex_(indexFile_, [this](const ByteSink& sink) {
    constexpr size_t kPieceSize = 1 << 20;
    JsonStreamWriter writer;
    writer.beginArray();
    for (const auto& [path, entry] : entries_) {
      writeEntry(writer, entry);
      if (writer.buffer().size() >= kPieceSize) {
        sink(writer.buffer());
        writer.buffer().clear();
      }
    }
    writer.endArray();
    sink(writer.buffer());
  });
  isDirty_ = false;
}

void CacheStore::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  index_.reset();
  std::error_code error;
  if (fs::exists(indexFile_, error)) fs::remove(indexFile_);
  isDirty_ = false;
}

CacheStore::Stats CacheStore::stats() const {
  std::lock_guard lock(mutex_);
  return Stats{entries_.size(), rulesHash_, toolVersion_};
}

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

std::string CacheStore::computeFileHash(std::string_view content) {
  return Fingerprint::sha256Hex(content);
}

}  // namespace kestrivane
