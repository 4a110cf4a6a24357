#pragma once

#include <stdexcept>
#include <string>

namespace kestrivane {

// A configuration document that is valid JSON of the wrong shape, or not JSON at all.
class ConfigDecodingError : public std::runtime_error {
 public:
  explicit ConfigDecodingError(const std::string& description) : std::runtime_error(description) {}
};

// A setting of our own ("precise", "components") that cannot be used, in a document that is
// valid JSON: reported as such, not as invalid JSON.
class ConfigSettingError : public ConfigDecodingError {
 public:
  using ConfigDecodingError::ConfigDecodingError;
};

}  // namespace kestrivane
