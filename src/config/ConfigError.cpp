/*
 * Builds each kind of configuration failure together with its full message, which is fixed at
 * construction.
 */
#include "config/ConfigError.h"

namespace kestrivane {

ConfigError ConfigError::fileNotFound(const std::string& path) {
  // Each message is a fixed phrase followed by the path or name as given, unquoted.
  return {Kind::fileNotFound, "Configuration file not found: " + path};
}

ConfigError ConfigError::invalidJSON(const std::string& path,
                                     const std::string& underlyingDescription) {
  return {Kind::invalidJSON, "Invalid JSON in " + path + ": " + underlyingDescription};
}

ConfigError ConfigError::invalidSetting(const std::string& path, const std::string& description) {
  return {Kind::invalidSetting, "Invalid setting in " + path + ": " + description};
}

ConfigError ConfigError::unknownPreset(const std::string& name) {
  return {Kind::unknownPreset, "Unknown preset: " + name};
}

ConfigError ConfigError::circularExtends(std::vector<std::string> chain) {
  // Example: {"a", "b", "a"} gives "Circular extends detected: a -> b -> a". An empty chain leaves
  // nothing after the colon.
  std::string joined;
  for (size_t i = 0; i < chain.size(); ++i) {
    if (i > 0) joined += " -> ";
    joined += chain[i];
  }
  return {Kind::circularExtends, "Circular extends detected: " + joined};
}

}  // namespace kestrivane
