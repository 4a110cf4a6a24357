// Suppression-directive parsers: directives come out in line order, within the text's lines,
// and the filters answer for them without failing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/LineSuppression.h"
#include "engine/Suppression.h"

using namespace kestrivane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const auto directives = SuppressionParser::parse(source);
  // Every line ends with at most one LF, CR or CR LF, so no line number passes this.
  const int64_t maxLine = static_cast<int64_t>(size) + 1;
  int64_t previous = 1;
  for (const auto& directive : directives) {
    if (directive.line < previous || directive.line > maxLine) __builtin_trap();
    if (directive.ruleId.empty()) __builtin_trap();
    previous = directive.line;
  }
  const SuppressionFilter filter(directives);
  if (!directives.empty()) {
    // Past the last line, the last directive decides for the rule it names.
    const auto& last = directives.back();
    const bool disables = last.kind == SuppressionDirective::Kind::disable;
    if (filter.isSuppressed(last.ruleId, maxLine) != disables) __builtin_trap();
  }
  (void)filter.isSuppressed("A11Y.SWIFTUI.MISSING_LABEL", maxLine);

  const auto oneLine = LineSuppressionParser::parse(source);
  previous = 1;
  for (const auto& suppression : oneLine) {
    if (suppression.line < previous || suppression.line > maxLine) __builtin_trap();
    if (suppression.ruleIds.empty()) __builtin_trap();
    for (const auto& id : suppression.ruleIds) {
      if (id.empty()) __builtin_trap();
    }
    previous = suppression.line;
  }
  const LineSuppressionFilter lineFilter(oneLine);
  for (const auto& suppression : oneLine) {
    if (!lineFilter.isSuppressed(suppression.ruleIds.front(), suppression.targetLine())) {
      __builtin_trap();
    }
  }
  return 0;
}
