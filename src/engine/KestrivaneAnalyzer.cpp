#include "engine/KestrivaneAnalyzer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/FileWalker.h"
#include "engine/LineSuppression.h"
#include "engine/ProjectFactsPass.h"
#include "engine/StandardPath.h"
#include "engine/Suppression.h"
#include "rules/framework/RuleContext.h"
#include "rules/framework/RuleRunner.h"
#include "rules/project/ProjectFacts.h"
#include "rules/toolkit/PreviewCode.h"
#include "rules/toolkit/TestSources.h"
#include "shared/KestrivaneShared.h"
#include "shared/Unicode.h"
#include "syntax/SyntaxTree.h"

namespace kestrivane {

namespace {

using Clock = std::chrono::steady_clock;

// More worker threads than this never pay off; a larger maxConcurrency only queues files.
constexpr int64_t kMaxWorkerThreads = 64;
constexpr size_t kMaxCharacters = 500000;
constexpr size_t kMarkerWindow = 500;

struct FileAnalysisResult {
  std::string filePath;
  std::vector<Finding> findings;
  std::optional<std::string> error;
  bool cacheHit = false;
  std::string relativePath;
  std::string fileStateKey;           // set when a cache is in use
  std::vector<std::string> warnings;  // unknown rule ids in its suppression comments
};

// Gathered results; its operations never overlap.
class ResultCollector {
 public:
  std::pair<int64_t, int64_t> record(FileAnalysisResult result) {
    std::lock_guard lock(mutex_);
    ++filesProcessed_;
    if (result.cacheHit) ++cacheHits_;
    if (!result.warnings.empty()) warningsPerFile_.emplace_back(result.filePath, result.warnings);
    if (result.error) {
      parseErrors_.push_back({std::move(result.filePath), std::move(*result.error)});
    } else {
      findingCount_ += result.findings.size();
      findingsPerFile_.push_back(std::move(result.findings));
    }
    return {filesProcessed_, static_cast<int64_t>(findingCount_)};
  }

  AnalysisResult finish() {
    std::lock_guard lock(mutex_);
    AnalysisResult result;
    // Gathered per file and joined once: each finding is moved once, not at every growth.
    // Ordering the files by path and each file's findings on their own usually leaves the
    // final sort nothing to do, and is far cheaper than sorting everything together.
    std::erase_if(findingsPerFile_, [](const auto& findings) { return findings.empty(); });
    std::sort(findingsPerFile_.begin(), findingsPerFile_.end(), [](const auto& a, const auto& b) {
      return a.front().location().file < b.front().location().file;
    });
    result.findings.reserve(findingCount_);
    for (auto& findings : findingsPerFile_) {
      for (Finding& finding : normalized(std::move(findings))) {
        result.findings.push_back(std::move(finding));
      }
      findings = {};
    }
    result.filesAnalyzed = filesProcessed_;
    result.parseErrors = std::move(parseErrors_);
    result.cacheHits = cacheHits_;
    // By file, whatever order the files finished in: the same warnings for any job count.
    std::sort(warningsPerFile_.begin(), warningsPerFile_.end());
    for (auto& [file, warnings] : warningsPerFile_) {
      for (auto& warning : warnings) result.warnings.push_back(std::move(warning));
    }
    return result;
  }

