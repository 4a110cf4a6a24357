#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "rules/framework/Rule.h"

// Whether a piece of SwiftUI content always shows text.
namespace kestrivane::rules {

// How many properties, functions or view types deep a name is followed.
inline constexpr int kMaxViewDepth = 4;

// `overlay` or `background`: modifiers that draw a view over or under the one they modify.
bool isLayeringModifier(std::string_view member);

// A title written as the first argument without a label: a non-empty string or a value.
bool hasTitleArgument(SyntaxNode call);

// A non-empty string literal among the call's arguments.
bool hasStringArgument(SyntaxNode call);

// Answers, during one search, whether content always shows text: a `Text`, a `Label`, an
// `EditButton`, a control or view with a title (`Toggle("Wi-Fi", isOn: $on)`), a view of the
// app given a string, a property, function or view type of the same file that shows one, an
// overlay or background that does, or an `if` with an `else` (or a `switch`) every branch of
// which does. What a declaration shows is worked out once; once a fixed number of nodes has
// been looked at, every answer is no.
class VisibleText {
 public:
  bool showsText(SyntaxNode node, int depth);
  // The arguments or closures of a call (an overlay's content) show text.
  bool partsShowText(SyntaxNode call, int depth);
  // Counts one node looked at; false once the budget is spent.
  bool spend() { return budget_-- > 0; }

 private:
  bool callShowsText(SyntaxNode call, int depth);
  bool referenceShowsText(SyntaxNode use, std::string_view name, int depth);
  bool declarationShowsText(SyntaxNode declaration, int depth);
  bool everyBranchShowsText(SyntaxNode branching, int depth);

  int budget_ = 20000;
  std::unordered_map<uint32_t, bool> knownDeclarations_;
};

// `if` or `switch`, as a statement or an expression.
bool isBranching(SyntaxNode node);

}  // namespace kestrivane::rules
