#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "config/AnyCodableValue.h"
#include "shared/Severity.h"

namespace kestrivane {

class JsonValue;

// The setting of one rule in a configuration file or preset.
struct RuleConfiguration {
  bool enabled = true;
  std::optional<Severity> severity;  // absent: the rule keeps its own severity
  std::optional<std::map<std::string, AnyCodableValue>> options;

  static RuleConfiguration defaultSetting() { return {true, std::nullopt, std::nullopt}; }
  static RuleConfiguration disabled() { return {false, std::nullopt, std::nullopt}; }

  // "enabled" is required; "severity" and "options" may be absent or null.
  // Throws ConfigDecodingError.
  static RuleConfiguration fromJson(const nlohmann::json& json);
  // "enabled" always; "severity" and "options" only when present.
  JsonValue toJsonValue() const;

  bool operator==(const RuleConfiguration&) const = default;
};

}  // namespace kestrivane
