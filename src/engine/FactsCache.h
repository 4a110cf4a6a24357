#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "rules/project/FileFacts.h"

namespace kestrivane {

// Each file's project facts, kept beside the findings cache and keyed like it: relative path,
// content hash and the identity of the build and rules that gathered them. A warm precise run
// then parses nothing to rebuild the project table.
class FactsCache {
 public:
  // Loads "facts-index.txt" from `cacheDir`; a missing, foreign or damaged index starts empty.
  FactsCache(std::filesystem::path cacheDir, std::string identity);

  const rules::FileFacts* lookup(const std::string& relativePath,
                                 const std::string& contentHash) const;
  void store(const std::string& relativePath, const std::string& contentHash,
             rules::FileFacts facts);
  // Writes the index when something changed. A cache that cannot be written only costs the
  // next run some time: returns false then, and the caller goes on.
  bool save();
  void clear();

 private:
  struct Entry {
    std::string contentHash;
    rules::FileFacts facts;
  };
  std::filesystem::path indexFile_;
  std::string identity_;
  std::map<std::string, Entry> entries_;
  bool dirty_ = false;
};

}  // namespace kestrivane
