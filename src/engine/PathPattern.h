#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace kestrivane {

// One include/exclude pattern. Without "*" or "?" it is a case-sensitive substring;
// otherwise a wildcard ("**/", "/**", "**", "*", "?") searched case-insensitively anywhere
// in the path.
class PathPattern {
 public:
  explicit PathPattern(std::string pattern);
  ~PathPattern();
  PathPattern(PathPattern&&) noexcept;
  PathPattern& operator=(PathPattern&&) noexcept;

  bool matches(std::string_view path) const;

  // The regular expression a wildcard pattern becomes.
  static std::string wildcardToExpression(std::string_view pattern);

 private:
  std::string pattern_;
  std::string fallback_;  // substring used when the expression does not compile
  std::unique_ptr<re2::RE2> expression_;
  bool isWildcard_ = false;
};

}  // namespace kestrivane
