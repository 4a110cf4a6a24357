#pragma once

#include <charconv>

namespace kestrivane {

// std::from_chars for a double (general format). libc++ before LLVM 20, as on macOS, has no
// floating-point from_chars: there the same syntax is read with strtod (in the "C" locale,
// which the tool never changes), so both standard libraries accept and reject the same texts.
std::from_chars_result parseDouble(const char* first, const char* last, double& value);

// The strtod reading, on every platform, so that tests compare it with from_chars.
std::from_chars_result parseDoubleWithStrtod(const char* first, const char* last, double& value);

}  // namespace kestrivane
