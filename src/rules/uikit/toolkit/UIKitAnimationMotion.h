#pragma once

#include <map>
#include <optional>
#include <string_view>

#include "rules/framework/Rule.h"
#include "rules/toolkit/NodeIndexSet.h"

namespace kestrivane::rules {

// Whether a `UIView` class animation moves content, which is what Reduce Motion is about:
// its animation block changes a transform, frame, center, bounds, position, content offset or
// a constraint constant (or lays out after one), directly or through one of the file's own
// functions it calls (`{ self.expand() }`), or it repeats, or it is a flip or curl transition
// or a system animation. Blocks that only fade, recolour, blur or end refreshing do not move.
// Made once per file: one pass indexes what moves, so each question is a lookup.
class UIKitAnimationMotion {
 public:
  explicit UIKitAnimationMotion(SyntaxNode root);

  // `call` is a `UIView.animate`, `animateKeyframes`, `transition` or
  // `performSystemAnimation` call. A block passed as a variable is read from the closure the
  // variable was last given before the call (`let apply = { ... }`); a parameter of the
  // function or stored closure around the call is read from the blocks the file's callers
  // pass it (`animate { ... }`); a block that cannot be read (a function reference, a wrapper
  // the file never calls) may do anything and counts as moving.
  bool moves(SyntaxNode call) const;

  // Of the animations that move, those a person with motion sensitivity notices: a loop, a
  // flip or curl, a system animation, keyframes, a spring (it overshoots and bounces), or a
  // block that slides, turns or zooms a view through its transform (a translation beyond
  // 24 pt, any rotation, a scale outside 0.8-1.2, or a transform the file cannot read).
  // Not noticed: layout changes without a spring (a bar shown or hidden), a view springing
  // only its own layout (an indicator following a tab), a nudge of a few points (numbers
  // written or held in a constant of the file) and a return to `.identity`.
  bool movesNoticeably(SyntaxNode call) const;

 private:
  // The closure `variable` was declared with before `call`, or null.
  SyntaxNode closureStoredIn(SyntaxNode variable, SyntaxNode call) const;
  // `variable` is a parameter of the function or stored closure around `call`: whether a
  // block its callers pass moves something; nothing when that cannot be told.
  std::optional<bool> passedBlocksMove(SyntaxNode variable, SyntaxNode call) const;
  bool blockMoves(SyntaxNode block) const;

  SyntaxNode root_;

  NodeIndexSet movingChanges_;  // assignments and calls that move something
  NodeIndexSet movingCalls_;    // calls of the file's functions whose bodies move something
  std::multimap<std::string_view, SyntaxNode> storedClosures_;        // `let name = { }`, in order
  std::map<std::string_view, double, std::less<>> numericConstants_;  // `let name = 20.0`
};

}  // namespace kestrivane::rules
