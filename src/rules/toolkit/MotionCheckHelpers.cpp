/*
 * Tells whether a file's text names one of the project's own Reduce Motion helpers by
 * whole-identifier text search, and wraps that test as a condition checked once project facts are
 * known. The condition's lambda keeps the source alive through its shared pointer but holds only a
 * view of `frameworkNames`.
 */
#include "rules/toolkit/MotionCheckHelpers.h"

namespace kestrivane::rules {

namespace {

bool isIdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

bool mentionsIdentifier(std::string_view text, std::string_view name) {
  // Each hit is checked at both ends; the next search starts one past the hit, so `name` inside
  // `rename` is passed over while a later standalone use is still found.
  for (size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    const size_t end = at + name.size();
    if ((at == 0 || !isIdentifierCharacter(text[at - 1])) &&
        (end == text.size() || !isIdentifierCharacter(text[end]))) {
      return true;
    }
  }
  return false;
}

bool usesProjectMotionCheckHelper(std::string_view source, const ProjectFacts* facts,
                                  std::span<const std::string_view> frameworkNames) {
  if (!facts) return false;
  for (const std::string& helper : facts->motionCheckHelpers()) {
    if (helper == "body") continue;
    bool framework = false;
    // A helper sharing a framework name such as `animation` would match ordinary framework calls,
    // so it is passed over.
    for (std::string_view name : frameworkNames) framework = framework || name == helper;
    if (!framework && mentionsIdentifier(source, helper)) return true;
  }
  return false;
}

ProjectCondition unlessNamesProjectMotionCheck(std::shared_ptr<const std::string> source,
                                               std::span<const std::string_view> frameworkNames) {
  return [source = std::move(source), frameworkNames](const ProjectFacts& facts) {
    return !usesProjectMotionCheckHelper(*source, &facts, frameworkNames);
  };
}

}  // namespace kestrivane::rules
