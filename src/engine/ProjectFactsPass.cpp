/*
 * Gathers every file's project facts on several threads and merges them into one table. Each
 * worker takes the next file index from a shared atomic counter and writes only that index's slot
 * in `works`, so the results keep input order whatever the thread count. `factsOf` reads and
 * screens a file, then checks the cache by relative path and content hash, and otherwise parses it
 * and gathers its facts. Only after all threads join does the calling thread store newly gathered
 * facts, save the cache and merge.
 */
#include "engine/ProjectFactsPass.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/CacheStore.h"
#include "engine/FactsCache.h"
#include "engine/KestrivaneAnalyzer.h"
#include "rules/project/FactGathering.h"
#include "shared/FileIO.h"
#include "shared/Unicode.h"

namespace kestrivane {

namespace {

struct FileWork {
  std::string relativePath;
  std::string contentHash;
  rules::FileFacts facts;
  bool gathered = false;  // parsed now, not read from the cache
};

FileWork factsOf(size_t index, const std::string& file, const FactsPassSettings& settings,
                 const FactsCache* cache) {
  // A skipped file returns this default FileWork (empty facts, not gathered), which still holds
  // its place in the merge.
  FileWork work;
  std::string text;
  try {
    text = readWholeFile(file);
  } catch (const std::exception&) {
    return work;
  }
  // Invalid UTF-8, generated or binary text is rejected before hashing, so such files never reach
  // the cache.
  if (!unicode::isValidUtf8(text) || analysis::looksGeneratedOrBinary(text, settings.mode)) {
    return work;
  }
  // Without a cache, `relativePath` and `contentHash` stay empty, so `onParsed` then receives an
  // empty hash.
  if (cache) {
    work.relativePath = analysis::relativePath(file, settings.basePath);
    work.contentHash = CacheStore::computeFileHash(text);
    if (const rules::FileFacts* cached = cache->lookup(work.relativePath, work.contentHash)) {
      // A cache hit leaves `gathered` false, so these facts are not stored back.
      work.facts = *cached;
      return work;
    }
  }
  try {
    const auto tree = settings.parser(std::move(text));
    // A tree with severe syntax issues contributes nothing, like a file the analysis skips.
    if (tree->hasSevereSyntaxIssues()) return work;
    // Aliasing runs before gathering and before `onParsed`, so both see the aliased tree.
    tree->aliasNames(settings.mode.components);
    work.facts = rules::gatherFileFacts(tree->root());
    work.gathered = true;
    if (settings.onParsed) settings.onParsed(index, *tree, work.contentHash);
  } catch (const std::exception&) {
    // Out of memory and the like: the file contributes nothing, as the analysis skips it.
  }
  return work;
}

}  // namespace

rules::ProjectFacts gatherProjectFacts(const std::vector<std::string>& files,
                                       const FactsPassSettings& settings) {
  std::optional<FactsCache> cache;
  if (settings.cacheDir) {
    cache.emplace(*settings.cacheDir, settings.cacheIdentity);
    if (settings.clearCache) cache->clear();
  }
  std::vector<FileWork> works(files.size());
  std::atomic<size_t> next{0};
  const auto work = [&] {
    // Each `next++` hands out a distinct index across all threads, and a thread stops at its first
    // index past the end.
    for (size_t i = next++; i < files.size(); i = next++) {
      works[i] = factsOf(i, files[i], settings, cache ? &*cache : nullptr);
    }
  };
  std::vector<std::thread> helpers;
  try {
    // Only threads - 1 helpers are started because the calling thread also works; with one file,
    // or `threads` of 0 or 1, none are started, and a failed thread start leaves the helpers
    // already running.
    for (size_t i = 1; i < std::min(settings.threads, files.size()); ++i) {
      helpers.emplace_back(work);
    }
  } catch (const std::system_error&) {
    // Fewer threads still gather every file.
  }
  work();
  for (auto& helper : helpers) helper.join();

  std::vector<rules::FileFacts> facts;
  facts.reserve(works.size());
  for (FileWork& done : works) {
    // Cache stores happen here, on one thread, after every worker has joined.
    if (cache && done.gathered) cache->store(done.relativePath, done.contentHash, done.facts);
    facts.push_back(std::move(done.facts));
  }
  if (cache) cache->save();
  return rules::ProjectFacts::merge(facts);
}

}  // namespace kestrivane
