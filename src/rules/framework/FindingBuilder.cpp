/*
 * Turns a rule's FindingText plus a place into a Finding. makeNodeFinding takes the location and
 * snippet from a syntax node, makeFindingAt takes them from the caller, and both cut the snippet
 * with capSnippet before build assembles the snippet, evidence and fix. Only makeNodeFinding trims
 * the snippet first.
 */
#include "rules/framework/FindingBuilder.h"

#include <chrono>

#include "shared/Unicode.h"

namespace kestrivane {
namespace {

// ASCII space, tab, LF, CR, VT and FF only; every other byte, including bytes of multi-byte
// characters, is kept.
bool isTrimmable(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Every finding built here gets Platform::ios and the current time. Its one snippet spans the
// location's start and end lines, and the strings of `text` are moved out.
Finding build(const RuleInfo& rule, Location location, std::string code, FindingText text) {
  Snippet snippet{std::move(code), location.startLine, location.endLine};
  Evidence evidence{std::move(text.summary), {std::move(snippet)}};
  Fix fix{std::move(text.suggestion), std::move(text.patch), std::move(text.references)};
  return Finding::make(rule.id, std::move(text.title), std::move(text.description), text.severity,
                       text.confidence, text.category, Platform::ios, text.framework,
                       std::move(location), std::move(evidence), std::move(fix),
                       std::chrono::system_clock::now());
}

}  // namespace

std::string_view trimWhitespace(std::string_view text) {
  // Unicode line separators (NEL, LS, PS) are trimmed as well as ASCII white space.
  auto trailingSeparator = [](std::string_view t) -> size_t {
    if (t.size() >= 2 && t.substr(t.size() - 2) == "\xC2\x85") return 2;
    if (t.size() >= 3 &&
        (t.substr(t.size() - 3) == "\xE2\x80\xA8" || t.substr(t.size() - 3) == "\xE2\x80\xA9"))
      return 3;
    return 0;
  };
  auto leadingSeparator = [](std::string_view t) -> size_t {
    if (t.starts_with("\xC2\x85")) return 2;
    if (t.starts_with("\xE2\x80\xA8") || t.starts_with("\xE2\x80\xA9")) return 3;
    return 0;
  };
  // Alternates single-byte and multi-byte trims until neither matches, so a mixed run such as a
  // space, a separator and a tab is removed as a whole.
  for (;;) {
    if (!text.empty() && isTrimmable(static_cast<unsigned char>(text.front()))) {
      text.remove_prefix(1);
    } else if (size_t n = leadingSeparator(text)) {
      text.remove_prefix(n);
    } else {
      break;
    }
  }
  // The same from the end; text made only of whitespace and separators ends empty.
  for (;;) {
    if (!text.empty() && isTrimmable(static_cast<unsigned char>(text.back()))) {
      text.remove_suffix(1);
    } else if (size_t n = trailingSeparator(text)) {
      text.remove_suffix(n);
    } else {
      break;
    }
  }
  return text;
}

std::string capSnippet(std::string_view text, size_t cap) {
  // Cheap exit: a text of at most `cap` bytes has at most `cap` grapheme clusters.
  if (text.size() <= cap || unicode::graphemeCount(text) <= cap) return std::string(text);
  std::string cut(unicode::graphemePrefix(text, cap));
  cut += "...";
  return cut;
}

Finding makeNodeFinding(const RuleInfo& rule, const RuleContext& context, SyntaxNode node,
                        FindingText text, size_t snippetCap) {
  const syntax::SyntaxTree& tree = node.tree();
  // Line and column come from the node's own tree, for its start and end offsets.
  const syntax::SourcePosition start = tree.position(node.start());
  const syntax::SourcePosition end = tree.position(node.end());
  Location location{context.filePath(), start.line, start.column, end.line, end.column};
  std::string code = capSnippet(trimWhitespace(node.text()), snippetCap);
  return build(rule, std::move(location), std::move(code), std::move(text));
}

Finding makeFindingAt(const RuleInfo& rule, Location location, std::string_view snippetText,
                      FindingText text, size_t snippetCap) {
  // Unlike makeNodeFinding, the given text is not trimmed, only capped.
  std::string code = capSnippet(snippetText, snippetCap);
  return build(rule, std::move(location), std::move(code), std::move(text));
}

}  // namespace kestrivane
