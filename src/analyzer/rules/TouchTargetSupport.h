#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "analyzer/Rule.h"

// Pieces shared by the SwiftUI and UIKit touch-target rules.
namespace kestrivane::rules {

// The minimum size both touch-target rules use unless given another.
inline constexpr int64_t kDefaultTouchTargetMinSize = 44;

// A size written as a literal: an integer literal of plain decimal digits, or a float literal
// truncated toward zero (a float text that does not read as a number, e.g. `1_000.5`, counts
// as 0). Anything else, a negated value or an integer with separators or a radix prefix gives
// nothing; so does a float outside the 64-bit integer range, which has no integer value.
std::optional<int64_t> literalSizeValue(SyntaxNode expression);

// "20x30", "width 20", "height 30", or "" when neither is known.
std::string sizeText(std::optional<int64_t> width, std::optional<int64_t> height);

// Reads "minSize" from an options object; anything else keeps `fallback`.
int64_t minSizeFromJson(const nlohmann::json& json, int64_t fallback);

}  // namespace kestrivane::rules
