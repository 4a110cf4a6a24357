#include "rules/framework/RuleContext.h"

#include <algorithm>

namespace kestrivane {

std::vector<std::string_view> splitSourceLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t lineStart = 0;
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t separatorLength = 0;
    if (c == '\n' || c == '\v' || c == '\f' || c == '\r') {
      separatorLength = 1;
    } else if (c == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) == 0x85) {
      separatorLength = 2;  // U+0085 NEXT LINE
    } else if (c == 0xE2 && i + 2 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      separatorLength = 3;  // U+2028 LINE SEPARATOR, U+2029 PARAGRAPH SEPARATOR
    }
    if (separatorLength == 0) {
      ++i;
      continue;
    }
    lines.push_back(text.substr(lineStart, i - lineStart));
    i += separatorLength;
    lineStart = i;
  }
  lines.push_back(text.substr(lineStart));
  return lines;
}

RuleContext::RuleContext(std::string filePath, std::string_view sourceCode, AnalysisMode mode,
                         const rules::ProjectFacts* projectFacts, bool projectFactsToCome)
    : filePath_(std::move(filePath)),
      sourceCode_(sourceCode),
      mode_(std::move(mode)),
      projectFacts_(projectFacts),
      projectFactsToCome_(projectFactsToCome) {}

const std::vector<std::string_view>& RuleContext::sourceLines() const {
  if (!sourceLines_) sourceLines_ = splitSourceLines(sourceCode_);
  return *sourceLines_;
}

std::string RuleContext::snippet(int64_t startLine, int64_t endLine) const {
  const auto& lines = sourceLines();
  const auto lineCount = static_cast<int64_t>(lines.size());
  const int64_t first = std::max<int64_t>(startLine - 1, 0);
  const int64_t last = std::min(endLine, lineCount);
  std::string result;
  for (int64_t i = first; i < last; ++i) {
    if (i > first) result += '\n';
    result += lines[static_cast<size_t>(i)];
  }
  return result;
}

}  // namespace kestrivane
