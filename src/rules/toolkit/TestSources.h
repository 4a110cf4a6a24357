#pragma once

#include <string_view>

namespace kestrivane::rules {

// A file of a test target or its mocks: a folder named `__tests__`, `Tests`, `...Tests`,
// `...UITests`, `TestKit`, `Testing`, `Mocks` or `Mock Objects` on its path, or a file named
// `...Tests.swift`. Such code never ships, so no user meets what it does.
bool isTestSource(std::string_view path);

}  // namespace kestrivane::rules
