/*
 * Implements the "analyze" command. addAnalyzeCommand declares the CLI11 options into a shared
 * AnalyzeOptions and registers a callback that copies them, fills in the optional ones and calls
 * runAnalyze. runAnalyze first checks the named files, then applies the configuration, refills the
 * shared rule registry for the mode, discovers files and narrows them to the named ones. It then
 * runs the analyzer, writes the outputs, prints the summary, runs the baseline step and returns
 * the exit code. The status is 64 for usage or configuration errors, 2 when a finding reaches
 * --fail-on, 1 for other findings and 0 for none.
 */
#include "cli/AnalyzeCommand.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/AnalyzeConfigStep.h"
#include "cli/AnalyzeOutputStep.h"
#include "cli/Interrupt.h"
#include "config/RulePreset.h"
#include "engine/KestrivaneAnalyzer.h"
#include "engine/StandardPath.h"
#include "rules/RuleLists.h"
#include "rules/framework/RuleRegistry.h"
#include "shared/KestrivaneShared.h"
#include "shared/LineSafeText.h"
#include "shared/Unicode.h"

namespace kestrivane::cli {

namespace {

// For example, fixed(1.234, 1) gives "1.2".
std::string fixed(double value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
  return buffer;
}

// Only the first byte changes: "major" becomes "Major".
std::string capitalized(std::string_view text) {
  std::string result(text);
  if (!result.empty()) result[0] = static_cast<char>(std::toupper(result[0]));
  return result;
}

// Problems that spared the run: on standard error, so that they never mix with the
// diagnostics or reports a tool reads from standard output.
void printWarning(const std::string& message) {
  std::cerr << "Warning: " << lineSafe(message) << "\n";
}

std::string upper(std::string_view text) {
  std::string result(text);
  // The cast to unsigned char is needed because std::toupper is undefined for negative char
  // values.
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// What a suppression comment may name: every rule of either mode (a precise check named in a
// default run is no typo) and the few ids presets name.
RuleIdSet directiveRuleIds() {
  RuleIdSet ids(RulePresets::allPresetRuleIds().begin(), RulePresets::allPresetRuleIds().end());
  for (const RuleType& type : rulesForMode(true)) ids.insert(type.info().id);
  return ids;
}

// --jobs must be an integer; below 1 it would start no file task and report an empty,
// successful run.
CLI::Validator atLeastOne() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        int64_t value = 0;
        // from_chars accepts a leading '-' but not '+' or spaces. "4x" fails the end check, ""
        // fails to parse, and "0" gives "must be at least 1 (got 0)".
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
          return "must be an integer (got " + text + ")";
        }
        if (value < 1) return "must be at least 1 (got " + text + ")";
        // CLI11 takes an empty message to mean the value is valid.
        return {};
      },
      "INT>=1");
}

// The walked files that `named` names, in walk order. Both sides are compared resolved, so a
// named file reached through a symbolic link or written with "./" still matches; a named file
// the walk left out (excluded, not Swift, too large) stays out.
std::vector<std::string> onlyNamed(const std::vector<std::string>& walked,
                                   const std::vector<std::string>& named) {
  // weakly_canonical resolves symbolic links and "." or ".." in the part that exists. If it fails,
  // the standardised text is compared instead.
  const auto resolved = [](const std::string& path) {
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(standardizedPath(path), error);
    return error ? standardizedPath(path) : canonical.string();
  };
  std::set<std::string> wanted;
  for (const auto& path : named) wanted.insert(resolved(path));
  std::vector<std::string> kept;
  for (const auto& path : walked) {
    // Names given twice collapse in the set, so each walked file is kept at most once.
    if (wanted.contains(resolved(path))) kept.push_back(path);
  }
  return kept;
}

// Whether `file` is `root` or lies below it; both absolute and standardised.
bool isInside(const std::string& file, const std::string& root) {
  if (file == root) return true;
  // Every absolute path is inside "/". Otherwise the prefix must end at a separator, so "/a/bc" is
  // not inside "/a/b".
  if (root == "/") return file.starts_with("/");
  return file.size() > root.size() && file.starts_with(root) && file[root.size()] == '/';
}

// The same through symbolic links: a named file reached through a linked folder is inside
// when its real location is inside the real --path.
bool isInsideResolved(const std::string& file, const std::string& root) {
  if (isInside(file, root)) return true;
  std::error_code fileError;
  std::error_code rootError;
  const auto realFile = std::filesystem::weakly_canonical(file, fileError);
  const auto realRoot = std::filesystem::weakly_canonical(root, rootError);
  // If either path cannot be resolved, the file counts as outside.
  return !fileError && !rootError && isInside(realFile.string(), realRoot.string());
}

}  // namespace

