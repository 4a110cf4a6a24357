/*
 * Keeps the component target names in one compile-time array whose order the static_assert checks,
 * so isComponentTarget can binary-search it. componentTargets hands out that same array as a span.
 */
#include "rules/framework/ComponentTargets.h"

#include <algorithm>
#include <array>

namespace kestrivane::rules {

namespace {

constexpr auto kTargets = std::to_array<std::string_view>({
    "Button",
    "Image",
    "Label",
    "Link",
    "NavigationLink",
    "NavigationSplitView",
    "NavigationStack",
    "NavigationView",
    "Slider",
    "Stepper",
    "Text",
    "Toggle",
    "UIButton",
    "UIImageView",
    "UILabel",
    "UITextField",
    "UITextView",
});

// An entry added out of order fails the build rather than breaking lookups. The order is
// case-sensitive byte order, which is why "UIButton" follows "Toggle".
static_assert(std::ranges::is_sorted(kTargets));

}  // namespace

std::span<const std::string_view> componentTargets() {
  return kTargets;
}

bool isComponentTarget(std::string_view name) {
  return std::binary_search(kTargets.begin(), kTargets.end(), name);
}

}  // namespace kestrivane::rules
