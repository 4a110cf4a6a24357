#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrivane::Fingerprint {

// SHA-256 (lower-case hex) of "rule:<id>|file:<last three path pieces>|line:<n>|col:<n>|title:<t>".
std::string generate(std::string_view ruleId, std::string_view file, int64_t startLine,
                     int64_t startColumn, std::string_view title);

// Lower-case hex SHA-256 of arbitrary bytes.
std::string sha256Hex(std::string_view bytes);

}  // namespace kestrivane::Fingerprint
