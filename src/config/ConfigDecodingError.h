#pragma once

#include <stdexcept>
#include <string>

namespace kestrivane {

// A configuration document that is valid JSON of the wrong shape, or not JSON at all.
class ConfigDecodingError : public std::runtime_error {
 public:
  explicit ConfigDecodingError(const std::string& description) : std::runtime_error(description) {}
};

}  // namespace kestrivane