 private:
  std::mutex mutex_;
  std::vector<std::vector<Finding>> findingsPerFile_;
  size_t findingCount_ = 0;
  std::vector<ParseError> parseErrors_;
  std::vector<std::pair<std::string, std::vector<std::string>>> warningsPerFile_;
  int64_t filesProcessed_ = 0;
  int64_t cacheHits_ = 0;
};

struct ReadOutcome {
  std::string_view text;  // in the reading thread's buffer, valid until its next read
  std::optional<std::string> error;
};

// Reads a whole file into this thread's buffer. The buffer is kept from file to file and
// only ever grows, so a run does not touch fresh memory (costly) for every file it reads.
ReadOutcome readUtf8File(const std::string& path) {
  thread_local std::string buffer;
  ReadOutcome outcome;
  // Non-blocking open and a type check: a FIFO or device named *.swift must not hang the run.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    outcome.error = std::strerror(errno);
    return outcome;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    outcome.error = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
    ::close(fd);
    return outcome;
  }
  const auto expected = static_cast<size_t>(info.st_size);
  if (buffer.size() < expected + 1) buffer.resize(expected + 1);
  size_t filled = 0;
  for (;;) {
    if (filled == buffer.size()) buffer.resize(buffer.size() * 2);
    const ssize_t n = ::read(fd, buffer.data() + filled, buffer.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      outcome.error = std::strerror(errno);
      break;
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
    // All the file said it held: done, without one more read to see the end.
    if (expected > 0 && filled == expected) break;
  }
  ::close(fd);
  outcome.text = std::string_view(buffer.data(), filled);
  if (!outcome.error && !unicode::isValidUtf8(outcome.text)) {
    outcome.error = "The file is not valid UTF-8 text";
  }
  return outcome;
}

struct EarlyFile;

// Everything one file task needs, shared read-only by all tasks.
struct RunContext {
  const std::vector<RuleType>& ruleTypes;
  const RuleSettings& ruleSettings;
  const std::string& basePath;
  const CacheStore* cache;
  AnalysisMode mode;
  SourceParser parser;
  const rules::ProjectFacts* projectFacts;  // precise mode's table, else null
  const RuleIdSet& directiveRuleIds;
  // Precise mode: what the facts pass left of the files it parsed, by file index. Each task
  // takes its own slot.
  std::vector<std::optional<EarlyFile>>* earlyFiles = nullptr;
};

// What besides the rule list makes a cached result valid. The default mode adds nothing, so
// caches written before precise mode and components existed stay valid.
std::string runDigest(std::string optionsText, const AnalysisMode& mode,
                      std::string_view buildIdentity) {
  const auto append = [&optionsText](std::string_view part) {
    if (!optionsText.empty()) optionsText += ';';
    optionsText += part;
  };
  if (mode.precise) append("precise");
  for (const auto& [name, builtIn] : mode.components) append("component " + name + "=" + builtIn);
  append("build " + std::string(buildIdentity));
  return optionsText;
}

std::vector<Finding> withFile(std::vector<Finding> findings, const std::string& filePath) {
  for (auto& finding : findings) {
    if (finding.location().file == filePath) continue;
    Location location = finding.location();
    location.file = filePath;
    finding = std::move(finding).withLocation(std::move(location));
  }
  return findings;
}

// The suppression comments of a file, and the warnings about rule ids they name that no rule
// has.
struct FileDirectives {
  std::vector<SuppressionDirective> directives;
  std::vector<LineSuppression> lineSuppressions;

