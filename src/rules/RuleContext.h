#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrivane {

// What every rule knows about the file it inspects.
class RuleContext {
 public:
  RuleContext(std::string filePath, std::string_view sourceCode);

  const std::string& filePath() const { return filePath_; }
  std::string_view sourceCode() const { return sourceCode_; }
  // The source split at every single line separator (LF, VT, FF, CR, NEL, LS, PS);
  // a CR LF pair yields an empty element between its two halves.
  const std::vector<std::string_view>& sourceLines() const { return sourceLines_; }

  // Lines startLine..endLine (1-based, inclusive, clamped) joined with "\n".
  std::string snippet(int64_t startLine, int64_t endLine) const;

 private:
  std::string filePath_;
  std::string_view sourceCode_;  // owned by the syntax tree / caller for the file's analysis
  std::vector<std::string_view> sourceLines_;
};

// Splits text at each single line-separator character (see RuleContext::sourceLines).
std::vector<std::string_view> splitSourceLines(std::string_view text);

}  // namespace kestrivane
