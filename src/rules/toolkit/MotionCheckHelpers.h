#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "rules/framework/Rule.h"
#include "rules/project/ProjectFacts.h"

// The project's own functions and properties that read the Reduce Motion setting, declared in
// any file: code that calls one honours the setting through it.
namespace kestrivane::rules {

// `source` names one of the project's helpers as a whole identifier. `frameworkNames` are the
// framework's own names a helper may share (`animate`, `animation`) and are not counted; a
// view's `body` that reads the setting is no helper either.
bool usesProjectMotionCheckHelper(std::string_view source, const ProjectFacts* facts,
                                  std::span<const std::string_view> frameworkNames);

// Precise mode's condition on a motion finding in a file with no Reduce Motion check of its
// own: it stands unless the file's text `source` names one of the project's helpers (as
// usesProjectMotionCheckHelper does). `frameworkNames` must outlive the condition.
ProjectCondition unlessNamesProjectMotionCheck(std::shared_ptr<const std::string> source,
                                               std::span<const std::string_view> frameworkNames);

// `name` as a whole identifier of `text`, not part of a longer one.
bool mentionsIdentifier(std::string_view text, std::string_view name);

}  // namespace kestrivane::rules
