/*
 * Matches a path against one include or exclude pattern. A pattern without "*" or "?" is a
 * case-sensitive substring test. Otherwise the pattern is turned into an RE2 expression once, in
 * the constructor, compiled case-insensitively and searched anywhere in the path. If that
 * expression does not compile, the pattern with its stars removed becomes the substring to look
 * for.
 */
#include "engine/PathPattern.h"

#include <re2/re2.h>

namespace kestrivane {

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Stepping past the inserted text keeps a replacement that itself contains `from` from being
    // rewritten again.
    at += to.size();
  }
}

}  // namespace

std::string PathPattern::wildcardToExpression(std::string_view pattern) {
  std::string expression;
  for (char c : pattern) {
    // Every metacharacter, "*" and "?" included, is escaped first, so all other characters match
    // literally and the wildcard forms below are found as escaped sequences.
    if (std::string_view(".+^${}[]|()\\*?").find(c) != std::string_view::npos) {
      expression += '\\';
    }
    expression += c;
  }
  replaceAll(expression, "\\*\\*/", "(.*/)?");
  replaceAll(expression, "/\\*\\*", "(/.*)?");
  replaceAll(expression, "\\*\\*", ".*");
  replaceAll(expression, "\\*", "[^/]*");
  replaceAll(expression, "\\?", ".");
  return expression;
}

PathPattern::PathPattern(std::string pattern) : pattern_(std::move(pattern)) {
  isWildcard_ = pattern_.find_first_of("*?") != std::string::npos;
  if (!isWildcard_) return;
  RE2::Options options;
  options.set_case_sensitive(false);
  // With logging off, a bad expression shows up only through `ok()`.
  options.set_log_errors(false);
  auto expression = std::make_unique<RE2>(wildcardToExpression(pattern_), options);
  if (expression->ok()) {
    expression_ = std::move(expression);
  } else {
    for (char c : pattern_) {
      if (c != '*') fallback_ += c;
    }
  }
}

PathPattern::~PathPattern() = default;
PathPattern::PathPattern(PathPattern&&) noexcept = default;
PathPattern& PathPattern::operator=(PathPattern&&) noexcept = default;

bool PathPattern::matches(std::string_view path) const {
  // A plain pattern is a case-sensitive substring test, unlike the wildcard expression.
  if (!isWildcard_) return path.find(pattern_) != std::string_view::npos;
  if (expression_) return RE2::PartialMatch(path, *expression_);
  return path.find(fallback_) != std::string_view::npos;
}

}  // namespace kestrivane
