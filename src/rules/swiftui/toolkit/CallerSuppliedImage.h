#pragma once

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// True when the code that creates the view decides what the image means, so that is where it
// is labelled: the image shows a stored property that the creator sets
// (`Image(systemName: icon)` with `let icon: String`, `if let photo { Image(uiImage: photo) }`),
// or it is handed to a closure that the creator supplies (`content(Image(uiImage: loaded))`
// with `let content: (Image) -> Content`). Properties the view keeps for itself (`@State`,
// `@Environment`, ...) or gives a value of its own do not count.
bool isCallerSuppliedImage(SyntaxNode image);

}  // namespace kestrivane::rules
