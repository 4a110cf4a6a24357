// Configuration reader: any file content either loads or fails with a configuration error,
// and what loads resolves against a preset or fails with one.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/ConfigError.h"
#include "config/ConfigLoader.h"

using namespace kestrivane;

namespace {

// The lambda runs once per process, so every input rewrites the same file; the process id keeps
// parallel fuzz runs apart.
const std::string& configPath() {
  static const std::string path = [] {
    auto directory = std::filesystem::temp_directory_path() /
                     ("kestrivane-fuzz-config-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    // Kept static so that the captureless lambda given to std::atexit can still reach the
    // directory to remove it.
    static const std::filesystem::path removed = directory;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed, ignored);
    });
    return (directory / ".kestrivanerc.json").string();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    // Truncated and rewritten for each input, so no bytes from an earlier input remain.
    std::ofstream out(configPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const ConfigLoader loader;
  KestrivaneConfig config;
  // A load may fail only with invalidJSON or invalidSetting; any other kind of ConfigError traps
  // and is reported as a crash.
  try {
    config = loader.load(configPath());
  } catch (const ConfigError& error) {
    if (error.kind() != ConfigError::Kind::invalidJSON &&
        error.kind() != ConfigError::Kind::invalidSetting) {
      __builtin_trap();
    }
    return 0;
  }
  try {
    // Resolving with std::nullopt as the second argument may fail only with unknownPreset; the
    // size read keeps the result in use.
    const ResolvedConfig resolved = loader.resolve(config, std::nullopt);
    (void)resolved.excludePatterns.size();
  } catch (const ConfigError& error) {
    if (error.kind() != ConfigError::Kind::unknownPreset) __builtin_trap();
  }
  return 0;
}
