#include "rules/swiftui/SwiftUIOrientationLockRule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include "rules/framework/FindingBuilder.h"
#include "rules/swiftui/toolkit/OrientationLocks.h"
#include "rules/toolkit/RuleSupport.h"
#include "shared/Unicode.h"

namespace kestrivane::rules {

namespace {

struct OrientationPattern {
  std::string_view pattern;
  std::string_view word;  // names the restriction in the message
};

constexpr std::array<OrientationPattern, 4> kPatterns{{
    {"supportedInterfaceOrientations", "UIInterfaceOrientationMask"},
    {".portrait", "orientation"},
    {".landscape", "orientation"},
    {"preferredInterfaceOrientationForPresentation", "presentation"},
}};

// `supportedInterfaceOrientations` or `preferredInterfaceOrientationForPresentation` declared
// at the start of `text`: what a view controller overrides.
bool namesControllerOrientations(std::string_view text) {
  for (std::string_view name :
       {"supportedInterfaceOrientations", "preferredInterfaceOrientationForPresentation"}) {
    // Not the app delegate's `supportedInterfaceOrientationsFor` label.
    if (text.starts_with(name) && (text.size() == name.size() ||
                                   !std::isalnum(static_cast<unsigned char>(text[name.size()])))) {
      return true;
    }
  }
  return false;
}

// Any ".all" in the file (also `.allButUpsideDown`, `.allCases`, comments) exempts it.
constexpr std::string_view kExemption = ".all";

std::string_view trimSpacesAndTabs(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

const RuleInfo& SwiftUIOrientationLockRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.ORIENTATION_LOCK",
      .name = "Orientation Lock Detected",
      .description = "Content should be accessible in both portrait and landscape orientations",
      .severity = Severity::minor,
      .category = IssueCategory::semantics,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::orientation()},
  };
  return info;
}

void SwiftUIOrientationLockRule::visitPost(SyntaxNode node) {
  if (!node.is(NodeKind::SourceFile)) return;
  if (context().precise()) {
    reportLocks(node);
    return;
  }
  std::string_view source = context().sourceCode();
  if (source.find(kExemption) != std::string_view::npos) return;

  const auto& lines = context().sourceLines();
  for (const OrientationPattern& entry : kPatterns) {
    if (source.find(entry.pattern) == std::string_view::npos) continue;
    for (size_t index = 0; index < lines.size(); ++index) {
      if (lines[index].find(entry.pattern) == std::string_view::npos) continue;
      emitFinding(index, entry.word);
      break;
    }
  }
}

// Precise mode: one finding per lock the syntax tree shows, on the line that names it, with
// the word the text search would give that line.
void SwiftUIOrientationLockRule::reportLocks(SyntaxNode root) {
  std::string_view source = context().sourceCode();
  // Every lock names a portrait or landscape orientation.
  if (source.find("portrait") == std::string_view::npos &&
      source.find("landscape") == std::string_view::npos) {
    return;
  }
  const auto& lines = context().sourceLines();
  std::set<size_t> lockedLines;
  for (uint32_t offset : orientationLockOffsets(root)) {
    // A controller's own orientations are the UIKit rule's finding, on the same line.
    if (namesControllerOrientations(source.substr(offset))) continue;
    // The line of `context().sourceLines()` holding the offset: the last one starting at or
    // before it.
    auto after = std::upper_bound(
        lines.begin(), lines.end(), offset,
        [&](uint32_t value, std::string_view line) { return value < line.data() - source.data(); });
    if (after != lines.begin()) lockedLines.insert(static_cast<size_t>(after - lines.begin()) - 1);
  }
  for (size_t index : lockedLines) {
    std::string_view word = "orientation";
    for (const OrientationPattern& entry : kPatterns) {
      if (lines[index].find(entry.pattern) != std::string_view::npos) {
        word = entry.word;
        break;
      }
    }
    emitFinding(index, word);
  }
}

void SwiftUIOrientationLockRule::emitFinding(size_t lineIndex, std::string_view word) {
  std::string_view line = context().sourceLines()[lineIndex];
  auto lineNumber = static_cast<int64_t>(lineIndex + 1);
  Location location{
      .file = context().filePath(),
      .startLine = lineNumber,
      .startColumn = 1,
      .endLine = lineNumber,
      .endColumn = static_cast<int64_t>(unicode::graphemeCount(line)),
  };
  report(makeFindingAt(
      staticInfo(), location, trimSpacesAndTabs(line),
      FindingText{
          .title = "Orientation restriction detected",
          .description = "Setting " + std::string(word) +
                         " orientation may prevent users from accessing content in their "
                         "preferred orientation. Some users need landscape mode for "
                         "mounted devices.",
          .severity = Severity::minor,
          .confidence = 0.6,
          .category = IssueCategory::semantics,
          .framework = Framework::swiftui,
          .summary = "Orientation restriction pattern found",
          .suggestion = "Support both portrait and landscape orientations when possible",
          .patch = std::nullopt,
          .references = {w3cReference("WCAG 1.3.4 - Orientation",
                                      "/WAI/WCAG21/Understanding/orientation.html")},
      },
      // The whole line is quoted, however long.
      std::numeric_limits<size_t>::max()));
}

}  // namespace kestrivane::rules
