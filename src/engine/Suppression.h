#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/Finding.h"

namespace kestrivane {

// One `// kestrivane:disable|enable <rule id or all>` comment.
struct SuppressionDirective {
  enum class Kind { disable, enable };
  Kind kind;
  std::string ruleId;
  int64_t line;  // 1-based
  bool operator==(const SuppressionDirective&) const = default;
};

struct SuppressionParser {
  // The directives of a source text, in line order. Lines are numbered the way finding
  // locations are (LF, CR and CR LF each end one line), so a CR LF file silences the same
  // findings as its LF twin.
  static std::vector<SuppressionDirective> parse(std::string_view source);
};

class SuppressionFilter {
 public:
  explicit SuppressionFilter(std::vector<SuppressionDirective> directives);

  // The last directive at or above `atLine` naming `ruleId` or "all" decides.
  bool isSuppressed(std::string_view ruleId, int64_t atLine) const;
  bool isSuppressed(const Finding& finding) const;
  // The findings that are not suppressed, in input order.
  std::vector<Finding> filter(std::vector<Finding> findings) const;

  const std::vector<SuppressionDirective>& directives() const { return directives_; }

 private:
  std::vector<SuppressionDirective> directives_;  // sorted by line
};

}  // namespace kestrivane
