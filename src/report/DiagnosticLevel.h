#pragma once

#include <string_view>

#include "shared/Severity.h"

namespace kestrivane {

// The three levels code review tools show: blocker and major findings are errors, minor ones
// warnings, and info findings the tool's lowest level, whose word differs between tools
// ("note" for Xcode and SARIF, "notice" for GitHub, "info" for Checkstyle).
std::string_view diagnosticLevel(Severity severity, std::string_view lowestLevel);

}  // namespace kestrivane
