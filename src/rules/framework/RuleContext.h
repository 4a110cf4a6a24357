#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/SyntaxTree.h"

namespace kestrivane {

namespace rules {
class ProjectFacts;  // rules/project/ProjectFacts.h
}

// Run-wide choices every rule may read.
struct AnalysisMode {
  // Precise mode: rules skip shapes that are not problems for people using assistive
  // technology and look at common shapes the plain rules miss. Off: the rules as documented.
  bool precise = false;
  // A team's own components and the built-in each stands for (`DSButton` -> `Button`): the
  // analysis reads their names as the built-in's (see syntax::SyntaxTree::aliasNames).
  syntax::NameAliases components = {};

  bool operator==(const AnalysisMode&) const = default;
};

// What every rule knows about the file it inspects.
class RuleContext {
 public:
  // `projectFacts`: precise mode's table of facts gathered across the project's files before
  // the rules run (null when there is none: a single snippet, the default mode). Read-only,
  // owned by the run.
  // `projectFactsToCome`: precise mode's first pass, which gathers the table while the rules
  // run; a rule that asks gets null and runs again once the table is merged.
  RuleContext(std::string filePath, std::string_view sourceCode, AnalysisMode mode = {},
              const rules::ProjectFacts* projectFacts = nullptr, bool projectFactsToCome = false);

  const std::string& filePath() const { return filePath_; }
  const AnalysisMode& mode() const { return mode_; }
  bool precise() const { return mode_.precise; }
  // Precise mode's project table, or null. Asking is counted: findings of a rule that never
  // asked do not depend on the table.
  const rules::ProjectFacts* projectFacts() const {
    if (!mode_.precise) return nullptr;
    ++projectFactsQuestions_;
    return projectFacts_;
  }
  // How often the table was asked for so far: a change across one rule's call shows that
  // this rule asked.
  uint64_t projectFactsQuestions() const { return projectFactsQuestions_; }
  // The table is still being gathered: what a rule that asked finds now is dropped, so it may
  // stop short of work that only stands in for the table.
  bool projectFactsToCome() const { return projectFactsToCome_; }
  std::string_view sourceCode() const { return sourceCode_; }
  // The source split at every single line separator (LF, VT, FF, CR, NEL, LS, PS);
  // a CR LF pair yields an empty element between its two halves. Split on first use: the
  // syntax tree's own line table places findings, and few files need this one.
  const std::vector<std::string_view>& sourceLines() const;

  // Lines startLine..endLine (1-based, inclusive, clamped) joined with "\n".
  std::string snippet(int64_t startLine, int64_t endLine) const;

 private:
  std::string filePath_;
  std::string_view sourceCode_;  // owned by the syntax tree / caller for the file's analysis
  // Filled by the first sourceLines() call. A context belongs to one file's analysis on one
  // thread, so the lazy fill needs no lock.
  mutable std::optional<std::vector<std::string_view>> sourceLines_;
  AnalysisMode mode_;
  const rules::ProjectFacts* projectFacts_ = nullptr;
  bool projectFactsToCome_ = false;
  mutable uint64_t projectFactsQuestions_ = 0;  // one file, one thread: no lock
};

// Splits text at each single line-separator character (see RuleContext::sourceLines).
std::vector<std::string_view> splitSourceLines(std::string_view text);

}  // namespace kestrivane
