#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/AnalysisResult.h"
#include "engine/BuildIdentity.h"
#include "engine/CacheStore.h"
#include "engine/DirectiveRuleIds.h"
#include "engine/FileFilterConfig.h"
#include "engine/FileWalker.h"
#include "rules/framework/Rule.h"
#include "rules/framework/RuleRegistry.h"
#include "rules/framework/RuleSettings.h"
#include "syntax/SyntaxTree.h"

namespace kestrivane {

// Turns a file's text into its syntax tree.
using SourceParser = std::unique_ptr<syntax::SyntaxTree> (*)(std::string source);

struct AnalysisConfig {
  FileFilterConfig filterConfig;
  int64_t maxConcurrency = defaultConcurrency();  // files in flight at most
  int64_t progressInterval = 0;                   // 0 or less: no progress reports
  CacheConfig cacheConfig;
  RuleSettings ruleSettings;  // empty: every rule with its own severity and default options
  AnalysisMode mode;          // part of what makes a cached result valid
  // Asked after every file; once it answers true no further file starts and the run ends
  // with AnalysisInterrupted, before the cache is saved.
  std::function<bool()> stopRequested;
  // The files of `path` as discoverFiles found them with `filterConfig`, when the caller has
  // walked already: the run then does not walk the tree a second time.
  std::optional<std::vector<std::string>> discoveredFiles;
  // The product's parser. The parser differential in the tests runs the same analysis with
  // the reference parser in its place, with the cache off: cached findings do not record
  // which parser produced them.
  SourceParser parser = &syntax::SyntaxTree::parse;
  // The rule ids a suppression comment may name besides "all"; another id is reported as a
  // warning (once per file and line). Empty: comments are not checked.
  RuleIdSet directiveRuleIds;
  // The build whose rules produce the findings: part of the cache key, so that another build
  // of the same version never reuses them. Tests stand in for another build here.
  std::string_view buildIdentity = kestrivane::buildIdentity();

  // min(8, active processor cores), read when asked.
  static int64_t defaultConcurrency();
};

// A run that stopped because AnalysisConfig::stopRequested asked it to.
class AnalysisInterrupted : public std::runtime_error {
 public:
  AnalysisInterrupted() : std::runtime_error("Analysis interrupted") {}
};

using ProgressCallback = std::function<void(const AnalysisProgress&)>;

// The analysis pipeline: walks the files, analyses them on a bounded pool of worker
// threads, answers unchanged files from the cache, and gathers the results in one place.
class KestrivaneAnalyzer {
 public:
  // Runs the rule types registered in `registry` when the analysis starts.
  explicit KestrivaneAnalyzer(const RuleRegistry& registry) : registry_(&registry) {}
  // Runs exactly these rule types, in this order.
  explicit KestrivaneAnalyzer(std::vector<RuleType> ruleTypes) : ruleTypes_(std::move(ruleTypes)) {}

  // The files an analysis of `path` would take (sorted absolute paths), and the directories
  // that could not be listed. Throws FileWalkerError.
  static FileListing discoverFiles(const std::string& path, const FileFilterConfig& config);

  // Throws FileWalkerError, or std::filesystem::filesystem_error when the cache cannot be
  // opened or cleared. Unreadable, generated and badly broken files are not failures: they
  // come back as parse errors. A cache that cannot be saved and directories that cannot be
  // listed come back as warnings. `onProgress` is called from the calling thread.
  AnalysisResult analyze(const std::string& path, const AnalysisConfig& config,
                         const ProgressCallback& onProgress = {}) const;

  // Default filters, default concurrency and the default cache.
  AnalysisResult analyze(const std::string& path, int64_t progressInterval = 0,
                         const ProgressCallback& onProgress = {}) const;

 private:
  const RuleRegistry* registry_ = nullptr;
  std::vector<RuleType> ruleTypes_;
};

// Text tests of the pipeline, exposed for tests.
namespace analysis {
// More than 500000 characters, a NUL character, or a generated-file marker in the first 500
// characters (case-insensitive). In precise mode `// swiftlint:disable all` and `// sourcery:`
// do not count: hand-written files carry them too.
bool looksGeneratedOrBinary(std::string_view text, const AnalysisMode& mode = {});
// `filePath` relative to `basePath` ("" for the root itself); unchanged when outside.
std::string relativePath(const std::string& filePath, const std::string& basePath);
}  // namespace analysis

}  // namespace kestrivane
