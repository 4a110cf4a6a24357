#pragma once

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// The `.font(...)` modifier styles a one-letter glyph rather than reading text: a single
// character written on a button (the "A" of a text-size button, "B" for bold), or a name's
// initial (`Text(name.prefix(1))`, a variable of the file made with `.prefix(1)` or
// `.first`), as in a monogram avatar.
bool stylesOneLetterGlyph(SyntaxNode fontModifier);

}  // namespace kestrivane::rules
