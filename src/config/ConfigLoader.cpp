/*
 * Finds a configuration file by walking up from a directory and decodes it, turning each failure
 * into a ConfigError of the matching kind. Its settings are then merged over a base preset to give
 * a ResolvedConfig. loadAndResolve runs these steps in order, while resolve also works on a config
 * built elsewhere. generateConfig writes the starter document used by init.
 */
#include "config/ConfigLoader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "config/ConfigDecodingError.h"
#include "config/ConfigError.h"
#include "shared/JsonWriter.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;

// Absolute path with "." and ".." removed and no repeated or trailing slashes.
std::string standardized(const std::string& path) {
  // Relative paths are taken from the working directory, and symbolic links are not resolved.
  // Example: "a/../b/./c//" in /work gives "/work/b/c". A ".." at the root is dropped, so "/../x"
  // gives "/x".
  std::string absolute = path;
  if (absolute.empty() || absolute.front() != '/') {
    absolute = fs::current_path().string() + "/" + absolute;
  }
  std::vector<std::string> components;
  std::stringstream stream(absolute);
  std::string component;
  while (std::getline(stream, component, '/')) {
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(component);
  }
  std::string result;
  for (const auto& part : components) result += "/" + part;
  return result.empty() ? "/" : result;
}

std::string parentOf(const std::string& directory) {
  auto slash = directory.find_last_of('/');
  // "/a/b" gives "/a". Both "/a" (slash at position 0) and a path without a slash give "/".
  if (slash == 0 || slash == std::string::npos) return "/";
  return directory.substr(0, slash);
}

bool existsAt(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error);
}

std::string readWholeFile(const std::string& path) {
  std::error_code error;
  // A directory is reported with the EISDIR text, checked before it is opened as a stream.
  if (fs::is_directory(path, error)) {
    throw ConfigReadError("Could not read " + path + ": " + std::strerror(EISDIR));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ConfigReadError("Could not read " + path + ": " + std::strerror(errno));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ConfigReadError("Could not read " + path);
  return bytes;
}

// nlohmann prefixes its messages with an internal code ("[json.exception.parse_error.101] ");
// users only need the part after it.
std::string withoutExceptionCode(const std::string& message) {
  if (!message.empty() && message.front() == '[') {
    auto end = message.find("] ");
    if (end != std::string::npos) return message.substr(end + 2);
  }
  return message;
}

KestrivaneConfig decodeFile(const std::string& path) {
  // Checking existence first reports a missing file as fileNotFound. A read failure after that
  // leaves as ConfigReadError, which none of the handlers below catch.
  if (!existsAt(path)) throw ConfigError::fileNotFound(path);
  std::string bytes = readWholeFile(path);
  try {
    return KestrivaneConfig::fromJson(nlohmann::json::parse(bytes));
  } catch (const nlohmann::json::exception& error) {
    throw ConfigError::invalidJSON(path, withoutExceptionCode(error.what()));
  } catch (const ConfigSettingError& error) {
    throw ConfigError::invalidSetting(path, error.what());
  } catch (const ConfigDecodingError& error) {
    throw ConfigError::invalidJSON(path, error.what());
  }
}

}  // namespace

const std::vector<std::string>& ConfigLoader::configFileNames() {
  static const std::vector<std::string> names{".kestrivanerc.json", ".kestrivanerc",
                                              "kestrivane.config.json"};
  return names;
}

std::optional<std::string> ConfigLoader::discoverConfigFile(const std::string& directory) const {
  std::string current = standardized(directory);
  // The loop stops at "/", so the root directory itself is never searched. Within one directory
  // the names are tried in configFileNames order, and a nearer directory wins over any farther
  // one.
  while (current != "/") {
    for (const auto& name : configFileNames()) {
      std::string candidate = current + "/" + name;
      if (existsAt(candidate)) return candidate;
    }
    current = parentOf(current);
  }
  return std::nullopt;
}

KestrivaneConfig ConfigLoader::load(const std::string& path) const {
  return decodeFile(path);
}

ResolvedConfig ConfigLoader::loadAndResolve(const std::optional<std::string>& configPath,
                                            const std::string& targetDirectory,
                                            std::optional<RulePreset> presetOverride,
                                            std::optional<std::string>* usedFile) const {
  // An explicit path wins over discovery and must exist. With neither, an empty configuration is
  // resolved, so the preset alone applies.
  std::optional<std::string> path = configPath;
  if (!path) path = discoverConfigFile(targetDirectory);
  KestrivaneConfig config = path ? decodeFile(*path) : KestrivaneConfig::empty();
  if (usedFile) *usedFile = path;
  return resolve(config, presetOverride);
}

ResolvedConfig ConfigLoader::resolve(const KestrivaneConfig& config,
                                     std::optional<RulePreset> presetOverride) const {
  // Precedence is the override, then the file's extends, then wcagAA. An unknown extends only
  // throws when no override is given, since it is not read otherwise.
  RulePreset base = RulePreset::wcagAA;
  if (presetOverride) {
    base = *presetOverride;
  } else if (config.extends) {
    auto named = RulePresets::fromRawValue(*config.extends);
    if (!named) throw ConfigError::unknownPreset(*config.extends);
    base = *named;
  }

  const ResolvedConfig& preset = RulePresets::configuration(base);
  ResolvedConfig resolved;
  resolved.ruleConfigs = preset.ruleConfigs;
  if (config.rules) {
    // A file entry replaces the preset's entry whole: absent fields are not inherited.
    for (const auto& [id, setting] : *config.rules) {
      resolved.ruleConfigs[id] = setting;
      // Only IDs whose file entry enables them are recorded as enabled by the file itself.
      if (setting.enabled) resolved.ownEnabledRuleIds.insert(id);
    }
  }
  // Include and exclude patterns come from the file alone, never from the preset. An absent list
  // becomes empty.
  resolved.excludePatterns = config.exclude.value_or(std::vector<std::string>{});
  resolved.includePatterns = config.include.value_or(std::vector<std::string>{});
  resolved.wcagLevel = config.wcagLevel ? config.wcagLevel : preset.wcagLevel;
  resolved.precise = config.precise.value_or(false);
  if (config.components) resolved.components = *config.components;
  return resolved;
}

std::string ConfigLoader::generateConfig(RulePreset preset) const {
  KestrivaneConfig config;
  config.extends = std::string(RulePresets::rawValue(preset));
  config.exclude = std::vector<std::string>{"**/Generated/**", "**/*Tests.swift"};
  try {
    return writeJson(config.toJsonValue());
  } catch (const std::exception&) {
    // A failure while serialising yields an empty JSON object.
    return "{}";
  }
}

}  // namespace kestrivane
