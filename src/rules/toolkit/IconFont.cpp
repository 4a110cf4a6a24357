/*
 * Tells from a font call's name argument, as written, whether the font draws icons.
 */
#include "rules/toolkit/IconFont.h"

#include <array>
#include <string>
#include <string_view>

#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

bool namesIconFont(SyntaxNode fontCall) {
  if (!fontCall.is(NodeKind::CallExpr)) return false;
  SyntaxNode name = argumentLabeled(fontCall, "name");
  if (!name) name = fontCall.firstArgument();
  // With no `name:` label the first argument is taken; if that is the `size:` argument, there is
  // no font name to read.
  if (!name || name == argumentLabeled(fontCall, "size")) return false;
  // The argument's source text is lower-cased and searched by substring, so `"FontAwesome"`
  // matches through "awesome".
  const std::string written = lowercased(name.expression().trimmedText());
  static constexpr std::array<std::string_view, 3> kIconWords{"icon", "awesome", "glyph"};
  for (std::string_view word : kIconWords) {
    if (written.find(word) != std::string::npos) return true;
  }
  return false;
}

}  // namespace kestrivane::rules
