#pragma once

#include <string>
#include <vector>

namespace kestrivane {

// Rules whose findings are advice rather than failures: a hint is optional under WCAG. In
// precise mode they report only when the configuration file enables them by id.
const std::vector<std::string>& advisoryRuleIds();

// Precise-mode checks whose findings on real apps are not yet true often enough (nine in ten)
// to report unasked: like the advisory rules, they report only when the configuration file
// enables them by id.
const std::vector<std::string>& optInCheckIds();

}  // namespace kestrivane
