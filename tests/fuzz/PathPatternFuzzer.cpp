// Wildcard-pattern matcher: input is "<pattern>\n<path>". Any pattern compiles or falls back,
// matching never fails, and a pattern without wildcards is a plain substring test.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/FileFilterConfig.h"
#include "engine/PathPattern.h"

using namespace kestrivane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\n');
  const std::string pattern(input.substr(0, split));
  const std::string_view path =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  const PathPattern compiled(pattern);
  const bool matched = compiled.matches(path);
  if (pattern.find_first_of("*?") == std::string::npos &&
      matched != (path.find(pattern) != std::string_view::npos)) {
    __builtin_trap();
  }
  if (FileFilterConfig::matchesPattern(path, pattern) != matched) __builtin_trap();

  FileFilterConfig config;
  config.excludePatterns = {pattern};
  config.includePatterns = {pattern};
  const PathFilter filter(config);
  if (filter.matchesInclude(path) != matched) __builtin_trap();
  (void)filter.shouldExclude(path);
  return 0;
}
