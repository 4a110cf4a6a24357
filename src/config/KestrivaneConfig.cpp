#include "config/KestrivaneConfig.h"

#include <nlohmann/json.hpp>

#include "config/ConfigDecodingError.h"
#include "shared/JsonWriter.h"

namespace kestrivane {
namespace {

// The member `key` when present and not null.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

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
    config.wcagLevel = wcagLevelFromText(level->get<std::string>());
    if (!config.wcagLevel) {
      throw ConfigDecodingError("Unknown WCAG level \"" + level->get<std::string>() +
                                "\" (use A, AA or AAA)");
    }
  }
  if (const auto* precise = member(json, "precise")) {
    if (!precise->is_boolean()) throw ConfigDecodingError("\"precise\" must be true or false");
    config.precise = precise->get<bool>();
  }
  return config;
}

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
  return result;
}

}  // namespace kestrivane
