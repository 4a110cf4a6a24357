/*
 * Holds one JSON value for rule options as a kind tag plus a separate field for each kind. Only
 * the field named by kind_ carries meaning; the rest keep their defaults. fromJson builds values
 * recursively from parsed JSON with a nesting limit and folds whole numbers into integers. The
 * typed accessors give nothing for a different kind, except that integer and floating values
 * convert into each other. toJson and toJsonValue walk the value back out for the two JSON
 * libraries.
 */
#include "config/AnyCodableValue.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "config/ConfigDecodingError.h"
#include "shared/JsonWriter.h"

namespace kestrivane {
namespace {

// depth is 1 for the top value and grows by one per array or object level, so a value at depth 65
// is rejected. The check comes before any recursion.
AnyCodableValue readValue(const nlohmann::json& json, int depth) {
  if (depth > AnyCodableValue::maxDepth) {
    throw ConfigDecodingError("Option value nested too deeply");
  }
  if (json.is_null()) return AnyCodableValue::makeNull();
  if (json.is_boolean()) return AnyCodableValue::makeBool(json.get<bool>());
  if (json.is_number_integer()) {
    if (json.is_number_unsigned()) {
      auto value = json.get<uint64_t>();
      // Unsigned values above the int64_t maximum cannot be held as integers and become doubles,
      // losing precision: 18446744073709551615 is stored as roughly 1.8e19.
      if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return AnyCodableValue::makeDouble(static_cast<double>(value));
      }
      return AnyCodableValue::makeInt(static_cast<int64_t>(value));
    }
    return AnyCodableValue::makeInt(json.get<int64_t>());
  }
  if (json.is_number_float()) {
    // A number written with a zero fraction ("44.0") still holds a whole value.
    double value = json.get<double>();
    // The value must also lie within int64_t's range before the cast. Example: 44.0 becomes
    // integer 44, while 2.5 and 1e300 stay doubles.
    if (std::isfinite(value) && std::trunc(value) == value && value >= -9223372036854775808.0 &&
        value < 9223372036854775808.0) {
      return AnyCodableValue::makeInt(static_cast<int64_t>(value));
    }
    return AnyCodableValue::makeDouble(value);
  }
  if (json.is_string()) return AnyCodableValue::makeString(json.get<std::string>());
  if (json.is_array()) {
    AnyCodableValue::Array items;
    items.reserve(json.size());
    for (const auto& item : json) items.push_back(readValue(item, depth + 1));
    return AnyCodableValue::makeArray(std::move(items));
  }
  if (json.is_object()) {
    AnyCodableValue::Dictionary members;
    // Keys go into a std::map, so later output lists members in key order.
    for (const auto& [key, item] : json.items()) members.emplace(key, readValue(item, depth + 1));
    return AnyCodableValue::makeDictionary(std::move(members));
  }
  throw ConfigDecodingError("Cannot decode AnyCodableValue");
}

}  // namespace

AnyCodableValue AnyCodableValue::makeBool(bool value) {
  // Each factory starts from a null value and sets only the tag and its one field.
  AnyCodableValue result;
  result.kind_ = Kind::boolean;
  result.bool_ = value;
  return result;
}

AnyCodableValue AnyCodableValue::makeInt(int64_t value) {
  AnyCodableValue result;
  result.kind_ = Kind::integer;
  result.int_ = value;
  return result;
}

AnyCodableValue AnyCodableValue::makeDouble(double value) {
  AnyCodableValue result;
  result.kind_ = Kind::floating;
  result.double_ = value;
  return result;
}

AnyCodableValue AnyCodableValue::makeString(std::string value) {
  AnyCodableValue result;
  result.kind_ = Kind::string;
  result.string_ = std::move(value);
  return result;
}

AnyCodableValue AnyCodableValue::makeArray(Array value) {
  AnyCodableValue result;
  result.kind_ = Kind::array;
  result.array_ = std::move(value);
  return result;
}

