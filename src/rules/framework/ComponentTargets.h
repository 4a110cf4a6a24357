#pragma once

#include <span>
#include <string_view>

namespace kestrivane::rules {

// The built-in SwiftUI views and UIKit classes the rules look for by name: what a team's own
// component may stand for in the configuration file's "components" (`DSButton` -> `Button`).
// Sorted.
std::span<const std::string_view> componentTargets();

bool isComponentTarget(std::string_view name);

}  // namespace kestrivane::rules
