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

}  // namespace kestrivane
