#pragma once

#include <string_view>

namespace kestrivane {

// A digest of the sources that decide findings (the parser, the findings model, the rules and
// the engine), fixed when the tool is built. Part of the cache key, so that findings cached
// by one build are never reused by a build whose rules differ, even under the same version.
std::string_view buildIdentity();

}  // namespace kestrivane
