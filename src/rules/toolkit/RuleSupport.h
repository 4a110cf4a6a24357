#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "rules/framework/FindingBuilder.h"
#include "rules/framework/Rule.h"

// Small syntactic helpers shared by the SwiftUI and UIKit rules.
namespace kestrivane::rules {

// Base name of the call's called expression when it is a declaration reference, else "".
std::string_view calleeName(SyntaxNode call);

// A call whose called expression is a declaration reference named exactly `name`.
bool isCallNamed(SyntaxNode node, std::string_view name);
bool isCallNamedAny(SyntaxNode node, std::initializer_list<std::string_view> names);

// Member name of the call's called expression when it is a member access, else "".
std::string_view calleeMemberName(SyntaxNode call);

// A call whose called expression is a member access named exactly `member` (a modifier call).
bool isModifierCall(SyntaxNode node, std::string_view member);

// `word` occurs in `text`: a whole-file search that stays fast when the word's first letter
// is a common one.
bool mentions(std::string_view text, std::string_view word);

// The nearest node on the parent chain (parent up to the source file) that is a modifier
// call named `member`; null when there is none. Arguments are not inspected.
SyntaxNode findAncestorModifier(SyntaxNode node, std::string_view member);
inline bool hasAncestorModifier(SyntaxNode node, std::string_view member) {
  return static_cast<bool>(findAncestorModifier(node, member));
}

// True when a descendant (node itself excluded) is a call named one of `names`.
bool containsCallNamed(SyntaxNode node, std::initializer_list<std::string_view> names);

// String literal content as written between the delimiters, with every '"' removed from both
// ends; nothing for any other expression.
std::optional<std::string> extractStringLiteral(SyntaxNode expression);

// `name` for a declaration reference, `member` for `self.member`; nothing otherwise.
std::optional<std::string_view> extractVariableName(SyntaxNode expression);

// A nil literal, or a string literal whose written content is empty or exactly `""`.
bool isEmptyOrNil(SyntaxNode expression);

// `target = value`: a sequence expression of exactly three elements, the middle one `=`.
struct Assignment {
  SyntaxNode target;
  SyntaxNode value;
};
std::optional<Assignment> simpleAssignment(SyntaxNode sequence);

// A size written as a literal, as the touch-target rules read it:
// - integer literal: plain decimal digits (optional sign) read as an integer; `1_000`, `0x10`
//   and other forms give nothing;
// - float literal: read as a double and truncated toward zero (43.9 -> 43); text that does
//   not read as a number (`1_000.5`) gives 0; a value that is not finite or lies outside the
//   64-bit range gives nothing;
// - anything else (including `-10`, a prefix operator applied to a literal) gives nothing.
std::optional<int64_t> literalDimension(SyntaxNode expression);

// The argument with exactly this label, or null.
SyntaxNode argumentLabeled(SyntaxNode call, std::string_view label);

// Full Unicode lower-case mapping.
std::string lowercased(std::string_view text);

// Reference links.
Reference appleReference(std::string title, std::string_view path);
Reference w3cReference(std::string title, std::string_view path);

}  // namespace kestrivane::rules
