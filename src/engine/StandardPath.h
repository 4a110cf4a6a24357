#pragma once

#include <string>
#include <string_view>

namespace kestrivane {

// `path` made absolute against the working directory, with "." components dropped, ".."
// components resolved lexically and no trailing "/" (except for the root itself).
std::string standardizedPath(std::string_view path);
// The same against an explicit absolute base directory.
std::string standardizedPath(std::string_view path, std::string_view base);

// The current working directory, standardised.
std::string currentDirectory();

}  // namespace kestrivane
