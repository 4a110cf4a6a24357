#include "analyzer/rules/TouchTargetSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace kestrivane::rules {

namespace {

std::optional<int64_t> integerLiteralValue(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// The float literal's value, or nothing when the text does not read as a number.
std::optional<double> parseDouble(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '.' || c == '+' || c == '-';
      })) {
    return std::nullopt;
  }
  // strtod reads decimal and hexadecimal (`0x1p4`) forms alike, and overflow/underflow
  // without failing; the program never changes the C locale, so '.' is the decimal point.
  std::string copy(text);
  char* end = nullptr;
  double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

std::optional<int64_t> floatLiteralValue(std::string_view text) {
  double value = parseDouble(text).value_or(0.0);
  // Outside this range the value has no 64-bit integer conversion.
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!std::isfinite(value) || value >= kLimit || value < -kLimit) return std::nullopt;
  return static_cast<int64_t>(std::trunc(value));
}

}  // namespace

std::optional<int64_t> literalSizeValue(SyntaxNode expression) {
  if (expression.is(NodeKind::IntegerLiteral)) return integerLiteralValue(expression.trimmedText());
  if (expression.is(NodeKind::FloatLiteral)) return floatLiteralValue(expression.trimmedText());
  return std::nullopt;
}

std::string sizeText(std::optional<int64_t> width, std::optional<int64_t> height) {
  if (width && height) return std::to_string(*width) + "x" + std::to_string(*height);
  if (width) return "width " + std::to_string(*width);
  if (height) return "height " + std::to_string(*height);
  return "";
}

int64_t minSizeFromJson(const nlohmann::json& json, int64_t fallback) {
  if (!json.is_object()) return fallback;
  auto it = json.find("minSize");
  if (it == json.end() || !it->is_number_integer()) return fallback;
  if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)) return fallback;
  return it->get<int64_t>();
}

}  // namespace kestrivane::rules
