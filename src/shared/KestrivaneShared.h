/*
 * Exposes the build's KESTRIVANE_VERSION macro as a string view constant.
 */
#pragma once

#include <string_view>

namespace kestrivane::KestrivaneShared {

inline constexpr std::string_view version = KESTRIVANE_VERSION;

}  // namespace kestrivane::KestrivaneShared
