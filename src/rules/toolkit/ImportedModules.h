#pragma once

#include <string_view>
#include <vector>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// The modules a file imports, in source order: `import SwiftUI`, `@preconcurrency import UIKit`,
// `internal import Foo` and `import struct Foo.Bar` (module `Foo`). Imports inside `#if`
// blocks count, whichever branch they are in.
std::vector<std::string_view> importedModules(SyntaxNode root);

}  // namespace kestrivane::rules
