#pragma once

#include <map>
#include <string>
#include <string_view>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// `ChildViewController!` and `Child<T>?` name `ChildViewController` and `Child`.
std::string_view bareTypeName(std::string_view text);

// The type a value expression makes: `Child()`, `Child(nibName: nil, bundle: nil)`,
// `Host<Root>(...)`, `storyboard.instantiateViewController(...) as! Child`; empty otherwise.
std::string_view constructedType(SyntaxNode value);

// Every variable of the file with the type it is declared or initialised with.
std::multimap<std::string, std::string> variableTypes(SyntaxNode root);

}  // namespace kestrivane::rules
