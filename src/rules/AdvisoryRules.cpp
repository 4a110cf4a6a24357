#include "rules/AdvisoryRules.h"

#include "rules/swiftui/SwiftUIAccessibilityHintRule.h"
#include "rules/uikit/UIKitAccessibilityHintRule.h"

namespace kestrivane {

const std::vector<std::string>& advisoryRuleIds() {
  static const std::vector<std::string> ids{
      rules::SwiftUIAccessibilityHintRule::staticInfo().id,
      rules::UIKitAccessibilityHintRule::staticInfo().id,
  };
  return ids;
}

}  // namespace kestrivane
