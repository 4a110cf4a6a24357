#include "rules/swiftui/toolkit/motion/ReduceMotionHelpers.h"

#include <array>
#include <cctype>

namespace kestrivane::rules {

namespace {

// `word` (lower case) starts at `at` in `source`, in any case.
bool matchesAt(std::string_view source, size_t at, std::string_view word) {
  if (source.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(source[at + i])) != word[i]) return false;
  }
  return true;
}

}  // namespace

bool usesReduceMotionHelper(std::string_view source) {
  static constexpr std::array<std::string_view, 2> kWords = {"reducemotion", "reducedmotion"};
  // Words in prose are written apart ("reduce motion"); only a name joins them.
  for (size_t at = 0; at < source.size(); ++at) {
    // Both words start with "r": most places are passed over without a per-letter compare.
    if ((source[at] | 0x20) != 'r') continue;
    for (std::string_view word : kWords) {
      if (matchesAt(source, at, word)) return true;
    }
  }
  return false;
}

}  // namespace kestrivane::rules
