#pragma once

#include "rules/framework/Rule.h"
#include "rules/project/FileFacts.h"

namespace kestrivane::rules {

// The facts a file contributes to the project table (see FactKind): the types it declares,
// the controllers it shows, embeds or titles, the view properties it labels from outside and
// the types it makes
// and the view types whose body announces a button. Values are typed as far as one file tells: a
// constructor call
// (`Detail()`, `Detail.make()`), a cast (`... as! Detail`) or a variable of the file declared
// or initialised with a type.
FileFacts gatherFileFacts(SyntaxNode root);

}  // namespace kestrivane::rules
