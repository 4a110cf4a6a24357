/*
 * Keeps each file's project facts in "facts-index.txt". The constructor reads and checks the whole
 * index, lookup and store work on the in-memory map, and save rewrites the whole file when
 * something changed. The index starts with a header line that holds the identity. Each record is a
 * tab-separated line of path, content hash and byte count, followed by that many bytes of
 * serialized facts.
 */
#include "engine/FactsCache.h"

#include <charconv>
#include <exception>
#include <utility>

#include "shared/FileIO.h"

namespace kestrivane {

namespace {

constexpr std::string_view kHeader = "kestrivane-facts 1 ";

// One line up to '\n' from `text`, removed from it; nothing when no line is left.
std::optional<std::string_view> takeLine(std::string_view& text) {
  const size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end + 1);
  return line;
}

}  // namespace

FactsCache::FactsCache(std::filesystem::path cacheDir, std::string identity)
    : indexFile_(std::move(cacheDir) / "facts-index.txt"), identity_(std::move(identity)) {
  std::string content;
  try {
    content = readWholeFile(indexFile_);
  } catch (const std::exception&) {
    return;
  }
  std::string_view text = content;
  const auto header = takeLine(text);
  // A different identity means another build or rule set gathered the facts, so the whole index is
  // ignored.
  if (!header || *header != std::string(kHeader) + identity_) return;
  // Entries are collected locally and moved in only at the end, so a record damaged partway leaves
  // entries_ empty rather than half-filled.
  std::map<std::string, Entry> entries;
  while (!text.empty()) {
    // "<path>\t<hash>\t<bytes>\n" then the facts' text of that many bytes.
    const auto line = takeLine(text);
    if (!line) return;
    const size_t tab = line->find('\t');
    // With no first tab, a search from npos also finds nothing, so the record is rejected.
    const size_t secondTab = line->find('\t', tab == std::string_view::npos ? tab : tab + 1);
    if (secondTab == std::string_view::npos) return;
    size_t bytes = 0;
    const std::string_view count = line->substr(secondTab + 1);
    if (std::from_chars(count.data(), count.data() + count.size(), bytes).ec != std::errc{} ||
        bytes > text.size()) {
      return;
    }
    // Facts that fail to parse also abandon the whole index.
    auto facts = rules::FileFacts::parse(text.substr(0, bytes));
    if (!facts) return;
    text.remove_prefix(bytes);
    entries[std::string(line->substr(0, tab))] =
        Entry{std::string(line->substr(tab + 1, secondTab - tab - 1)), std::move(*facts)};
  }
  entries_ = std::move(entries);
}

const rules::FileFacts* FactsCache::lookup(const std::string& relativePath,
                                           const std::string& contentHash) const {
  const auto found = entries_.find(relativePath);
  if (found == entries_.end() || found->second.contentHash != contentHash) return nullptr;
  return &found->second.facts;
}

void FactsCache::store(const std::string& relativePath, const std::string& contentHash,
                       rules::FileFacts facts) {
  // The index is line-based: such a path is not cached (and its facts are gathered anew).
  if (relativePath.find_first_of("\t\n") != std::string::npos) return;
  entries_[relativePath] = Entry{contentHash, std::move(facts)};
  dirty_ = true;
}

bool FactsCache::save() {
  if (!dirty_) return true;
  std::string text = std::string(kHeader) + identity_ + "\n";
  for (const auto& [path, entry] : entries_) {
    const std::string facts = entry.facts.serialize();
    text += path + "\t" + entry.contentHash + "\t" + std::to_string(facts.size()) + "\n";
    text += facts;
  }
  try {
    writeFileAtomically(indexFile_, text);
  } catch (const std::exception&) {
    return false;
  }
  dirty_ = false;
  return true;
}

void FactsCache::clear() {
  entries_.clear();
  // Marking the cache dirty makes the next save write an index that holds only the header, which
  // replaces the old records on disk.
  dirty_ = true;
}

}  // namespace kestrivane
