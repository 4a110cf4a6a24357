#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

// Pieces shared by the SwiftUI and UIKit touch-target rules.
namespace kestrivane::rules {

// The minimum size both touch-target rules use unless given another.
inline constexpr int64_t kDefaultTouchTargetMinSize = 44;

// "20x30", "width 20", "height 30", or "" when neither is known.
std::string sizeText(std::optional<int64_t> width, std::optional<int64_t> height);

// Reads "minSize" from an options object; anything else keeps `fallback`.
int64_t minSizeFromJson(const nlohmann::json& json, int64_t fallback);

}  // namespace kestrivane::rules
