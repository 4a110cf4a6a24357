#pragma once

#include <string>
#include <vector>

#include "rules/framework/Rule.h"
#include "rules/project/ProjectFacts.h"
#include "shared/Finding.h"

namespace kestrivane::testing {

// The project table of these sources, each parsed and gathered as the analysis does.
rules::ProjectFacts projectFactsOf(const std::vector<std::string>& sources);

// Precise mode on `source` as one file of a project whose other files are `otherFiles`: the
// table holds the facts of all of them.
std::vector<Finding> runRuleInProject(const RuleType& type, const std::string& source,
                                      const std::vector<std::string>& otherFiles);

template <typename RuleT>
std::vector<Finding> runRuleInProject(const std::string& source,
                                      const std::vector<std::string>& otherFiles = {}) {
  return runRuleInProject(RuleType::of<RuleT>(), source, otherFiles);
}

}  // namespace kestrivane::testing
