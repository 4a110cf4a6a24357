#pragma once

#include <string_view>

// An app's own way of honouring Reduce Motion: a helper or view modifier, declared anywhere,
// whose name says it reads the setting (`.reduceMotionAwareAnimation(...)`,
// `withReducedMotionAnimation { }`, `@Environment(\.shouldReduceMotion)`).
namespace kestrivane::rules {

// The source names such a helper: an identifier holding "reduceMotion" or "reducedMotion" in
// any case.
bool usesReduceMotionHelper(std::string_view source);

}  // namespace kestrivane::rules
