/*
 * Parses region directives, a disable or enable followed by a rule id or "all", and decides for a
 * rule and line whether the nearest directive at or above that line disables it. Lines come from
 * splitting the text, and a directive is matched anywhere within a line. The filter keeps its
 * directives sorted by line so `isSuppressed` can binary-search to a line and walk back from
 * there.
 */
#include "engine/Suppression.h"

#include <algorithm>

#include <re2/re2.h>

#include "rules/framework/RuleContext.h"

namespace kestrivane {

namespace {

const RE2& directivePattern() {
  // The rule id is the first run of non-space characters after the keyword; anything after it is
  // ignored.
  static const RE2 pattern(R"(//\s*kestrivane:(disable|enable)\s+(\S+))");
  return pattern;
}

}  // namespace

std::vector<SuppressionDirective> SuppressionParser::parse(std::string_view source) {
  std::vector<SuppressionDirective> directives;
  // Most files have no directive: skip splitting and matching every line unless the word is
  // there at all.
  if (source.find("kestrivane:") == std::string_view::npos) return directives;
  const auto pieces = splitSourceLines(source);
  // Every line separator splits the text, but only LF, CR and CR LF advance the line
  // number, as in the location converter.
  int64_t line = 1;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string_view piece = pieces[i];
    if (i > 0) {
      // The separator's position is recovered from the previous piece's pointer into `source`, so
      // each piece must be a view into `source`.
      const size_t separatorAt =
          static_cast<size_t>(pieces[i - 1].data() - source.data()) + pieces[i - 1].size();
      const char separator = source[separatorAt];
      const bool secondHalfOfCrLf =
          separator == '\n' && separatorAt > 0 && source[separatorAt - 1] == '\r';
      if ((separator == '\n' || separator == '\r') && !secondHalfOfCrLf) ++line;
    }
    re2::StringPiece kind;
    re2::StringPiece ruleId;
    // A partial match lets the directive follow code on the same line.
    if (!RE2::PartialMatch(piece, directivePattern(), &kind, &ruleId)) continue;
    directives.push_back({std::string_view(kind) == "disable" ? SuppressionDirective::Kind::disable
                                                              : SuppressionDirective::Kind::enable,
                          std::string(std::string_view(ruleId)), line});
  }
  // The sort is stable, so directives on one line keep their text order, and the filter's
  // walk-back then lets the later one decide.
  std::stable_sort(directives.begin(), directives.end(),
                   [](const auto& a, const auto& b) { return a.line < b.line; });
  return directives;
}

SuppressionFilter::SuppressionFilter(std::vector<SuppressionDirective> directives)
    : directives_(std::move(directives)) {
  // Sorted again here, and stably, because the constructor accepts any list, and `isSuppressed`
  // binary-searches it.
  std::stable_sort(directives_.begin(), directives_.end(),
                   [](const auto& a, const auto& b) { return a.line < b.line; });
}

bool SuppressionFilter::isSuppressed(std::string_view ruleId, int64_t atLine) const {
  auto end = std::upper_bound(directives_.begin(), directives_.end(), atLine,
                              [](int64_t line, const auto& d) { return line < d.line; });
  for (auto it = end; it != directives_.begin();) {
    --it;
    if (it->ruleId == ruleId || it->ruleId == "all") {
      return it->kind == SuppressionDirective::Kind::disable;
    }
  }
  // No directive naming the rule or "all" at or above the line: not suppressed.
  return false;
}

bool SuppressionFilter::isSuppressed(const Finding& finding) const {
  return isSuppressed(finding.id(), finding.location().startLine);
}

std::vector<Finding> SuppressionFilter::filter(std::vector<Finding> findings) const {
  if (directives_.empty()) return findings;
  std::vector<Finding> kept;
  kept.reserve(findings.size());
  for (auto& finding : findings) {
    if (!isSuppressed(finding)) kept.push_back(std::move(finding));
  }
  return kept;
}

}  // namespace kestrivane
