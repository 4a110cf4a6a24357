#pragma once

#include <optional>
#include <string>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// The view a property is set on, as a path of names: `titleLabel` for `titleLabel` and
// `self.titleLabel`, `button.titleLabel?` for an optional chain, `cell.nameLabel` for
// `self.cell.nameLabel`.
struct ElementPath {
  std::string text;      // as written, without `self.` and white space
  std::string key;       // `text` without `?` and `!`: one element however it is unwrapped
  std::string lastName;  // the last name on the path (`titleLabel`)
};

// Nothing when the expression is not such a path (a call, a subscript, ...).
std::optional<ElementPath> elementPath(SyntaxNode expression);

}  // namespace kestrivane::rules
