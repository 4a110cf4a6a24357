#pragma once

#include <string>
#include <unordered_set>

#include "rules/framework/Rule.h"

// What the user's own gestures move. A view that follows a finger, and the animation that
// settles it where it was let go, is direct manipulation: the user makes the motion.
namespace kestrivane::rules {

// `node` lies in a handler (`.onChanged`, `.onEnded`, `.updating`) of a drag, magnify or
// rotate gesture.
bool isInGestureHandler(SyntaxNode node);

// Names of the state the file's gesture handlers change: assigned in a handler's closure
// (`position = newPosition`) or bound by `.updating($dragOffset)`.
std::unordered_set<std::string> gestureDrivenState(SyntaxNode root);

// `.animation(.spring(), value: position)` where `position` is one of `gestureState`.
bool animatesGestureDrivenState(SyntaxNode animationModifier,
                                const std::unordered_set<std::string>& gestureState);

}  // namespace kestrivane::rules
