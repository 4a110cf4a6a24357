/*
 * Formats measured touch-target sizes for messages, and reads the configured minimum size from a
 * rule's options.
 */
#include "rules/toolkit/TouchTargetSupport.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace kestrivane::rules {

std::string sizeText(std::optional<int64_t> width, std::optional<int64_t> height) {
  if (width && height) return std::to_string(*width) + "x" + std::to_string(*height);
  if (width) return "width " + std::to_string(*width);
  if (height) return "height " + std::to_string(*height);
  return "";
}

int64_t minSizeFromJson(const nlohmann::json& json, int64_t fallback) {
  if (!json.is_object()) return fallback;
  auto it = json.find("minSize");
  // Only JSON integers count: `44.0`, `"44"`, a missing key or an unsigned value above INT64_MAX
  // keep the fallback, and a negative integer is returned as is.
  if (it == json.end() || !it->is_number_integer()) return fallback;
  if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)) return fallback;
  return it->get<int64_t>();
}

}  // namespace kestrivane::rules
