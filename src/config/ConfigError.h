#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace kestrivane {

// A configuration that cannot be used. The command prints "Configuration error: " +
// description() and ends with status 64.
class ConfigError : public std::exception {
 public:
  enum class Kind { fileNotFound, invalidJSON, invalidSetting, unknownPreset, circularExtends };

  static ConfigError fileNotFound(const std::string& path);
  static ConfigError invalidJSON(const std::string& path, const std::string& underlyingDescription);
  // Valid JSON whose "precise" or "components" setting cannot be used: the message names it.
  static ConfigError invalidSetting(const std::string& path, const std::string& description);
  static ConfigError unknownPreset(const std::string& name);
  static ConfigError circularExtends(std::vector<std::string> chain);

  Kind kind() const { return kind_; }
  const std::string& description() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  ConfigError(Kind kind, std::string description)
      : kind_(kind), description_(std::move(description)) {}

  Kind kind_;
  std::string description_;
};

}  // namespace kestrivane
