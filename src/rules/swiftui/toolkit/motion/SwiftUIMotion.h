#pragma once

#include "rules/framework/Rule.h"
#include "rules/toolkit/NodeIndexSet.h"

// What Reduce Motion is about in SwiftUI code: sliding, zooming, spinning and parallax, as
// opposed to cross-fades, colour, blur and content changes, which it allows.
namespace kestrivane::rules {

// `.offset`, `.position`, `.rotationEffect`, `.rotation3DEffect` or `.scaleEffect` with an
// argument that can change (`.offset(y: shown ? 0 : -120)`, not `.scaleEffect(0.8)`),
// `.matchedGeometryEffect`, or a `.transition(...)` that moves, slides, offsets, scales or
// pushes the view. Not motion: a slight scale between 0.8 and 1.2 (press or pulse feedback,
// `.scale(scale: 0.9)`), and an SF Symbol or spinner that turns or scales in place (a
// disclosure chevron).
bool isMovingModifier(SyntaxNode call);

// A rotation that can change at or under `scope`, of a glyph as well: in a loop it spins.
bool spinsWithin(SyntaxNode scope);

// Every moving modifier of the file under `root`, found in one pass.
NodeIndexSet movingModifiersOf(SyntaxNode root);

// The closure assigns to state whose name says it places or sizes content (`dragOffset`,
// `cameraPosition`, `scale`, `rotationAngle`, `zoom`): a `withAnimation` that changes it moves
// content wherever the state is shown, in this file or another.
bool assignsMovingState(SyntaxNode closure);

// `.animation(nil)`, `.animation(.none, value: x)`, `withAnimation(nil) { }`: the call turns
// animation off.
bool turnsAnimationOff(SyntaxNode animationCall);

// The call's arguments hold a `repeatForever` animation: a loop, motion whatever it changes.
bool repeatsForever(SyntaxNode animationCall);

}  // namespace kestrivane::rules
