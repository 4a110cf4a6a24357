#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/framework/RuleContext.h"
#include "rules/project/ProjectFacts.h"
#include "syntax/SyntaxTree.h"

namespace kestrivane {

struct FactsPassSettings {
  std::string basePath;  // files are cached by their path relative to it
  // Facts are cached here, beside the findings, when set; `cacheIdentity` names the build and
  // rules that gathered them, and `clearCache` drops what was cached before.
  std::optional<std::filesystem::path> cacheDir;
  std::string cacheIdentity;
  bool clearCache = false;
  size_t threads = 1;
  std::unique_ptr<syntax::SyntaxTree> (*parser)(std::string) = &syntax::SyntaxTree::parse;
  AnalysisMode mode;
  // Called with each file this pass parses (not those whose facts come from the cache): the
  // file's index, its tree and, with a cache, its content hash. Lets the analysis finish the
  // files whose findings need no fact of other files without parsing them again. Called from
  // several threads at once, never twice for one index.
  std::function<void(size_t index, const syntax::SyntaxTree& tree, const std::string& contentHash)>
      onParsed;
};

// Precise mode's first pass: every file's facts (read from the cache when its content is
// unchanged, otherwise parsed and gathered, several files at once), merged into the project
// table. Files the analysis skips (unreadable, generated, badly broken) contribute nothing.
// The table is the same whatever the number of threads and whatever the cache held.
rules::ProjectFacts gatherProjectFacts(const std::vector<std::string>& files,
                                       const FactsPassSettings& settings);

}  // namespace kestrivane
