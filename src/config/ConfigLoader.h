#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/KestrivaneConfig.h"
#include "config/ResolvedConfig.h"
#include "config/RulePreset.h"

namespace kestrivane {

// A configuration file that exists but cannot be read (for example a directory).
class ConfigReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Finds, reads and resolves configuration files. Stateless: every call reads the file
// system afresh.
class ConfigLoader {
 public:
  // Looked for in each directory, in this order.
  static const std::vector<std::string>& configFileNames();

  // Searches `directory` and its parents (never "/" itself) for a configuration file.
  std::optional<std::string> discoverConfigFile(const std::string& directory) const;

  // Throws ConfigError (fileNotFound, invalidJSON, invalidSetting) or ConfigReadError.
  KestrivaneConfig load(const std::string& path) const;

  // An explicit path is loaded as is (no discovery fallback); otherwise the nearest
  // configuration file above `targetDirectory` is used, or none. Throws like load() and
  // resolve(). `usedFile`, when given, receives the path of the file that was read.
  ResolvedConfig loadAndResolve(const std::optional<std::string>& configPath,
                                const std::string& targetDirectory,
                                std::optional<RulePreset> presetOverride,
                                std::optional<std::string>* usedFile = nullptr) const;

  // Lays the file's rules over the base preset. Throws ConfigError::unknownPreset.
  ResolvedConfig resolve(const KestrivaneConfig& config,
                         std::optional<RulePreset> presetOverride) const;

  // The starter configuration file for `preset`.
  std::string generateConfig(RulePreset preset) const;
};

}  // namespace kestrivane
