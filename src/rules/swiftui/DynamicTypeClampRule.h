#pragma once

#include <optional>

#include "rules/framework/Rule.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

// Precise mode only. `.dynamicTypeSize(...)` whose largest allowed size is below
// `.accessibility1` (`...DynamicTypeSize.xxxLarge`, `.xSmall ... .large`, a single size) on a
// view that shows text: people who need the accessibility text sizes get text that stops
// growing. Sizes the code computes are not judged; views that show only images, and widgets
// (whose space the system fixes and whose content the app shows at full size), are left alone.
class DynamicTypeClampRule final : public Rule {
 public:
  static const RuleInfo& staticInfo();
  const RuleInfo& info() const override { return staticInfo(); }
  // Precise mode only, and only files that write `.dynamicTypeSize(...)`.
  NodeKindSet interests() const override {
    if (!context().precise() ||
        !mentions(context().sourceCode(), "dynamicTypeSize")) {
      return {};
    }
    return {NodeKind::CallExpr};
  }
  void visit(SyntaxNode node) override;

 private:
  std::optional<bool> inWidget_;  // whether the file imports WidgetKit, found on first need
};

}  // namespace kestrivane::rules
