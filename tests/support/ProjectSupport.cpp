/*
 * Builds project tables from source strings and runs one rule in precise mode against such a
 * table.
 */
#include "support/ProjectSupport.h"

#include "rules/framework/RuleContext.h"
#include "rules/project/FactGathering.h"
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
  // The analysed file also goes into the table, placed last, so its own declarations count as
  // project facts; it is parsed again below for the analysis itself.
  std::vector<std::string> all = otherFiles;
  all.push_back(source);
  const rules::ProjectFacts table = projectFactsOf(all);
  const auto tree = syntax::SyntaxTree::parse(source);
  const RuleContext context("Test.swift", tree->source(), AnalysisMode{.precise = true}, &table);
  return type.create()->analyze(tree->root(), context);
}

}  // namespace kestrivane::testing