  FileDirectives(std::string_view text, const std::string& filePath, const RunContext& run,
                 std::vector<std::string>& warnings)
      : directives(SuppressionParser::parse(text)),
        lineSuppressions(LineSuppressionParser::parse(text)) {
    if (run.directiveRuleIds.empty()) return;
    for (const auto& unknown :
         unknownDirectiveRuleIds(directives, lineSuppressions, run.directiveRuleIds)) {
      warnings.push_back(unknownDirectiveRuleIdWarning(filePath, unknown));
    }
  }
};

// What precise mode's facts pass left of a file it parsed, for the pass with the project table.
struct EarlyFile {
  enum class Awaits {
    nothing,      // `result` is final: the file's findings need no fact of other files
    table,        // the table decides which of `result`'s findings stand: their conditions,
                  // and the types of the file that only previews make
    askingRules,  // the rules that asked for the table run again, on the file parsed again
  };
  Awaits awaits = Awaits::nothing;
  FileAnalysisResult result;  // awaiting the table: the findings before it decides
  // Awaiting the table: the findings' conditions (or none), the file's suppression comments
  // and its candidate types.
  std::vector<ProjectCondition> conditions;
  std::optional<FileDirectives> directives;
  std::vector<DeclaredType> previewTypes;
  // Awaiting asking rules: by rule, the findings of each rule that did not ask (they hold
  // with the table too, once their conditions are settled); empty for those that asked. Kept
  // only while the file's text is the one parsed.
  std::vector<std::optional<RuleFindings>> ruleFindings;
  size_t textHash = 0;
};

size_t textHashOf(std::string_view text) {
  return std::hash<std::string_view>{}(text);
}

// Precise mode: a file of a test target never ships, so no user meets what it does. Named by
// its place in the project, not by folders above it.
bool isUnshippedTestSource(const std::string& filePath, const RunContext& run) {
  return run.mode.precise && rules::isTestSource(analysis::relativePath(filePath, run.basePath));
}

std::vector<std::unique_ptr<Rule>> createRules(const std::vector<RuleType>& types,
                                               const RuleSettings& settings) {
  std::vector<std::unique_ptr<Rule>> rules;
  rules.reserve(types.size());
  for (const auto& type : types) rules.push_back(createRule(type, settings));
  return rules;
}

std::vector<Finding> suppressed(std::vector<Finding> findings, FileDirectives directives) {
  findings = SuppressionFilter(std::move(directives.directives)).filter(std::move(findings));
  return LineSuppressionFilter(std::move(directives.lineSuppressions)).filter(std::move(findings));
}

// The rules' findings on a parsed file, in rule order. `carried`: by rule, findings of an
// earlier run of the same rules on the same text that hold here too; only the other rules run.
std::vector<Finding> rawFindingsOfTree(
    const std::string& filePath, const syntax::SyntaxTree& tree, const RunContext& run,
    const rules::ProjectFacts* facts, std::vector<std::optional<RuleFindings>>* carried = nullptr) {
  const RuleContext context(filePath, tree.source(), run.mode, facts);
  if (!carried) return runRules(createRules(run.ruleTypes, run.ruleSettings), tree.root(), context);
  std::vector<RuleType> rerun;
  for (size_t i = 0; i < run.ruleTypes.size(); ++i) {
    if (!(*carried)[i]) rerun.push_back(run.ruleTypes[i]);
  }
  auto fresh = runRulesSeparately(createRules(rerun, run.ruleSettings), tree.root(), context);
  std::vector<Finding> findings;
  auto next = fresh.begin();
  for (auto& kept : *carried) {
    auto own = kept ? settled(std::move(kept->findings), std::move(kept->conditions), *facts)
                    : std::move((next++)->findings);
    findings.insert(findings.end(), std::make_move_iterator(own.begin()),
                    std::make_move_iterator(own.end()));
  }
  return findings;
}

// A file's findings with preview code and suppressed findings left out.
std::vector<Finding> keptFindings(std::vector<Finding> findings, const syntax::SyntaxTree& tree,
                                  FileDirectives directives, const RunContext& run,
                                  const rules::ProjectFacts* facts) {
  if (run.mode.precise) {
    findings = withoutPreviewFindings(std::move(findings), tree.root());
    // Views that only previews of other files make: a question for the table.
    if (!findings.empty())
      findings = withoutPreviewFindings(std::move(findings), tree.root(), facts);
  }
  return suppressed(std::move(findings), std::move(directives));
}

// Precise mode's facts pass parsed the file: runs the rules without the project table and
// keeps what holds with any table, so that the file is parsed again only when a rule asked
// for the table. Runs in the facts pass's threads.
void finishEarly(size_t index, const std::string& filePath, const syntax::SyntaxTree& tree,
                 const std::string& contentHash, const RunContext& run) {
  EarlyFile early;
  early.result.filePath = filePath;
  early.result.fileStateKey = contentHash;
  FileDirectives directives(tree.source(), filePath, run, early.result.warnings);
  if (isUnshippedTestSource(filePath, run)) {
    (*run.earlyFiles)[index] = std::move(early);
    return;
  }
  const RuleContext context(filePath, tree.source(), run.mode, nullptr, true);
  auto byRule =
      runRulesSeparately(createRules(run.ruleTypes, run.ruleSettings), tree.root(), context);
  const bool anyAsked = std::any_of(byRule.begin(), byRule.end(), [](const RuleFindings& rule) {
    return rule.consultedProjectFacts;
  });
  if (anyAsked) {
    early.awaits = EarlyFile::Awaits::askingRules;
    early.textHash = textHashOf(tree.source());
    early.ruleFindings.reserve(byRule.size());
    for (RuleFindings& rule : byRule) {
      early.ruleFindings.push_back(rule.consultedProjectFacts ? std::nullopt
                                                              : std::optional(std::move(rule)));
    }
  } else {
    std::vector<ProjectCondition> conditions;
    std::vector<Finding> findings = joined(std::move(byRule), &conditions);
    if (!findings.empty()) {
      const std::vector<LineSpan> previews = previewCodeSpans(tree.root());
      eraseFindingsIf(findings, conditions, [&previews](const Finding& finding) {
        return startsInAny(finding, previews);
      });
    }
    if (findings.empty()) {
      early.result.findings = suppressed(std::move(findings), std::move(directives));
    } else {
      early.awaits = EarlyFile::Awaits::table;
      early.result.findings = std::move(findings);
      early.conditions = std::move(conditions);
      early.directives.emplace(std::move(directives));
      early.previewTypes = previewCandidateTypes(tree.root());
    }
  }
  (*run.earlyFiles)[index] = std::move(early);
}

// A file the facts pass parsed and no rule of which asked for the project table.
FileAnalysisResult finishedEarly(EarlyFile early, const std::string& filePath,
                                 const RunContext& run) {
  FileAnalysisResult result = std::move(early.result);
  if (early.awaits == EarlyFile::Awaits::table) {
    result.findings =
        settled(std::move(result.findings), std::move(early.conditions), *run.projectFacts);
    result.findings =
        suppressed(withoutTypesMadeOnlyInPreviews(std::move(result.findings), early.previewTypes,
                                                  *run.projectFacts),
                   std::move(*early.directives));
  }
  if (run.cache) {
    result.fileStateKey += "+" + run.projectFacts->digest();
    result.relativePath = analysis::relativePath(filePath, run.basePath);
  }
  return result;
}

FileAnalysisResult analyzeFile(size_t index, const std::string& filePath, const RunContext& run) {
  std::optional<EarlyFile> early;
  if (run.earlyFiles) early = std::exchange((*run.earlyFiles)[index], std::nullopt);
  if (early && early->awaits != EarlyFile::Awaits::askingRules) {
    return finishedEarly(std::move(*early), filePath, run);
  }
  FileAnalysisResult result;
  result.filePath = filePath;
  ReadOutcome read = readUtf8File(filePath);
  if (read.error) {
    result.error = "Failed to read file: " + *read.error;
    return result;
  }
  const std::string_view text = read.text;
  if (analysis::looksGeneratedOrBinary(text, run.mode)) {
    result.error = "Skipped: file appears to be generated or binary";
    return result;
  }
  // Read before the cache is asked: the comments of a cached file are checked all the same.
  FileDirectives directives(text, filePath, run, result.warnings);
  if (run.cache) {
    result.fileStateKey = CacheStore::computeFileHash(text);
    // Precise findings read the project table too: valid only while it holds.
    if (run.projectFacts) result.fileStateKey += "+" + run.projectFacts->digest();
    result.relativePath = analysis::relativePath(filePath, run.basePath);
    if (auto cached = run.cache->lookup(result.relativePath, result.fileStateKey)) {
      // The entry may come from a checkout at another place; report the file analysed now.
      result.findings = withFile(std::move(*cached), filePath);
      result.cacheHit = true;
      return result;
    }
  }
  if (isUnshippedTestSource(filePath, run)) return result;
  // The rules that did not ask keep their findings, unless the file changed since.
  const bool carry = early && early->textHash == textHashOf(text);
  const auto tree = run.parser(std::string(text));
  if (tree->hasSevereSyntaxIssues()) {
    result.error = "Skipped: file has severe syntax issues";
    return result;
  }
  tree->aliasNames(run.mode.components);
  result.findings = keptFindings(rawFindingsOfTree(filePath, *tree, run, run.projectFacts,
                                                   carry ? &early->ruleFindings : nullptr),
                                 *tree, std::move(directives), run, run.projectFacts);
  return result;
}

FileAnalysisResult analyzeFileSafely(size_t index, const std::string& filePath,
                                     const RunContext& run) {
  try {
    return analyzeFile(index, filePath, run);
  } catch (const std::exception& error) {
    // Rules and the parser do not fail; this is memory exhaustion and the like. Keep the
    // run going and name the file.
    FileAnalysisResult result;
    result.filePath = filePath;
    result.error = std::string("Failed to read file: ") + error.what();
    return result;
  }
}

// Gathers one file's result and names the file to start next, if any. Calls never overlap.
using GatherFunction = std::function<std::optional<size_t>(FileAnalysisResult)>;

// Runs the file tasks `firstFiles` and whatever `gather` asks for after them. A worker that
// finishes a file gathers its result itself, under the one lock, and takes the file that
// gathering started: no hand-over to another thread between two files. The calling thread is
// one of the workers, so a single job starts no thread at all (and the C library keeps its
// cheaper single-threaded allocator, which the parser leans on).
void runFileTasks(size_t threads, std::deque<size_t> firstFiles,
                  const std::vector<std::string>& files, const RunContext& run,
                  const GatherFunction& gather) {
  std::mutex mutex;
  std::condition_variable taskReady;
  std::deque<size_t> tasks = std::move(firstFiles);
  size_t outstanding = tasks.size();  // started and not yet gathered
  std::exception_ptr failure;

  const auto work = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      taskReady.wait(lock, [&] { return !tasks.empty() || outstanding == 0; });
      if (tasks.empty()) return;  // everything started has been gathered
      const size_t index = tasks.front();
      tasks.pop_front();
      lock.unlock();
      FileAnalysisResult result = analyzeFileSafely(index, files[index], run);
      lock.lock();
      --outstanding;
      if (!failure) {
        try {
          if (auto following = gather(std::move(result))) {
            tasks.push_back(*following);
            ++outstanding;
          }
        } catch (...) {
          failure = std::current_exception();  // nothing new starts; rethrown below
        }
      }
      if (outstanding == 0) taskReady.notify_all();
    }
  };

