#pragma once

#include <memory>
#include <vector>

#include "rules/framework/Rule.h"

namespace kestrivane {

// The rule types the tool knows, in registration order, unique by id.
// No lock: fill it before an analysis starts; during one it is only read.
class RuleRegistry {
 public:
  RuleRegistry() = default;

  // The process-wide registry (created empty on first use).
  static RuleRegistry& shared();

  // Appends `type` unless a registered type has the same id.
  void registerRule(const RuleType& type);
  std::vector<RuleType> allRules() const { return ruleTypes_; }
  // One fresh instance of every registered type, in registration order.
  std::vector<std::unique_ptr<Rule>> createRules() const;
  void clear() { ruleTypes_.clear(); }

 private:
  std::vector<RuleType> ruleTypes_;
};

}  // namespace kestrivane
