#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace kestrivane {

class JsonValue;

// A free-form JSON value, used for rule options in configuration files.
class AnyCodableValue {
 public:
  enum class Kind { boolean, integer, floating, string, array, dictionary, null };
  using Array = std::vector<AnyCodableValue>;
  using Dictionary = std::map<std::string, AnyCodableValue>;

  AnyCodableValue() = default;  // null
  static AnyCodableValue makeBool(bool value);
  static AnyCodableValue makeInt(int64_t value);
  static AnyCodableValue makeDouble(double value);
  static AnyCodableValue makeString(std::string value);
  static AnyCodableValue makeArray(Array value);
  static AnyCodableValue makeDictionary(Dictionary value);
  static AnyCodableValue makeNull() { return {}; }

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::null; }

  std::optional<bool> boolValue() const;
  // A double is truncated toward zero; one that is not finite or out of range gives nothing.
  std::optional<int64_t> intValue() const;
  std::optional<double> doubleValue() const;
  std::optional<std::string> stringValue() const;
  const Array* arrayValue() const;
  const Dictionary* dictionaryValue() const;

  // Reads one JSON value; throws ConfigDecodingError for values of no supported kind or
  // nesting deeper than maxDepth.
  static AnyCodableValue fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;
  JsonValue toJsonValue() const;

  bool operator==(const AnyCodableValue& other) const;

  // Option values nest at most this deep; deeper input is rejected rather than risking the
  // stack while converting it.
  static constexpr int maxDepth = 64;

 private:
  Kind kind_ = Kind::null;
  bool bool_ = false;
  int64_t int_ = 0;
  double double_ = 0;
  std::string string_;
  Array array_;
  Dictionary dictionary_;
};

}  // namespace kestrivane
