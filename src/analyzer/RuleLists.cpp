#include "analyzer/RuleLists.h"

namespace kestrivane {

namespace SwiftUIRules {

const std::vector<RuleType>& all() {
  // Filled as the rules land, in this order: MissingLabelRule, ImageDecorativeRule,
  // SwiftUILabelInNameRule, FixedFontRule, SwiftUIScreenTitleRule, SwiftUIReduceMotionRule,
  // SwiftUITouchTargetSizeRule, SwiftUIOrientationLockRule, SwiftUIMeaningfulNameRule,
  // SwiftUIAccessibilityHintRule.
  static const std::vector<RuleType> rules{};
  return rules;
}

void registerAll(RuleRegistry& registry) {
  for (const auto& type : all()) registry.registerRule(type);
}

}  // namespace SwiftUIRules

namespace UIKitRules {

const std::vector<RuleType>& all() {
  // Filled as the rules land, in this order: UIKitButtonMissingLabelRule,
  // UIKitImageDecorativeRule, UIKitLabelInNameRule, HiddenButAccessibleRule,
  // FixedFontDynamicTypeRule, UIKitScreenTitleRule, UIKitReduceMotionRule,
  // UIKitTouchTargetSizeRule, UIKitOrientationLockRule, UIKitMeaningfulNameRule,
  // UIKitAccessibilityHintRule.
  static const std::vector<RuleType> rules{};
  return rules;
}

void registerAll(RuleRegistry& registry) {
  for (const auto& type : all()) registry.registerRule(type);
}

}  // namespace UIKitRules

}  // namespace kestrivane
