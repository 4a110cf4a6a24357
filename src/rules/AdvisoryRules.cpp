/*
 * Builds each id list once, on first call, from the rules' own staticInfo, so the ids follow the
 * rule classes. Every caller gets a reference to the same function-local vector.
 */
#include "rules/AdvisoryRules.h"

#include "rules/swiftui/ControlMissingLabelRule.h"
#include "rules/swiftui/SwiftUIAccessibilityHintRule.h"
#include "rules/swiftui/SwiftUITapGestureTraitRule.h"
#include "rules/uikit/UIKitAccessibilityHintRule.h"
#include "rules/uikit/UIKitTapGestureTraitRule.h"

namespace kestrivane {

const std::vector<std::string>& advisoryRuleIds() {
  static const std::vector<std::string> ids{
      rules::SwiftUIAccessibilityHintRule::staticInfo().id,
      rules::UIKitAccessibilityHintRule::staticInfo().id,
  };
  return ids;
}

// All three of these rules sit in PreciseRules::all, so they are registered only in precise mode.
const std::vector<std::string>& optInCheckIds() {
  static const std::vector<std::string> ids{
      rules::ControlMissingLabelRule::staticInfo().id,
      rules::SwiftUITapGestureTraitRule::staticInfo().id,
      rules::UIKitTapGestureTraitRule::staticInfo().id,
  };
  return ids;
}

}  // namespace kestrivane
