#pragma once

#include <set>
#include <string>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Types the file constructs for context-menu previews: in a `previewProvider:` closure, or in
// a function of the file it calls or names. A preview is shown while pressing, not a screen
// one navigates to.
std::set<std::string> contextMenuPreviewTypes(SyntaxNode root);

}  // namespace kestrivane::rules
