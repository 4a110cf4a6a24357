#pragma once

#include <string>
#include <vector>

namespace kestrivane {

// Rules whose findings are advice rather than failures: a hint is optional under WCAG. In
// precise mode they report only when the configuration file enables them by id.
const std::vector<std::string>& advisoryRuleIds();

}  // namespace kestrivane
