#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "config/RuleConfiguration.h"
#include "rules/framework/WCAGReference.h"

namespace kestrivane {

class JsonValue;

// The content of a configuration file as the user wrote it; every field may be absent.
struct KestrivaneConfig {
  std::optional<std::string> extends;
  std::optional<std::map<std::string, RuleConfiguration>> rules;
  std::optional<std::vector<std::string>> exclude;
  std::optional<std::vector<std::string>> include;
  std::optional<WCAGLevel> wcagLevel;
  std::optional<bool> precise;
  // A team's own component names and the built-in each stands for (`DSButton` -> `Button`).
  std::optional<std::map<std::string, std::string, std::less<>>> components;

  // Stands for "no configuration file".
  static KestrivaneConfig empty() { return {}; }

  // Keys are case-sensitive, unknown keys are ignored, a null value counts as absent.
  // Throws ConfigDecodingError.
  static KestrivaneConfig fromJson(const nlohmann::json& json);
  // Only the fields that are present.
  JsonValue toJsonValue() const;

  bool operator==(const KestrivaneConfig&) const = default;
};

}  // namespace kestrivane
