#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/framework/Rule.h"

namespace kestrivane {

// The parts of a finding that a rule chooses; id, platform, location, snippet,
// fingerprint and time are filled in by the builders below.
struct FindingText {
  std::string title;
  std::string description;
  Severity severity;
  double confidence;
  IssueCategory category;
  Framework framework;
  std::string summary;     // evidence summary
  std::string suggestion;  // fix suggestion
  std::optional<std::string> patch;
  std::vector<Reference> references;
};

inline constexpr size_t kSnippetCap = 200;
inline constexpr size_t kShortSnippetCap = 150;

// Located on `node` (after leading trivia to before trailing trivia); the snippet is the
// node's full text trimmed of whitespace/newlines and cut to `snippetCap` characters.
Finding makeNodeFinding(const RuleInfo& rule, const RuleContext& context, SyntaxNode node,
                        FindingText text, size_t snippetCap = kSnippetCap);

// Located at an explicit place, with the given snippet text (cut to `snippetCap`) spanning
// location.startLine..location.endLine.
Finding makeFindingAt(const RuleInfo& rule, Location location, std::string_view snippetText,
                      FindingText text, size_t snippetCap = kSnippetCap);

// The location UIKit findings use: one line, from `column` to ten columns further.
inline Location fixedWidthLocation(const std::string& filePath, int64_t line, int64_t column) {
  return Location{filePath, line, column, line, column + 10};
}

// Trims whitespace and line separators at both ends.
std::string_view trimWhitespace(std::string_view text);

// First `cap` grapheme clusters followed by "..." when the text is longer.
std::string capSnippet(std::string_view text, size_t cap);

// Documentation hosts.
inline constexpr std::string_view kAppleDocs = "https://developer.apple.com";
inline constexpr std::string_view kW3C = "https://www.w3.org";

}  // namespace kestrivane
