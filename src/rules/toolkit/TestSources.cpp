/*
 * Decides from a file path alone whether the file belongs to tests or mocks. Each folder component
 * is checked against known test folder names or a `Tests` suffix, and only the last component is
 * checked for a `Tests.swift` suffix.
 */
#include "rules/toolkit/TestSources.h"

#include <array>

namespace kestrivane::rules {

namespace {

constexpr std::array<std::string_view, 6> kTestFolders{"__tests__", "TestKit",      "Testing",
                                                       "Mocks",     "Mock Objects", "TestSupport"};

bool isTestFolder(std::string_view name) {
  if (name.ends_with("Tests")) return true;
  for (std::string_view folder : kTestFolders) {
    if (name == folder) return true;
  }
  return false;
}

}  // namespace

bool isTestSource(std::string_view path) {
  while (!path.empty()) {
    const size_t slash = path.find_first_of("/\\");
    const std::string_view part = path.substr(0, slash);
    // The last component is read as a file name, so `App/Mocks` is false and `App/FooTests.swift`
    // is true.
    if (slash == std::string_view::npos) return part.ends_with("Tests.swift");
    if (isTestFolder(part)) return true;
    path.remove_prefix(slash + 1);
  }
  return false;
}

}  // namespace kestrivane::rules
