#pragma once

#include <optional>

#include "rules/framework/Rule.h"
#include "rules/swiftui/toolkit/LocalDeclarations.h"

namespace kestrivane::rules {

class ProjectFacts;

// True when `view`, or a view inside it, is announced as a button or link: a trait added in
// the expression itself, or in the body of a view type it makes (declared in the file, or
// known to the project table). VoiceOver then offers an element that can be activated, and
// activating it taps the view around it.
// Without a table, `fileTypes` indexes the file's types; it is made on first need and kept by
// the caller for the rest of the file.
bool holdsAnnouncedElement(SyntaxNode view, const ProjectFacts* facts,
                           std::optional<TypeIndex>& fileTypes);

}  // namespace kestrivane::rules
