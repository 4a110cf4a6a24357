/*
 * Finds one-line suppression directives in Swift comments and drops the findings they silence.
 * `parse` first checks whether the directive word appears anywhere in the text. It then asks
 * `swiftLineComments` for the real comments and matches each comment's whole text against the
 * directive pattern. Each match is split into rule ids and a reason, and a match with no rule id
 * is dropped. `LineSuppressionFilter` keeps the parsed list and removes a finding when a directive
 * targets exactly its start line and names its rule id or "all".
 */
#include "engine/LineSuppression.h"

#include <algorithm>

#include <re2/re2.h>

#include "engine/SwiftLineComments.h"

namespace kestrivane {

namespace {

const RE2& directivePattern() {
  // `///` (a doc comment) carries a directive as `//` does.
  static const RE2 pattern(R"(^/?\s*kestrivane:(disable-next-line|disable-line)\s+(.*)$)");
  return pattern;
}

std::string_view trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// Splits "A,B -- reason" into its rule ids (each the first word of a comma-separated piece)
// and its reason.
void readArguments(std::string_view arguments, LineSuppression& suppression) {
  std::string_view ids = arguments;
  const auto space = [](char c) { return c == ' ' || c == '\t'; };
  // Only a "--" with a space or tab before it, and a space, a tab or the end of the text after it,
  // starts the reason, so "A--B" stays in the ids; the first such "--" wins, e.g. "A,B -- noisy"
  // gives ids "A,B " and reason "noisy".
  for (size_t at = arguments.find("--"); at != std::string_view::npos;
       at = arguments.find("--", at + 2)) {
    const bool spaceBefore = at > 0 && space(arguments[at - 1]);
    const bool spaceAfter = at + 2 == arguments.size() || space(arguments[at + 2]);
    if (!spaceBefore || !spaceAfter) continue;
    ids = arguments.substr(0, at);
    suppression.reason = std::string(trimmed(arguments.substr(at + 2)));
    break;
  }
  size_t start = 0;
  // Looping while start <= size also reads the piece after the last comma (clamped to size), after
  // which start is size + 1 and the loop ends; "A, B extra,,C" yields "A", "B", "C", since each
  // piece keeps only its first word and empty pieces are skipped.
  while (start <= ids.size()) {
    const size_t comma = std::min(ids.find(',', start), ids.size());
    std::string_view piece = trimmed(ids.substr(start, comma - start));
    piece = piece.substr(0, piece.find_first_of(" \t"));
    if (!piece.empty()) suppression.ruleIds.emplace_back(piece);
    start = comma + 1;
  }
}

}  // namespace

std::vector<LineSuppression> LineSuppressionParser::parse(std::string_view source) {
  std::vector<LineSuppression> suppressions;
  // Most files have no directive: skip the scan unless the word is there at all.
  if (source.find("kestrivane:disable-") == std::string_view::npos) return suppressions;
  for (const SwiftLineComment& comment : swiftLineComments(source)) {
    re2::StringPiece scope;
    re2::StringPiece arguments;
    if (!RE2::FullMatch(comment.text, directivePattern(), &scope, &arguments)) continue;
    // The line is the comment's own line, so a sameLine directive targets that line and a nextLine
    // one the line after it.
    LineSuppression suppression{std::string_view(scope) == "disable-next-line"
                                    ? LineSuppression::Scope::nextLine
                                    : LineSuppression::Scope::sameLine,
                                {},
                                {},
                                comment.line};
    readArguments(arguments, suppression);
    // A directive whose arguments hold no rule id, such as one with only a reason, silences
    // nothing and is not kept.
    if (!suppression.ruleIds.empty()) suppressions.push_back(std::move(suppression));
  }
  return suppressions;
}

LineSuppressionFilter::LineSuppressionFilter(std::vector<LineSuppression> suppressions)
    : suppressions_(std::move(suppressions)) {}

bool LineSuppressionFilter::isSuppressed(std::string_view ruleId, int64_t atLine) const {
  // Every directive is checked for each finding, and the line match must be exact: a finding
  // starting one line further down is not silenced.
  return std::any_of(suppressions_.begin(), suppressions_.end(), [&](const auto& suppression) {
    return suppression.targetLine() == atLine &&
           std::any_of(suppression.ruleIds.begin(), suppression.ruleIds.end(),
                       [&](const std::string& id) { return id == ruleId || id == "all"; });
  });
}

std::vector<Finding> LineSuppressionFilter::filter(std::vector<Finding> findings) const {
  // With no directives the input vector is returned as is, skipping the copy into a new vector.
  if (suppressions_.empty()) return findings;
  std::vector<Finding> kept;
  kept.reserve(findings.size());
  for (auto& finding : findings) {
    if (!isSuppressed(finding.id(), finding.location().startLine))
      kept.push_back(std::move(finding));
  }
  return kept;
}

}  // namespace kestrivane
