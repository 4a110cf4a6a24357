#include "config/ConfigError.h"

namespace kestrivane {

ConfigError ConfigError::fileNotFound(std::string path) {
  return {Kind::fileNotFound, "Configuration file not found: " + path};
}

ConfigError ConfigError::invalidJSON(std::string path, std::string underlyingDescription) {
  return {Kind::invalidJSON, "Invalid JSON in " + path + ": " + underlyingDescription};
}

ConfigError ConfigError::unknownPreset(std::string name) {
  return {Kind::unknownPreset, "Unknown preset: " + name};
}

ConfigError ConfigError::circularExtends(std::vector<std::string> chain) {
  std::string joined;
  for (size_t i = 0; i < chain.size(); ++i) {
    if (i > 0) joined += " -> ";
    joined += chain[i];
  }
  return {Kind::circularExtends, "Circular extends detected: " + joined};
}

}  // namespace kestrivane
