/*
 * Holds the built-in rule types in three fixed lists (SwiftUI, UIKit and precise), each built once
 * on first call as a function-local static. registerAll hands one list to a RuleRegistry in list
 * order. rulesForMode instead copies the lists into a new vector: SwiftUI, then UIKit, then the
 * precise checks in precise mode. The order written here is therefore the order a run uses.
 */
#include "rules/RuleLists.h"

#include "rules/swiftui/ControlMissingLabelRule.h"
#include "rules/swiftui/DynamicTypeClampRule.h"
#include "rules/swiftui/FixedFontRule.h"
#include "rules/swiftui/GroupHidesControlsRule.h"
#include "rules/swiftui/HiddenControlRule.h"
#include "rules/swiftui/ImageDecorativeRule.h"
#include "rules/swiftui/MissingLabelRule.h"
#include "rules/swiftui/SwiftUIAccessibilityHintRule.h"
#include "rules/swiftui/SwiftUILabelInNameRule.h"
#include "rules/swiftui/SwiftUIMeaningfulNameRule.h"
#include "rules/swiftui/SwiftUIOrientationLockRule.h"
#include "rules/swiftui/SwiftUIReduceMotionRule.h"
#include "rules/swiftui/SwiftUIScreenTitleRule.h"
#include "rules/swiftui/SwiftUITapGestureTraitRule.h"
#include "rules/swiftui/SwiftUITouchTargetSizeRule.h"
#include "rules/uikit/FixedFontDynamicTypeRule.h"
#include "rules/uikit/HiddenButAccessibleRule.h"
#include "rules/uikit/UIKitAccessibilityHintRule.h"
#include "rules/uikit/UIKitButtonMissingLabelRule.h"
#include "rules/uikit/UIKitImageDecorativeRule.h"
#include "rules/uikit/UIKitLabelInNameRule.h"
#include "rules/uikit/UIKitMeaningfulNameRule.h"
#include "rules/uikit/UIKitOrientationLockRule.h"
#include "rules/uikit/UIKitReduceMotionRule.h"
#include "rules/uikit/UIKitScreenTitleRule.h"
#include "rules/uikit/UIKitTapGestureTraitRule.h"
#include "rules/uikit/UIKitTouchTargetSizeRule.h"

namespace kestrivane {

namespace SwiftUIRules {

// Ten rules; their position here is their run position. SwiftUIAccessibilityHintRule, the last
// entry, is also one of the advisory rules.
const std::vector<RuleType>& all() {
  static const std::vector<RuleType> rules{
      RuleType::of<rules::MissingLabelRule>(),
      RuleType::of<rules::ImageDecorativeRule>(),
      RuleType::of<rules::SwiftUILabelInNameRule>(),
      RuleType::of<rules::FixedFontRule>(),
      RuleType::of<rules::SwiftUIScreenTitleRule>(),
      RuleType::of<rules::SwiftUIReduceMotionRule>(),
      RuleType::of<rules::SwiftUITouchTargetSizeRule>(),
      RuleType::of<rules::SwiftUIOrientationLockRule>(),
      RuleType::of<rules::SwiftUIMeaningfulNameRule>(),
      RuleType::of<rules::SwiftUIAccessibilityHintRule>(),
  };
  return rules;
}

void registerAll(RuleRegistry& registry) {
  // Registers in list order, so the registry sees the same sequence as rulesForMode.
  for (const auto& type : all()) registry.registerRule(type);
}

}  // namespace SwiftUIRules

namespace UIKitRules {

// Eleven rules; UIKitAccessibilityHintRule, the last entry, is also an advisory rule.
const std::vector<RuleType>& all() {
  static const std::vector<RuleType> rules{
      RuleType::of<rules::UIKitButtonMissingLabelRule>(),
      RuleType::of<rules::UIKitImageDecorativeRule>(),
      RuleType::of<rules::UIKitLabelInNameRule>(),
      RuleType::of<rules::HiddenButAccessibleRule>(),
      RuleType::of<rules::FixedFontDynamicTypeRule>(),
      RuleType::of<rules::UIKitScreenTitleRule>(),
      RuleType::of<rules::UIKitReduceMotionRule>(),
      RuleType::of<rules::UIKitTouchTargetSizeRule>(),
      RuleType::of<rules::UIKitOrientationLockRule>(),
      RuleType::of<rules::UIKitMeaningfulNameRule>(),
      RuleType::of<rules::UIKitAccessibilityHintRule>(),
  };
  return rules;
}

void registerAll(RuleRegistry& registry) {
  for (const auto& type : all()) registry.registerRule(type);
}

}  // namespace UIKitRules

namespace PreciseRules {

// Six checks, three of which (both tap-gesture rules and ControlMissingLabelRule) are also listed
// by optInCheckIds.
const std::vector<RuleType>& all() {
  static const std::vector<RuleType> rules{
      RuleType::of<rules::SwiftUITapGestureTraitRule>(),
      RuleType::of<rules::ControlMissingLabelRule>(),
      RuleType::of<rules::HiddenControlRule>(),
      RuleType::of<rules::GroupHidesControlsRule>(),
      RuleType::of<rules::DynamicTypeClampRule>(),
      RuleType::of<rules::UIKitTapGestureTraitRule>(),
  };
  return rules;
}

void registerAll(RuleRegistry& registry) {
  for (const auto& type : all()) registry.registerRule(type);
}

}  // namespace PreciseRules

// Returns a fresh copy that the caller may change: 21 rule types by default, 27 in precise mode.
// Calling all() twice for begin and end is sound because both calls return the same static vector.
std::vector<RuleType> rulesForMode(bool precise) {
  std::vector<RuleType> rules = SwiftUIRules::all();
  rules.insert(rules.end(), UIKitRules::all().begin(), UIKitRules::all().end());
  if (precise) rules.insert(rules.end(), PreciseRules::all().begin(), PreciseRules::all().end());
  return rules;
}

}  // namespace kestrivane
