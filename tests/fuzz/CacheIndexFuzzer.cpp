// Cache-index reader: opening a store over any index content never fails; a bad index is
// dropped, and what loads survives a save and a second open.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/CacheStore.h"

using namespace kestrivane;

namespace {

const std::filesystem::path& cacheDirectory() {
  static const std::filesystem::path directory = [] {
    // Constructed before the handler is registered, so it outlives the handler.
    static const std::filesystem::path removed =
        std::filesystem::temp_directory_path() /
        ("kestrivane-fuzz-cache-" + std::to_string(::getpid()));
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed, ignored);
    });
    return removed;
  }();
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& directory = cacheDirectory();
  std::filesystem::create_directories(directory);
  const auto index = directory / "cache-index.json";
  {
    std::ofstream out(index, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Only the index content varies; the hash and version are fixed so entries can match.
  CacheStore store(directory, "rules", "0.1.0");
  const size_t loaded = store.stats().entryCount;
  if (loaded == 0) {
    std::error_code error;
    std::filesystem::remove(index, error);
    return 0;
  }
  // Force a rewrite of everything that was loaded, then read it back.
  store.store("\x01fuzz-marker", "key", {});
  store.save();
  CacheStore reopened(directory, "rules", "0.1.0");
  if (reopened.stats().entryCount != loaded + 1 &&
      // An entry already named like the marker is replaced, not added.
      reopened.stats().entryCount != loaded) {
    __builtin_trap();
  }
  if (!reopened.lookup("\x01fuzz-marker", "key")) __builtin_trap();
  std::error_code error;
  std::filesystem::remove(index, error);
  return 0;
}
