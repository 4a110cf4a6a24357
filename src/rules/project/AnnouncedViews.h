#pragma once

#include "rules/framework/Rule.h"

// View types that tell assistive technologies they can be activated.
namespace kestrivane::rules {

// True when the `body` of the struct or class `typeDeclaration` adds a button or link trait
// (`.accessibilityAddTraits(.isButton)`, `.isLink`, alone or in a set) to its view or to a
// view in it: people using VoiceOver meet an element they can activate
// wherever the type is shown.
bool bodyAnnouncesControl(SyntaxNode typeDeclaration);

}  // namespace kestrivane::rules
