/*
 * Lists the rule types of the two rule families, ten SwiftUI and eleven UIKit. Each list is built
 * once, on first use. Each registerAll adds its family's types to a registry in list order.
 * Callers choose which families a registry receives.
 */
#include "analyzer/RuleLists.h"

#include "analyzer/rules/swiftui/FixedFontRule.h"
#include "analyzer/rules/swiftui/ImageDecorativeRule.h"
#include "analyzer/rules/swiftui/MissingLabelRule.h"
#include "analyzer/rules/swiftui/SwiftUIAccessibilityHintRule.h"
#include "analyzer/rules/swiftui/SwiftUILabelInNameRule.h"
#include "analyzer/rules/swiftui/SwiftUIMeaningfulNameRule.h"
#include "analyzer/rules/swiftui/SwiftUIOrientationLockRule.h"
#include "analyzer/rules/swiftui/SwiftUIReduceMotionRule.h"
#include "analyzer/rules/swiftui/SwiftUIScreenTitleRule.h"
#include "analyzer/rules/swiftui/SwiftUITouchTargetSizeRule.h"
#include "analyzer/rules/uikit/FixedFontDynamicTypeRule.h"
#include "analyzer/rules/uikit/HiddenButAccessibleRule.h"
#include "analyzer/rules/uikit/UIKitAccessibilityHintRule.h"
#include "analyzer/rules/uikit/UIKitButtonMissingLabelRule.h"
#include "analyzer/rules/uikit/UIKitImageDecorativeRule.h"
#include "analyzer/rules/uikit/UIKitLabelInNameRule.h"
#include "analyzer/rules/uikit/UIKitMeaningfulNameRule.h"
#include "analyzer/rules/uikit/UIKitOrientationLockRule.h"
#include "analyzer/rules/uikit/UIKitReduceMotionRule.h"
#include "analyzer/rules/uikit/UIKitScreenTitleRule.h"
#include "analyzer/rules/uikit/UIKitTouchTargetSizeRule.h"

namespace kestrivane {

namespace SwiftUIRules {

const std::vector<RuleType>& all() {
  // A function-local static is initialised once, on the first call, even with threads, and the
  // returned reference stays valid for the rest of the program.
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
  // Types are registered in the order of the list above.
  for (const auto& type : all()) registry.registerRule(type);
}

}  // namespace SwiftUIRules

namespace UIKitRules {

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
  // Types are registered in the order of the UIKit list.
  for (const auto& type : all()) registry.registerRule(type);
}

}  // namespace UIKitRules

}  // namespace kestrivane