// Checks each named file in order: missing, then a directory, then outside the root, with at most
// one message per name. With an error code, a path whose status cannot be read counts as not
// found.
std::vector<std::string> namedFileErrors(const std::vector<std::string>& named,
                                         const std::string& root) {
  std::vector<std::string> errors;
  const std::string standardRoot = standardizedPath(root);
  for (const std::string& name : named) {
    const std::string path = standardizedPath(name);
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
      errors.push_back("File not found: " + lineSafe(path));
    } else if (std::filesystem::is_directory(status)) {
      errors.push_back("Not a file: " + lineSafe(path));
    } else if (!isInsideResolved(path, standardRoot)) {
      errors.push_back("File outside --path " + lineSafe(standardRoot) + ": " + lineSafe(path));
    }
  }
  return errors;
}

std::string resolvePath(const std::string& path) {
  // An absolute path is returned unchanged. A relative one is joined to the working directory as
  // text, so "src" in /home/x gives "/home/x/src", with no ".." removed.
  if (path.starts_with("/")) return path;
  std::error_code error;
  std::string cwd = std::filesystem::current_path(error).string();
  if (cwd.empty() || cwd.back() != '/') cwd += '/';
  return cwd + path;
}

// Splits every value at commas. "json,md" and "xcode" give {json, md, xcode}; empty pieces such as
// in "json,,md" are dropped, and repeats collapse.
std::set<std::string> formatSet(const std::vector<std::string>& formats) {
  std::set<std::string> result;
  for (const auto& value : formats) {
    size_t start = 0;
    for (;;) {
      const size_t comma = value.find(',', start);
      // With no comma left, npos as the length takes the rest of the value.
      std::string piece = value.substr(start, comma == std::string::npos ? comma : comma - start);
      if (!piece.empty()) result.insert(std::move(piece));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return result;
}

CacheConfig cacheConfigFor(const AnalyzeOptions& options) {
  // --no-cache wins over --cache-dir and --clear-cache.
  if (options.noCache) return CacheConfig::disabled();
  CacheConfig config;
  // The cache directory is resolved against the working directory, not against --path.
  if (options.cacheDir) config.cacheDir = resolvePath(*options.cacheDir);
  config.clearCache = options.clearCache;
  return config;
}

// The line reads "Parsed 50/200 (P%), findings: 3, elapsed: 1.2s", where P is percentComplete().
std::string progressLine(const AnalysisProgress& progress) {
  return "Parsed " + std::to_string(progress.filesProcessed) + "/" +
         std::to_string(progress.totalFiles) + " (" + std::to_string(progress.percentComplete()) +
         "%), findings: " + std::to_string(progress.findingsCount) +
         ", elapsed: " + fixed(progress.elapsedSeconds, 1) + "s";
}

void printConsoleSummary(const AnalysisResult& result, std::ostream& out) {
  out << "\n";
  out << "Kestrivane Analysis Complete\n";
  out << "============================\n";
  out << "Files analyzed: " << result.filesAnalyzed << "\n";
  out << "Rules run: " << result.rulesRun << "\n";
  out << "Duration: " << fixed(result.duration, 2) << "s\n";
  out << "Avg: " << fixed(result.avgMsPerFile(), 2) << " ms/file\n";
  // The cache line appears only when there was at least one hit.
  if (result.cacheHits > 0) {
    out << "Cache: " << result.cacheHits << " hits, " << result.cacheMisses() << " misses\n";
  }
  if (!result.parseErrors.empty()) out << "Parse errors: " << result.parseErrors.size() << "\n";
  out << "\n";
  if (result.findings.empty()) {
    out << "No accessibility issues found!\n";
  } else {
    out << "Findings: " << result.findings.size() << "\n";
    const auto counts = result.countsBySeverity();
    // Severities print from blocker down to info, and those with no findings are skipped.
    for (Severity severity :
         {Severity::blocker, Severity::major, Severity::minor, Severity::info}) {
      const auto it = counts.find(severity);
      if (it == counts.end() || it->second == 0) continue;
      out << "  [" << upper(toText(severity)) << "] " << capitalized(toText(severity)) << ": "
          << it->second << "\n";
    }
    out << "\n";
    out << "Top issues:\n";
    // The top issues are the first five findings in the result's own order.
    const size_t shown = std::min<size_t>(5, result.findings.size());
    for (size_t i = 0; i < shown; ++i) {
      const Finding& finding = result.findings[i];
      out << "  [" << upper(toText(finding.severity())) << "] [" << finding.id() << "] "
          << finding.title() << "\n";
      out << "    " << lineSafe(finding.location().file) << ":" << finding.location().startLine
          << "\n";
    }
    if (result.findings.size() > 5) {
      out << "  ... and " << result.findings.size() - 5 << " more\n";
    }
  }
  out << "\n";
}

int determineExitCode(const AnalysisResult& result, const std::string& failOn) {
  // failOn is lowercased first, so "Major" works. An unknown level returns 64 before any finding
  // is looked at.
  const auto threshold = severityFromText(unicode::toLower(failOn));
  if (!threshold) return 64;
  for (const auto& finding : result.findings) {
    // The first finding at or above the threshold decides the result: 2.
    if (isAtOrAbove(finding.severity(), *threshold)) return 2;
  }
  return result.findings.empty() ? 0 : 1;
}

int runAnalyze(const AnalyzeOptions& options) {
  // The handler is installed first, so an interrupt during discovery or analysis reaches
  // interruptRequested, which is passed to the analyzer as stopRequested.
  installInterruptHandler();
  // Named files are arguments: one that is missing or outside --path is a usage error, told
  // before anything runs, instead of a run that checks nothing and passes.
  if (const auto errors = namedFileErrors(options.files, resolvePath(options.path));
      !errors.empty()) {
    for (const auto& error : errors) std::cerr << "Error: " << error << "\n";
    return 64;
  }
  std::cout << "Kestrivane v" << KestrivaneShared::version << "\n";
  const std::string root = resolvePath(options.path);

  FileFilterConfig filter;
  filter.excludePatterns = options.exclude;
  filter.includePatterns = options.include;
  RuleSettings ruleSettings;
  AnalysisMode mode;
  // Configuration step: append the configuration's exclude/include patterns to `filter`
  // and fill `ruleSettings` and `mode`; a configuration error prints "Configuration error:
  // ..." and returns 64 here, before any file is discovered.
  if (auto status = applyConfiguration(options, root, filter, ruleSettings, mode, std::cout)) {
    return *status;
  }

  // Precise mode adds its own checks; a default run registers exactly the documented rules.
  RuleRegistry& registry = RuleRegistry::shared();
  // The registry is shared, so it is emptied first; rules from an earlier run in the same process
  // would otherwise remain.
  registry.clear();
  for (const RuleType& type : rulesForMode(mode.precise)) registry.registerRule(type);

  FileListing listing = KestrivaneAnalyzer::discoverFiles(root, filter);
  // Narrowing happens after discovery, so exclude, include and the other walk filters still apply
  // to named files.
  if (!options.files.empty()) listing.files = onlyNamed(listing.files, options.files);
  for (const auto& directory : listing.unlisted) printWarning(describe(directory));
  const size_t n = listing.files.size();
  std::cout << "Discovered " << n << " Swift file" << (n == 1 ? "" : "s") << "\n";

  AnalysisConfig config;
  config.filterConfig = filter;
  // Without --jobs the analyzer's default concurrency is used.
  config.maxConcurrency = options.jobs.value_or(AnalysisConfig::defaultConcurrency());
  if (n > 100 || options.verbose) {
    std::cout << "Using " << config.maxConcurrency << " parallel jobs\n";
  }
  ProgressCallback onProgress;
  // With 200 files or more, progress prints every 200 files, or every 50 with --verbose. With
  // --verbose and 50 to 199 files it prints every 50. For example, 120 files without --verbose
  // print no progress.
  if (n >= 200 || (options.verbose && n >= 50)) {
    config.progressInterval = options.verbose ? 50 : 200;
    onProgress = [](const AnalysisProgress& progress) {
      std::cout << progressLine(progress) << "\n" << std::flush;
    };
  }
  config.cacheConfig = cacheConfigFor(options);
  config.stopRequested = interruptRequested;
  config.ruleSettings = std::move(ruleSettings);
  config.mode = mode;
  config.directiveRuleIds = directiveRuleIds();
  // listing.files is moved here and is not used again.
  config.discoveredFiles = std::move(listing.files);

  AnalysisResult result = KestrivaneAnalyzer(registry).analyze(root, config, onProgress);
  for (const auto& warning : result.warnings) printWarning(warning);

  const std::set<std::string> formats = formatSet(options.format);
  // Output step: with --relative-paths replace `result` by its normalised copy, then write
  // the reports and Xcode lines the formats ask for.
  result = writeOutputs(std::move(result), options, root, formats, std::cout, mode);
  // The summary is skipped only when the formats are exactly {"xcode"}, so "xcode,json" still
  // prints it.
  if (formats != std::set<std::string>{"xcode"}) printConsoleSummary(result, std::cout);
  // Baseline step: with --baseline, compare and return its status here; when it fails, the
  // status below applies.
  if (auto status = runBaselineStep(result, options, formats, std::cout)) return *status;
  return determineExitCode(result, options.failOn);
}

CLI::App* addAnalyzeCommand(CLI::App& app, CommandDispatcher& dispatcher) {
  // The options live in a shared_ptr so the option targets bound below stay valid after this
  // function returns; the callback holds a copy of the pointer.
  auto options = std::make_shared<AnalyzeOptions>();
  CLI::App* command = app.add_subcommand("analyze", "Analyze Swift files for accessibility issues");
  AnalyzeOptions& o = *options;

  command->add_option("--path", o.path, "Path to analyze")->default_str(".");
  command->add_option("--output", o.output, "Output directory")
      ->default_str("./kestrivane-reports");
  command
      ->add_option(
          "--format", o.format,
          "Output formats (json, md, xcode); also sarif, github, gitlab, checkstyle, junit, html")
      ->default_str("json")
      ->expected(1, CLI::detail::expected_max_vector_size)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  command->add_option("--fail-on", o.failOn, "Fail on severity level (blocker, major, minor, info)")
      ->default_str("blocker");
  // These options have no target variable, so count() can tell an absent option from an empty
  // value; the callback reads them.
  auto* baseline =
      command->add_option("--baseline", "Path to baseline findings.json for comparison")
          ->type_name("TEXT");
  auto* config = command->add_option("--config", "Path to configuration file (.kestrivanerc.json)")
                     ->type_name("TEXT");
  auto* preset =
      command
          ->add_option("--preset",
                       "Use built-in preset (minimal, wcag-a, wcag-aa, wcag-aaa, strict)")
          ->type_name("TEXT");
  command->add_flag("--offline", o.offline, "Skip AI analysis (offline mode)");
  command->add_flag("--relative-paths", o.relativePaths,
                    "Output file paths relative to CWD instead of absolute");
  command->add_flag("--verbose", o.verbose, "Show detailed progress (every 50 files)");
  auto* jobs =
      command->add_option("--jobs", "Number of parallel parsing jobs (default: min(8, CPU cores))")
          ->type_name("INT")
          ->check(atLeastOne());
  command->add_option("--exclude", o.exclude, "Exclude paths matching pattern (repeatable)")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  command->add_option("--include", o.include, "Include only paths matching pattern (repeatable)")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  auto* cacheDir =
      command->add_option("--cache-dir", "Cache directory (default: .kestrivane-cache)")
          ->type_name("TEXT");
  command->add_flag("--no-cache", o.noCache, "Disable caching");
  command->add_flag("--clear-cache", o.clearCache, "Clear cache before analysis");
  command->add_flag("--precise", o.precise,
                    "Precise mode, recommended for day-to-day use: drop findings that are not "
                    "accessibility problems (preview code, optional hints, ...) and catch "
                    "common ones the plain rules miss; same ids and fingerprints (also "
                    "\"precise\": true in the configuration file)");

  command
      ->add_option("files", o.files,
                   "Analyze only these files of the path (for example the staged files a "
                   "pre-commit hook passes); each must exist inside --path")
      ->type_name("FILE ...");

  dispatcher.add(command, [=]() {
    // The callback works on a copy, so filling the optional fields never changes the shared
    // options.
    AnalyzeOptions parsed = *options;
    auto text = [](CLI::Option* option) -> std::optional<std::string> {
      // An option not given becomes nullopt rather than an empty string.
      if (option->count() == 0) return std::nullopt;
      return option->as<std::string>();
    };
    parsed.baseline = text(baseline);
    parsed.config = text(config);
    parsed.preset = text(preset);
    parsed.cacheDir = text(cacheDir);
    // The value has already passed atLeastOne, so it is an integer of at least 1.
    if (jobs->count() > 0) parsed.jobs = jobs->as<int64_t>();
    return runAnalyze(parsed);
  });
  return command;
}

}  // namespace kestrivane::cli
