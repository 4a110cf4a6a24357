/*
 * Decodes and encodes one rule's setting. enabled is required, while severity and options are
 * optional and are checked for type when present. Any bad value throws ConfigDecodingError with a
 * message naming the key.
 */
#include "config/RuleConfiguration.h"

#include <nlohmann/json.hpp>

#include "config/ConfigDecodingError.h"
#include "shared/JsonWriter.h"

namespace kestrivane {
namespace {

// Severity texts are matched exactly: "Major" is not a severity in a configuration file.
std::optional<Severity> exactSeverity(const std::string& text) {
  // Tries each severity's toText in turn. A text that matches none gives nullopt, which fromJson
  // turns into the Unknown severity error.
  for (auto severity : {Severity::blocker, Severity::major, Severity::minor, Severity::info}) {
    if (toText(severity) == text) return severity;
  }
  return std::nullopt;
}

}  // namespace

RuleConfiguration RuleConfiguration::fromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw ConfigDecodingError("A rule setting must be an object");
  RuleConfiguration result;

  auto enabled = json.find("enabled");
  // A null enabled counts as missing, so {"enabled": null} gets the no-value error rather than the
  // type error.
  if (enabled == json.end() || enabled->is_null()) {
    throw ConfigDecodingError("A rule setting has no \"enabled\" value");
  }
  if (!enabled->is_boolean()) throw ConfigDecodingError("\"enabled\" must be true or false");
  result.enabled = enabled->get<bool>();

  auto severity = json.find("severity");
  if (severity != json.end() && !severity->is_null()) {
    if (!severity->is_string()) throw ConfigDecodingError("\"severity\" must be a text");
    result.severity = exactSeverity(severity->get<std::string>());
    if (!result.severity) {
      throw ConfigDecodingError("Unknown severity \"" + severity->get<std::string>() +
                                "\" (use blocker, major, minor or info)");
    }
  }

  auto options = json.find("options");
  if (options != json.end() && !options->is_null()) {
    if (!options->is_object()) throw ConfigDecodingError("\"options\" must be an object");
    std::map<std::string, AnyCodableValue> values;
    for (const auto& [key, value] : options->items()) {
      // Each option value is decoded by AnyCodableValue::fromJson. An empty options object gives
      // an empty map, not absent options.
      values.emplace(key, AnyCodableValue::fromJson(value));
    }
    result.options = std::move(values);
  }
  return result;
}

JsonValue RuleConfiguration::toJsonValue() const {
  auto result = JsonValue::object();
  // enabled is written even when it is true, so decoding the output always finds the required key.
  result.set("enabled", enabled);
  if (severity) result.set("severity", toText(*severity));
  if (options) {
    auto values = JsonValue::object();
    for (const auto& [key, value] : *options) values.set(key, value.toJsonValue());
    result.set("options", std::move(values));
  }
  return result;
}

}  // namespace kestrivane
