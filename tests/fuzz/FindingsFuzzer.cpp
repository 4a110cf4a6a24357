// Findings-file reader: any bytes either decode or fail with FindingsIOError; whatever decodes
// is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shared/FindingsIO.h"

using namespace kestrivane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<Finding> findings;
  try {
    findings = FindingsIO::decode(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const FindingsIOError&) {
    return 0;
  }
  std::string encoded;
  try {
    encoded = FindingsIO::encodeToString(findings);
  } catch (const FindingsIOError&) {
    // Only a text that is not valid UTF-8 may refuse to encode; the reader accepted it, so
    // the writer must too.
    __builtin_trap();
  }
  if (FindingsIO::decode(encoded) != findings) __builtin_trap();
  return 0;
}
