#pragma once

#include "rules/framework/Rule.h"

// What shows that an unlabelled image hides something from VoiceOver users, rather than
// repeating what text beside it already says: precise mode reports an image only on such
// evidence.
namespace kestrivane::rules {

// The image is all a control other than a button or link shows (`Menu { } label: {
// Image(systemName: "ellipsis") }`, `ShareLink(item: url) { Image(...) }`) and nothing names
// the control: VoiceOver reads a file name or nothing. Buttons and links showing only images
// are reported as the control, by the missing-label rule, unless a property or function of
// the file builds the image (`Button(action: next) { chevron }`).
bool isOnlyContentOfUnnamedControl(SyntaxNode image);

// A symbol that shows a state (`checkmark`, `circle`, `star.fill`...) in a row the user taps
// (`.onTapGesture`, a button) or shows only in some states (`if selected { ... }`,
// `.opacity(selected ? 1 : 0)`, `.hidden()`), where nothing exposes the state as a trait or a
// value: the text beside it names the row, not whether it is selected.
bool isStateOnlySymbol(SyntaxNode image);

}  // namespace kestrivane::rules
