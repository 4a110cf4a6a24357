/*
 * Decodes a configuration file's JSON object into KestrivaneConfig field by field, and writes it
 * back out with only the fields that are present. Each key is checked for type as it is read, and
 * the first bad value throws with a message naming that key. Rule entries go through
 * RuleConfiguration::fromJson and get the rule id put in front of its error. The other keys that
 * existed before precise and components treat null as absent, while precise and components reject
 * null like any wrong type and throw ConfigSettingError instead of ConfigDecodingError.
 */
#include "config/KestrivaneConfig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "config/ConfigDecodingError.h"
#include "rules/framework/ComponentTargets.h"
#include "shared/JsonWriter.h"

namespace kestrivane {
namespace {

// The member `key` when present and not null.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  // Absent and null both give nullptr, so callers treat a null value as if the key were not
  // written.
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

// What a JSON value is, in the words of the messages: "(got a text)".
std::string gotWhat(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "(got null)";
    case nlohmann::json::value_t::boolean:
      return "(got true or false)";
    case nlohmann::json::value_t::string:
      return "(got a text)";
    case nlohmann::json::value_t::array:
      return "(got a list)";
    case nlohmann::json::value_t::object:
      return "(got an object)";
    // Every remaining type, numbers included, is reported as a number.
    default:
      return "(got a number)";
  }
}

// Reads a list of texts for `key`. An empty list gives an empty vector, and the first item that is
// not a text throws; for example ["a", 1] fails with "must hold only texts".
std::vector<std::string> readTexts(const nlohmann::json& json, const char* key) {
  if (!json.is_array()) throw ConfigDecodingError(std::string("\"") + key + "\" must be a list");
  std::vector<std::string> texts;
  for (const auto& item : json) {
    if (!item.is_string()) {
      throw ConfigDecodingError(std::string("\"") + key + "\" must hold only texts");
    }
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

// Letters, digits and `_`, not starting with a digit; bytes outside ASCII count as letters.
bool isIdentifier(std::string_view name) {
  // Examples: DSButton and _x pass, while 9Lives, my-button and the empty name fail.
  if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x80 || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Joins the built-in targets with ", " for the unknown-built-in message.
std::string targetList() {
  std::string list;
  for (std::string_view target : rules::componentTargets()) {
    if (!list.empty()) list += ", ";
    list += target;
  }
  return list;
}

// Each entry is checked in this order: name shape, name is not itself a built-in, value is a text,
// value is a built-in. So DSButton mapped to a built-in passes, while Button mapped to anything
// fails as a built-in name.
std::map<std::string, std::string, std::less<>> readComponents(const nlohmann::json& json) {
  if (!json.is_object()) {
    throw ConfigSettingError("\"components\" must be an object " + gotWhat(json));
  }
  std::map<std::string, std::string, std::less<>> components;
  for (const auto& [name, target] : json.items()) {
    if (!isIdentifier(name)) {
      throw ConfigSettingError("Component name \"" + name + "\" is not a Swift type name");
    }
    if (rules::isComponentTarget(name)) {
      throw ConfigSettingError("Component name \"" + name + "\" is a built-in name");
    }
    if (!target.is_string()) {
      throw ConfigSettingError("Component \"" + name + "\" must map to a text");
    }
    const auto& builtIn = target.get_ref<const std::string&>();
    if (!rules::isComponentTarget(builtIn)) {
      throw ConfigSettingError("Unknown built-in \"" + builtIn + "\" for component \"" + name +
                               "\" (use " + targetList() + ")");
    }
    components.emplace(name, builtIn);
  }
  return components;
}

}  // namespace

KestrivaneConfig KestrivaneConfig::fromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw ConfigDecodingError("The configuration must be a JSON object");
  KestrivaneConfig config;

  if (const auto* extends = member(json, "extends")) {
    if (!extends->is_string()) throw ConfigDecodingError("\"extends\" must be a text");
    config.extends = extends->get<std::string>();
  }
  if (const auto* rules = member(json, "rules")) {
    if (!rules->is_object()) throw ConfigDecodingError("\"rules\" must be an object");
    std::map<std::string, RuleConfiguration> entries;
    for (const auto& [id, setting] : rules->items()) {
      try {
        // A ConfigDecodingError from the rule is rethrown with the id in front, for example Rule
        // "X": "enabled" must be true or false.
        entries.emplace(id, RuleConfiguration::fromJson(setting));
      } catch (const ConfigDecodingError& error) {
        throw ConfigDecodingError("Rule \"" + id + "\": " + error.what());
      }
    }
    config.rules = std::move(entries);
  }
  if (const auto* exclude = member(json, "exclude"))
    config.exclude = readTexts(*exclude, "exclude");
  if (const auto* include = member(json, "include"))
    config.include = readTexts(*include, "include");
  if (const auto* level = member(json, "wcagLevel")) {
    if (!level->is_string()) throw ConfigDecodingError("\"wcagLevel\" must be a text");
    // wcagLevelFromText yields nothing for an unrecognised text, and the next check turns that
    // into an error.
    config.wcagLevel = wcagLevelFromText(level->get<std::string>());
    if (!config.wcagLevel) {
      throw ConfigDecodingError("Unknown WCAG level \"" + level->get<std::string>() +
                                "\" (use A, AA or AAA)");
    }
  }
  // Our own settings: null is a wrong type like any other, not a way to leave them out.
  if (auto precise = json.find("precise"); precise != json.end()) {
    if (!precise->is_boolean()) {
      throw ConfigSettingError("\"precise\" must be true or false " + gotWhat(*precise));
    }
    config.precise = precise->get<bool>();
  }
  // As with precise, a null value is not skipped: readComponents reports it as not an object (got
  // null).
  if (auto components = json.find("components"); components != json.end()) {
    config.components = readComponents(*components);
  }
  return config;
}

// Absent fields are left out, so a configuration from empty() becomes an empty object.
JsonValue KestrivaneConfig::toJsonValue() const {
  auto result = JsonValue::object();
  if (extends) result.set("extends", *extends);
  if (rules) {
    auto entries = JsonValue::object();
    for (const auto& [id, setting] : *rules) entries.set(id, setting.toJsonValue());
    result.set("rules", std::move(entries));
  }
  auto texts = [](const std::vector<std::string>& values) {
    auto list = JsonValue::array();
    for (const auto& value : values) list.push(value);
    return list;
  };
  if (exclude) result.set("exclude", texts(*exclude));
  if (include) result.set("include", texts(*include));
  if (wcagLevel) result.set("wcagLevel", toText(*wcagLevel));
  if (precise) result.set("precise", *precise);
  if (components) {
    auto entries = JsonValue::object();
    for (const auto& [name, builtIn] : *components) entries.set(name, builtIn);
    result.set("components", std::move(entries));
  }
  return result;
}

}  // namespace kestrivane