AnyCodableValue AnyCodableValue::makeDictionary(Dictionary value) {
  AnyCodableValue result;
  result.kind_ = Kind::dictionary;
  result.dictionary_ = std::move(value);
  return result;
}

std::optional<bool> AnyCodableValue::boolValue() const {
  if (kind_ == Kind::boolean) return bool_;
  return std::nullopt;
}

std::optional<int64_t> AnyCodableValue::intValue() const {
  if (kind_ == Kind::integer) return int_;
  if (kind_ == Kind::floating) {
    // The accepted range is exactly that of int64_t. The lower limit is the first double below its
    // minimum, so the minimum itself passes; the upper limit is one past its maximum. Example: 3.9
    // gives 3, -3.9 gives -3.
    if (!std::isfinite(double_) || double_ <= -9223372036854777856.0 ||
        double_ >= 9223372036854775808.0) {
      return std::nullopt;
    }
    return static_cast<int64_t>(double_);
  }
  return std::nullopt;
}

std::optional<double> AnyCodableValue::doubleValue() const {
  if (kind_ == Kind::floating) return double_;
  // Integers beyond 2^53 lose precision in this conversion.
  if (kind_ == Kind::integer) return static_cast<double>(int_);
  return std::nullopt;
}

std::optional<std::string> AnyCodableValue::stringValue() const {
  if (kind_ == Kind::string) return string_;
  return std::nullopt;
}

const AnyCodableValue::Array* AnyCodableValue::arrayValue() const {
  return kind_ == Kind::array ? &array_ : nullptr;
}

const AnyCodableValue::Dictionary* AnyCodableValue::dictionaryValue() const {
  return kind_ == Kind::dictionary ? &dictionary_ : nullptr;
}

AnyCodableValue AnyCodableValue::fromJson(const nlohmann::json& json) {
  return readValue(json, 1);
}

nlohmann::json AnyCodableValue::toJson() const {
  switch (kind_) {
    case Kind::boolean:
      return bool_;
    case Kind::integer:
      return int_;
    case Kind::floating:
      return double_;
    case Kind::string:
      return string_;
    case Kind::array: {
      auto result = nlohmann::json::array();
      for (const auto& item : array_) result.push_back(item.toJson());
      return result;
    }
    case Kind::dictionary: {
      auto result = nlohmann::json::object();
      for (const auto& [key, item] : dictionary_) result[key] = item.toJson();
      return result;
    }
    case Kind::null:
      break;
  }
  // Null leaves the switch and becomes JSON null.
  return nullptr;
}

bool AnyCodableValue::operator==(const AnyCodableValue& other) const {
  // Kinds must match, so integer 1 and floating 1.0 differ. Values read by fromJson avoid that,
  // because whole floats are stored as integers.
  if (kind_ != other.kind_) return false;
  switch (kind_) {
    case Kind::boolean:
      return bool_ == other.bool_;
    case Kind::integer:
      return int_ == other.int_;
    case Kind::floating:
      return double_ == other.double_;
    case Kind::string:
      return string_ == other.string_;
    case Kind::array:
      return array_ == other.array_;
    case Kind::dictionary:
      return dictionary_ == other.dictionary_;
    case Kind::null:
      return true;
  }
  return false;
}

JsonValue AnyCodableValue::toJsonValue() const {
  switch (kind_) {
    case Kind::boolean:
      return JsonValue(bool_);
    case Kind::integer:
      return JsonValue(int_);
    case Kind::floating:
      return JsonValue(double_);
    case Kind::string:
      return JsonValue(string_);
    case Kind::array: {
      auto result = JsonValue::array();
      for (const auto& item : array_) result.push(item.toJsonValue());
      return result;
    }
    case Kind::dictionary: {
      auto result = JsonValue::object();
      for (const auto& [key, item] : dictionary_) result.set(key, item.toJsonValue());
      return result;
    }
    case Kind::null:
      break;
  }
  return JsonValue();
}

}  // namespace kestrivane
