#pragma once

#include <optional>
#include <string_view>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// The local variable a property's setup closure builds and returns:
//   let logo: UIImageView = {
//     let imageView = UIImageView()
//     imageView.contentMode = .scaleAspectFit
//     return imageView
//   }()
// The local is the property's own view under another name.
struct SetupClosureLocal {
  SyntaxNode closure;      // the closure called to set up the property
  SyntaxNode declaration;  // the local's variable declaration, a statement of the closure
  std::string_view name;   // the local's name
};

// For a pattern binding initialised by an immediately called closure (no arguments) whose
// statements declare a variable and end by returning it.
std::optional<SetupClosureLocal> setupClosureLocalOf(SyntaxNode binding);

}  // namespace kestrivane::rules
