#pragma once

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

class ProjectFacts;

// True when `view`, or a view inside it, is announced as a button or link: a trait added in
// the expression itself, or in the body of a view type it makes (declared in the file, or
// known to the project table). VoiceOver then offers an element that can be activated, and
// activating it taps the view around it.
bool holdsAnnouncedElement(SyntaxNode view, const ProjectFacts* facts);

}  // namespace kestrivane::rules
