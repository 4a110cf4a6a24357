#pragma once

#include <vector>

#include "rules/framework/Rule.h"
#include "rules/framework/RuleRegistry.h"

namespace kestrivane {

// The built-in SwiftUI rules, in the order they run.
namespace SwiftUIRules {
const std::vector<RuleType>& all();
void registerAll(RuleRegistry& registry);
}  // namespace SwiftUIRules

// The built-in UIKit rules, in the order they run (after the SwiftUI ones).
namespace UIKitRules {
const std::vector<RuleType>& all();
void registerAll(RuleRegistry& registry);
}  // namespace UIKitRules

// Checks that run in precise mode only, after the rules above; a default run never registers
// them, so its rule list, reports and output stay as they are.
namespace PreciseRules {
const std::vector<RuleType>& all();
void registerAll(RuleRegistry& registry);
}  // namespace PreciseRules

// Every rule a run uses: the SwiftUI and UIKit rules, and in precise mode the precise checks.
std::vector<RuleType> rulesForMode(bool precise);

}  // namespace kestrivane
