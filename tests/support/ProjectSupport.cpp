#include "support/ProjectSupport.h"

#include "rules/project/FactGathering.h"
#include "support/TestSupport.h"
#include "syntax/SyntaxTree.h"

namespace kestrivane::testing {

rules::ProjectFacts projectFactsOf(const std::vector<std::string>& sources) {
  std::vector<rules::FileFacts> facts;
  for (const std::string& source : sources) {
    const auto tree = syntax::SyntaxTree::parse(source);
    facts.push_back(rules::gatherFileFacts(tree->root()));
  }
  return rules::ProjectFacts::merge(facts);
}

std::vector<Finding> runRuleInProject(const RuleType& type, const std::string& source,
                                      const std::vector<std::string>& otherFiles) {
  std::vector<std::string> all = otherFiles;
  all.push_back(source);
  const rules::ProjectFacts table = projectFactsOf(all);
  return runRule(type, source, "Test.swift", AnalysisMode{.precise = true, .projectFacts = &table});
}

}  // namespace kestrivane::testing
