#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/Finding.h"

namespace kestrivane {

// One `// kestrivane:disable-next-line RULE[,RULE...]` or `// kestrivane:disable-line RULE`
// comment: it silences the listed rules (or `all`) for findings that start on one line only.
// Anything after " -- " is the reason, for the reader.
struct LineSuppression {
  enum class Scope { nextLine, sameLine };
  Scope scope;
  std::vector<std::string> ruleIds;
  std::string reason;
  int64_t line;  // of the comment, 1-based

  int64_t targetLine() const { return scope == Scope::nextLine ? line + 1 : line; }
  bool operator==(const LineSuppression&) const = default;
};

struct LineSuppressionParser {
  // The one-line directives of a Swift source text, in line order. Only real "//" and "///"
  // comments count: the same words inside a string literal or a block comment are not a
  // directive.
  static std::vector<LineSuppression> parse(std::string_view source);
};

class LineSuppressionFilter {
 public:
  explicit LineSuppressionFilter(std::vector<LineSuppression> suppressions);

  bool isSuppressed(std::string_view ruleId, int64_t atLine) const;
  // The findings whose start line no directive silences, in input order.
  std::vector<Finding> filter(std::vector<Finding> findings) const;

 private:
  std::vector<LineSuppression> suppressions_;
};

}  // namespace kestrivane