  std::vector<std::thread> helpers;
  try {
    for (size_t i = 1; i < threads; ++i) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads than asked for still finish every file.
  }
  work();
  for (auto& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The cache only speeds up the next run: failing to save it costs that, never the results of
// this one. Returns the warning to show when the save failed.
std::optional<std::string> saveCache(CacheStore& cache) {
  const std::string failed = "Could not save the cache: ";
  try {
    cache.save();
    return std::nullopt;
  } catch (const std::filesystem::filesystem_error& error) {
    return failed + error.path1().string() + ": " + error.code().message();
  } catch (const std::exception& error) {
    return failed + error.what();
  }
}

}  // namespace

namespace analysis {

bool looksGeneratedOrBinary(std::string_view text, const AnalysisMode& mode) {
  // A text of at most kMaxCharacters bytes cannot hold more characters than that.
  if (text.size() > kMaxCharacters && unicode::graphemeCount(text) > kMaxCharacters) {
    return true;
  }
  if (text.find('\0') != std::string_view::npos) return true;
  struct Marker {
    std::string lowered;
    bool handWrittenToo;  // hand-written files carry it as well: not evidence in precise mode
  };
  static const std::array<Marker, 7> markers = [] {
    const std::array<std::pair<std::string_view, bool>, 7> raw{
        {{"// DO NOT EDIT", false},
         {"// GENERATED", false},
         {"// Auto-generated", false},
         {"// swiftlint:disable all", true},
         {"// sourcery:", true},
         {"// Generated using Sourcery", false},
         {"// This file was generated", false}}};
    std::array<Marker, 7> lowered;
    for (size_t i = 0; i < raw.size(); ++i) {
      lowered[i] = {unicode::toLower(raw[i].first), raw[i].second};
    }
    return lowered;
  }();
  const std::string head = unicode::toLower(unicode::graphemePrefix(text, kMarkerWindow));
  return std::any_of(markers.begin(), markers.end(), [&](const Marker& marker) {
    if (mode.precise && marker.handWrittenToo) return false;
    return head.find(marker.lowered) != std::string::npos;
  });
}

std::string relativePath(const std::string& filePath, const std::string& basePath) {
  if (!filePath.starts_with(basePath)) return filePath;
  std::string relative = filePath.substr(basePath.size());
  if (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  return relative;
}

}  // namespace analysis

int64_t AnalysisConfig::defaultConcurrency() {
  const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
  return std::min<int64_t>(8, cores > 0 ? cores : 1);
}

FileListing KestrivaneAnalyzer::discoverFiles(const std::string& path,
                                              const FileFilterConfig& config) {
  return FileWalker::walk(path, config);
}

AnalysisResult KestrivaneAnalyzer::analyze(const std::string& path, const AnalysisConfig& config,
                                           const ProgressCallback& onProgress) const {
  const auto start = Clock::now();
  std::vector<std::string> warnings;
  std::vector<std::string> files;
  if (config.discoveredFiles) {
    files = *config.discoveredFiles;
  } else {
    FileListing listing = FileWalker::walk(path, config.filterConfig);
    files = std::move(listing.files);
    for (const auto& directory : listing.unlisted) warnings.push_back(describe(directory));
  }
  const auto total = static_cast<int64_t>(files.size());

  const std::vector<RuleType> ruleTypes = registry_ ? registry_->allRules() : ruleTypes_;
  const std::string rulesHash = CacheStore::computeRulesHash(
      ruleTypes,
      runDigest(optionsDigest(ruleTypes, config.ruleSettings), config.mode, config.buildIdentity));

  std::optional<CacheStore> cache;
  const auto cacheDir = config.cacheConfig.cacheDir.value_or(CacheConfig::defaultCacheDir());
  if (config.cacheConfig.enabled) {
    cache.emplace(cacheDir, rulesHash, std::string(KestrivaneShared::version));
    if (config.cacheConfig.clearCache) cache->clear();
  }

  const std::string basePath = standardizedPath(path);
  std::optional<rules::ProjectFacts> projectFacts;
  std::vector<std::optional<EarlyFile>> earlyFiles;
  RunContext run{.ruleTypes = ruleTypes,
                 .ruleSettings = config.ruleSettings,
                 .basePath = basePath,
                 .cache = cache ? &*cache : nullptr,
                 .mode = config.mode,
                 .parser = config.parser,
                 .projectFacts = nullptr,
                 .directiveRuleIds = config.directiveRuleIds};
  if (config.mode.precise) {
    earlyFiles.resize(files.size());
    run.earlyFiles = &earlyFiles;
    // First pass: the facts every file contributes, merged before any rule reads them. A file
    // it parses whose rules need no such fact is finished there and then.
    const FactsPassSettings factsSettings{
        .basePath = basePath,
        .cacheDir = cache ? std::optional(cacheDir) : std::nullopt,
        .cacheIdentity = rulesHash + " " + std::string(KestrivaneShared::version),
        .clearCache = config.cacheConfig.clearCache,
        .threads =
            static_cast<size_t>(std::clamp<int64_t>(config.maxConcurrency, 1, kMaxWorkerThreads)),
        .parser = config.parser,
        .mode = config.mode,
        .onParsed = [&files, &run](size_t index, const syntax::SyntaxTree& tree,
                                   const std::string& contentHash) {
          finishEarly(index, files[index], tree, contentHash, run);
        }};
    projectFacts = gatherProjectFacts(files, factsSettings);
    run.projectFacts = &*projectFacts;
  }
  ResultCollector collector;
  const auto stopRequested = [&config] { return config.stopRequested && config.stopRequested(); };
  if (stopRequested()) throw AnalysisInterrupted();

  if (config.maxConcurrency >= 1 && total > 0) {
    const int64_t inFlight = std::min(config.maxConcurrency, total);
    int64_t next = inFlight;
    bool stopping = false;
    // Results are gathered one at a time in finishing order; each gathered result may start
    // one more file, so at most `inFlight` files are ever being analysed.
    const GatherFunction gather = [&](FileAnalysisResult result) -> std::optional<size_t> {
      if (!result.error && !result.cacheHit && cache) {
        // The key computed in the file task: the content that was actually analysed.
        cache->store(result.relativePath, result.fileStateKey, result.findings);
      }
      if (!result.error) {
        result.findings = applyRuleSettings(std::move(result.findings), config.ruleSettings);
      }
      const auto [processed, findingsSoFar] = collector.record(std::move(result));
      // Files already started finish; nothing new starts.
      stopping = stopping || stopRequested();
      if (config.progressInterval > 0 && processed % config.progressInterval == 0 && onProgress) {
        onProgress(AnalysisProgress{processed, total, findingsSoFar, secondsSince(start)});
      }
      if (next < total && !stopping) return static_cast<size_t>(next++);
      return std::nullopt;
    };
    std::deque<size_t> firstFiles;
    for (int64_t i = 0; i < inFlight; ++i) firstFiles.push_back(static_cast<size_t>(i));
    runFileTasks(static_cast<size_t>(std::min(inFlight, kMaxWorkerThreads)), std::move(firstFiles),
                 files, run, gather);
  }

  if (stopRequested()) throw AnalysisInterrupted();
  std::optional<std::string> cacheWarning;
  if (cache) cacheWarning = saveCache(*cache);
  AnalysisResult result = collector.finish();
  // Walking, then the files' own, then the cache: the order they arose in.
  for (auto& warning : result.warnings) warnings.push_back(std::move(warning));
  if (cacheWarning) warnings.push_back(std::move(*cacheWarning));
  result.findings = normalized(std::move(result.findings));
  result.rulesRun = static_cast<int64_t>(ruleTypes.size());
  result.duration = secondsSince(start);
  result.warnings = std::move(warnings);
  return result;
}

AnalysisResult KestrivaneAnalyzer::analyze(const std::string& path, int64_t progressInterval,
                                           const ProgressCallback& onProgress) const {
  AnalysisConfig config;
  config.progressInterval = progressInterval;
  return analyze(path, config, onProgress);
}

}  // namespace kestrivane
