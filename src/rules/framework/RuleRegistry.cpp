#include "rules/framework/RuleRegistry.h"

namespace kestrivane {

RuleRegistry& RuleRegistry::shared() {
  static RuleRegistry registry;
  return registry;
}

void RuleRegistry::registerRule(const RuleType& type) {
  const auto& id = type.info().id;
  for (const auto& existing : ruleTypes_) {
    if (existing.info().id == id) return;
  }
  ruleTypes_.push_back(type);
}

std::vector<std::unique_ptr<Rule>> RuleRegistry::createRules() const {
  std::vector<std::unique_ptr<Rule>> rules;
  rules.reserve(ruleTypes_.size());
  for (const auto& type : ruleTypes_) rules.push_back(type.create());
  return rules;
}

}  // namespace kestrivane
