#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/framework/Rule.h"
#include "rules/swiftui/toolkit/LocalDeclarations.h"

namespace kestrivane::rules {

class ProjectFacts;

// What a view holds that may announce it as a button or link: a trait added in the expression
// itself (on the view or a view inside it), and the view types it makes, whose bodies may add
// one. VoiceOver then offers an element that can be activated, and activating it taps the
// view around it.
struct HeldViews {
  bool addsTrait = false;
  std::vector<std::string> typeNames;  // capitalised callees, without repeats
};

HeldViews heldViews(SyntaxNode view);

// True when one of `names` is a view type whose body announces a button or link, as the
// project table knows it.
bool namesAnnouncedType(const std::vector<std::string>& names, const ProjectFacts& facts);

// The same without a table: the types declared in the file of `root` stand in for it.
// `fileTypes` indexes them; it is made on first need and kept by the caller for the file.
bool namesAnnouncedFileType(const std::vector<std::string>& names, SyntaxNode root,
                            std::optional<TypeIndex>& fileTypes);

}  // namespace kestrivane::rules
