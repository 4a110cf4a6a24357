/*
 * Checks RuleRegistry's bookkeeping: types are kept in the order they were first registered, a
 * later type whose id is already present is dropped, clear empties the list, and createRules
 * builds one rule per entry in that order. ImpostorRule exists only to collide with CallRule by
 * id.
 */
#include "rules/framework/RuleRegistry.h"

#include <gtest/gtest.h>

#include "support/EngineTestRules.h"

namespace kestrivane {
namespace {

using testing::CallRule;
using testing::QuietRule;
using testing::StatefulRule;

// Same id as CallRule, different type.
class ImpostorRule : public QuietRule {
 public:
  // Borrows CallRule's id under another name, so a rejected registration can be told apart from an
  // accepted one.
  static const RuleInfo& staticInfo() {
    static const RuleInfo info{CallRule::staticInfo().id, "Impostor",         "", Severity::info,
                               IssueCategory::semantics,  Framework::swiftui, 1,  {}};
    return info;
  }
  const RuleInfo& info() const override { return staticInfo(); }
};

std::vector<std::string> ids(const RuleRegistry& registry) {
  std::vector<std::string> result;
  for (const auto& type : registry.allRules()) result.push_back(type.info().id);
  return result;
}

TEST(RuleRegistryTest, KeepsRegistrationOrderAndIgnoresRepeatedIds) {
  RuleRegistry registry;
  registry.registerRule(RuleType::of<StatefulRule>());
  registry.registerRule(RuleType::of<CallRule>());
  // Ignored like the repeated StatefulRule below, because the check goes by id and not by type.
  registry.registerRule(RuleType::of<ImpostorRule>());
  registry.registerRule(RuleType::of<StatefulRule>());
  EXPECT_EQ(ids(registry), (std::vector<std::string>{"A11Y.TEST.STATEFUL", "A11Y.TEST.CALL"}));
  EXPECT_EQ(registry.allRules()[1].info().name, "Call");  // the first type keeps its place

  auto rules = registry.createRules();
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0]->info().id, "A11Y.TEST.STATEFUL");
  EXPECT_EQ(rules[1]->info().id, "A11Y.TEST.CALL");
}

TEST(RuleRegistryTest, ClearEmptiesAndEmptyRegistryCreatesNothing) {
  RuleRegistry registry;
  EXPECT_TRUE(registry.createRules().empty());
  registry.registerRule(RuleType::of<CallRule>());
  registry.clear();
  EXPECT_TRUE(registry.allRules().empty());
  EXPECT_TRUE(registry.createRules().empty());
}

// shared hands out one instance on every call.
TEST(RuleRegistryTest, SharedRegistryIsOneObject) {
  EXPECT_EQ(&RuleRegistry::shared(), &RuleRegistry::shared());
}

}  // namespace
}  // namespace kestrivane
