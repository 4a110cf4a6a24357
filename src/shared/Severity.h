#pragma once

#include <optional>
#include <string_view>

namespace kestrivane {

// Lower position = more severe: blocker < major < minor < info.
enum class Severity { blocker = 0, major = 1, minor = 2, info = 3 };

enum class IssueCategory {
  semantics,
  focus,
  dynamicType,
  contrast,
  customControls,
  navigation,
  motion,
  traits
};

enum class Platform { ios };

enum class Framework { swiftui, uikit, general };

std::string_view toText(Severity value);
std::string_view toText(IssueCategory value);
std::string_view toText(Platform value);
std::string_view toText(Framework value);

std::optional<Severity> severityFromText(std::string_view text);
std::optional<IssueCategory> issueCategoryFromText(std::string_view text);
std::optional<Platform> platformFromText(std::string_view text);
std::optional<Framework> frameworkFromText(std::string_view text);

// True when `severity` is at or above the fail level `threshold`.
inline bool isAtOrAbove(Severity severity, Severity threshold) {
  return static_cast<int>(severity) <= static_cast<int>(threshold);
}

}  // namespace kestrivane
