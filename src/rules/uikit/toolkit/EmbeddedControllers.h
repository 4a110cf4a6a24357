#pragma once

#include <set>
#include <string>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Type names of the view controllers a file embeds in another controller with
// `addChild(...)` (or the older `addChildViewController(...)`): a child is part of its
// parent's screen, not a screen of its own. The argument is read as a constructor call
// (`addChild(MapViewController())`) or a variable of the file whose type annotation,
// constructor call or `as!` cast names the type.
std::set<std::string> embeddedControllerTypes(SyntaxNode root);

}  // namespace kestrivane::rules
