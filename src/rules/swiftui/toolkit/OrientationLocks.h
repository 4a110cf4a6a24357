#pragma once

#include <cstdint>
#include <vector>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Where a file locks the interface orientation, read from the syntax tree (text in string
// literals and comments never counts). A lock is
// - a declaration that yields an orientation mask naming only portrait or only landscape
//   orientations (and no `.all...`): a property or function returning
//   `UIInterfaceOrientationMask` (`supportedInterfaceOrientations`, the app delegate's
//   `application(_:supportedInterfaceOrientationsFor:)`), or a property or global of that
//   type or with a lock-like name (`orientationLock`);
// - an assignment of such a mask to such a variable, unless it is a local one
//   (`AppDelegate.orientationLock = .portrait`), or a call with a lock-like name given such a
//   mask (`AppUtility.lockOrientation(.portrait)`);
// - a call that forces a written orientation: `requestGeometryUpdate(...)`, or
//   `setValue(..., forKey: "orientation")`.
// Mapping code (`case .portrait:`, `self = .portrait`, comparisons) is no lock. Locks in the
// same function or closure are one lock. Returns one byte offset per lock, in source order:
// where the lock is named (the declared name, or the first orientation it mentions).
std::vector<uint32_t> orientationLockOffsets(SyntaxNode root);

}  // namespace kestrivane::rules
