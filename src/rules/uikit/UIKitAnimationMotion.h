#pragma once

#include <map>
#include <optional>
#include <string_view>

#include "rules/Rule.h"

namespace kestrivane::rules {

// Whether a `UIView` class animation moves content, which is what Reduce Motion is about:
// its animation block changes a transform, frame, center, bounds, position, content offset or
// a constraint constant (or lays out after one), or it repeats, or it is a flip or curl
// transition or a system animation. Blocks that only fade, recolour, blur or end refreshing do not
// move. One per file: it indexes the file's functions on first need, to look into the helper a
// block calls (`{ self.expand() }`).
class UIKitAnimationMotion {
 public:
  explicit UIKitAnimationMotion(SyntaxNode root) : root_(root) {}

  // `call` is a `UIView.animate`, `animateKeyframes`, `transition` or
  // `performSystemAnimation` call. A block passed as a variable is read from the closure the
  // variable was last given before the call (`let apply = { ... }`); a block that cannot be
  // read (a parameter, a function reference) may do anything and counts as moving.
  bool moves(SyntaxNode call);

 private:
  // `followCalls`: also look into the bodies of the file's functions the block calls.
  bool blockMoves(SyntaxNode block, bool followCalls);
  bool calledFunctionMoves(SyntaxNode call);
  // The closure `variable` was declared with before `call`, or null.
  SyntaxNode closureStoredIn(SyntaxNode variable, SyntaxNode call) const;

  SyntaxNode root_;
  // Bodies of the file's functions by name, built on first need.
  std::optional<std::multimap<std::string_view, SyntaxNode>> functionBodies_;
};

}  // namespace kestrivane::rules
