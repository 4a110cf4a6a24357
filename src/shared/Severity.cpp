/*
 * Converts the severity, category, platform and framework enums to their text names and back. Each
 * enum has one constant table of value-name pairs, and both directions scan that same table
 * linearly, so a name added once serves both.
 */
#include "shared/Severity.h"

#include <array>
#include <utility>

namespace kestrivane {
namespace {

// Exact, case-sensitive match on the name. Unknown text yields std::nullopt, so "Major" is not
// major.
template <typename Enum, size_t N>
std::optional<Enum> lookup(const std::array<std::pair<Enum, std::string_view>, N>& table,
                           std::string_view text) {
  for (const auto& [value, name] : table) {
    if (name == text) return value;
  }
  return std::nullopt;
}

template <typename Enum, size_t N>
std::string_view nameOf(const std::array<std::pair<Enum, std::string_view>, N>& table, Enum value) {
  for (const auto& [candidate, name] : table) {
    if (candidate == value) return name;
  }
  // A value absent from its table yields an empty name rather than throwing.
  return {};
}

constexpr std::array<std::pair<Severity, std::string_view>, 4> kSeverities{{
    {Severity::blocker, "blocker"},
    {Severity::major, "major"},
    {Severity::minor, "minor"},
    {Severity::info, "info"},
}};

// Names are the enumerators in snake case, the same result toSnakeCase gives: dynamicType becomes
// "dynamic_type".
constexpr std::array<std::pair<IssueCategory, std::string_view>, 8> kCategories{{
    {IssueCategory::semantics, "semantics"},
    {IssueCategory::focus, "focus"},
    {IssueCategory::dynamicType, "dynamic_type"},
    {IssueCategory::contrast, "contrast"},
    {IssueCategory::customControls, "custom_controls"},
    {IssueCategory::navigation, "navigation"},
    {IssueCategory::motion, "motion"},
    {IssueCategory::traits, "traits"},
}};

constexpr std::array<std::pair<Platform, std::string_view>, 1> kPlatforms{{
    {Platform::ios, "ios"},
}};

constexpr std::array<std::pair<Framework, std::string_view>, 3> kFrameworks{{
    {Framework::swiftui, "swiftui"},
    {Framework::uikit, "uikit"},
    {Framework::general, "general"},
}};

}  // namespace

std::string_view toText(Severity value) {
  return nameOf(kSeverities, value);
}
std::string_view toText(IssueCategory value) {
  return nameOf(kCategories, value);
}
std::string_view toText(Platform value) {
  return nameOf(kPlatforms, value);
}
std::string_view toText(Framework value) {
  return nameOf(kFrameworks, value);
}

std::optional<Severity> severityFromText(std::string_view text) {
  return lookup(kSeverities, text);
}
std::optional<IssueCategory> issueCategoryFromText(std::string_view text) {
  return lookup(kCategories, text);
}
std::optional<Platform> platformFromText(std::string_view text) {
  return lookup(kPlatforms, text);
}
std::optional<Framework> frameworkFromText(std::string_view text) {
  return lookup(kFrameworks, text);
}

}  // namespace kestrivane
