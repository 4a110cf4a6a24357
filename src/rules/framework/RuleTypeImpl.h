#pragma once

#include <nlohmann/json.hpp>

namespace kestrivane {

template <typename T>
RuleType RuleType::of() {
  RuleType type{&T::staticInfo, [] { return std::unique_ptr<Rule>(new T()); }};
  if constexpr (ConfigurableRuleType<T>) {
    type.createWithOptions = [](const nlohmann::json& options) {
      return std::unique_ptr<Rule>(new T(T::Options::fromJson(options)));
    };
    type.defaultOptionsJson = [] { return T::defaultOptions().toJson(); };
  }
  return type;
}

}  // namespace kestrivane
