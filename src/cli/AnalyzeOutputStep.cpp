/*
 * Writes the analysis result in each requested report format and, with --baseline, compares the
 * run with the baseline to pick an exit status. writeOutputs checks the format set one name at a
 * time in a fixed order. It writes files into the resolved output directory and announces each
 * with a "Wrote:" line, then prints the console-only formats. The SARIF and HTML writers each
 * reload the baseline themselves and silently drop it on failure. runBaselineStep is the step that
 * reports a bad baseline, writes summary.json and returns the status.
 */
#include "cli/AnalyzeOutputStep.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <ostream>

#include "cli/AnalyzeCommand.h"
#include "engine/KestrivaneAnalyzer.h"
#include "engine/PathNormalizer.h"
#include "report/BaselineComparator.h"
#include "report/CheckstyleWriter.h"
#include "report/ComparisonOutputs.h"
#include "report/GitHubAnnotations.h"
#include "report/GitLabCodeQualityWriter.h"
#include "report/JUnitWriter.h"
#include "report/ReportPaths.h"
#include "report/ReportWriter.h"
#include "report/SarifWriter.h"
#include "report/html/HtmlReport.h"
#include "rules/framework/RuleRegistry.h"
#include "shared/LineSafeText.h"
#include "shared/Unicode.h"

namespace kestrivane::cli {

namespace {

// The directory results are relative to: the analysed directory, or a single file's folder.
std::string rootDirectoryOf(const std::string& root) {
  // The error_code overload makes a missing or unreadable root count as not a directory instead of
  // throwing. For example, "/repo/App.swift" gives "/repo".
  std::error_code error;
  if (std::filesystem::is_directory(root, error)) return root;
  return std::filesystem::path(root).parent_path().string();
}

// The baseline's findings for the baseline states of the SARIF log; a baseline that cannot be
// read is reported by the baseline step, so here it only leaves the states out.
std::optional<std::vector<Finding>> baselineForStates(const AnalyzeOptions& options) {
  if (!options.baseline) return std::nullopt;
  try {
    return BaselineComparator::loadFindings(resolvePath(*options.baseline));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void writeSarif(const AnalysisResult& result, const AnalyzeOptions& options,
                const std::string& root, const std::string& path) {
  SarifInput input;
  input.findings = result.findings;
  // Every registered rule is listed, not only the rules that produced findings.
  for (const RuleType& type : RuleRegistry::shared().allRules()) input.rules.push_back(type.info());
  input.rootDirectory = rootDirectoryOf(root);
  input.workingDirectory = ReportPaths::currentWorkingDirectory();
  input.baseline = baselineForStates(options);
  SarifWriter::write(input, path);
  // The check follows the write, so the warning goes to std::cerr only after the file has been
  // written.
  if (input.findings.size() > SarifWriter::codeScanningResultLimit) {
    std::cerr << "Warning: " << lineSafe(path) << " holds " << input.findings.size()
              << " results; GitHub code scanning rejects a run of more than "
              << SarifWriter::codeScanningResultLimit << " results\n";
  }
}

// "report.html"; with a baseline that can be read and a --fail-on that names a severity, it
// shows the comparison the baseline step makes (which reports the other cases).
void writeHtml(const AnalysisResult& result, const AnalyzeOptions& options, const std::string& root,
               const AnalysisMode& mode, const std::string& path) {
  HtmlReportInput input;
  input.result = result;
  input.analysedPath = root;
  input.rootDirectory = rootDirectoryOf(root);
  input.workingDirectory = ReportPaths::currentWorkingDirectory();
  input.precise = mode.precise;
  for (const RuleType& type : RuleRegistry::shared().allRules()) input.rules.push_back(type.info());
  auto baseline = baselineForStates(options);
  // Lower-casing first lets "Major" match. An unknown severity leaves the comparison unset, the
  // same as an unreadable baseline.
  auto failOn = severityFromText(unicode::toLower(options.failOn));
  if (baseline && failOn)
    input.comparison = BaselineComparator::compare(result.findings, *baseline, *failOn);
  HtmlReport::write(input, path);
}

}  // namespace

AnalysisResult writeOutputs(AnalysisResult result, const AnalyzeOptions& options,
                            const std::string& root, const std::set<std::string>& formats,
                            std::ostream& out, const AnalysisMode& mode) {
  // Paths are rewritten before any writer runs, so every format and the returned result carry the
  // relative paths.
  if (options.relativePaths) result = PathNormalizer(root).normalize(std::move(result));
  const std::string outputDirectory = resolvePath(options.output);

  if (formats.contains("json")) {
    const std::string path = outputDirectory + "/findings.json";
    // The findings file is encoded with as many threads as the analysis used.
    const auto jobs = options.jobs.value_or(AnalysisConfig::defaultConcurrency());
    ReportWriter::writeJSON(result.findings, path,
                            static_cast<size_t>(std::clamp<int64_t>(jobs, 1, 8)));
    out << "Wrote: " << path << "\n";
  }
  if (formats.contains("md")) {
    const std::string path = outputDirectory + "/report.md";
    ReportWriter::writeMarkdown(result, path);
    out << "Wrote: " << path << "\n";
  }
  if (formats.contains("sarif")) {
    const std::string path = outputDirectory + "/findings.sarif";
    writeSarif(result, options, root, path);
    out << "Wrote: " << path << "\n";
  }
  const std::string workingDirectory = ReportPaths::currentWorkingDirectory();
  if (formats.contains("gitlab")) {
    const std::string path = outputDirectory + "/gl-code-quality-report.json";
    GitLabCodeQualityWriter::write(result.findings, workingDirectory, path);
    out << "Wrote: " << path << "\n";
  }
  if (formats.contains("checkstyle")) {
    const std::string path = outputDirectory + "/checkstyle.xml";
    CheckstyleWriter::write(result.findings, workingDirectory, path);
    out << "Wrote: " << path << "\n";
  }
  if (formats.contains("junit")) {
    const std::string path = outputDirectory + "/junit.xml";
    std::vector<std::string> ruleIds;
    // Every registered rule's id is passed, including ids with no findings.
    for (const RuleType& type : RuleRegistry::shared().allRules())
      ruleIds.push_back(type.info().id);
    JUnitWriter::write(result.findings, ruleIds, workingDirectory, path);
    out << "Wrote: " << path << "\n";
  }
  if (formats.contains("html")) {
    const std::string path = outputDirectory + "/report.html";
    writeHtml(result, options, root, mode, path);
    out << "Wrote: " << path << "\n";
  }
  if (formats.contains("xcode")) {
    // The flush empties the buffer of the "Wrote:" lines before the console-only formats print to
    // the same stream.
    out << std::flush;
    ReportWriter::printXcodeOutput(result, out);
  }
  if (formats.contains("github")) {
    out << std::flush;
    GitHubAnnotations::print(result.findings, workingDirectory, out);
  }
  return result;
}

std::optional<int> runBaselineStep(const AnalysisResult& result, const AnalyzeOptions& options,
                                   const std::set<std::string>& formats, std::ostream& out) {
  // Without --baseline, the caller keeps its own exit status.
  if (!options.baseline) return std::nullopt;
  const std::string baselinePath = resolvePath(*options.baseline);
  const std::string outputDirectory = resolvePath(options.output);
  try {
    auto baseline = BaselineComparator::loadFindings(baselinePath);
    auto failOn = severityFromText(unicode::toLower(options.failOn));
    // An unparseable --fail-on returns 64 here before any comparison file is written, and nothing
    // is printed by this step.
    if (!failOn) return 64;

    auto comparison = BaselineComparator::compare(result.findings, baseline, *failOn);
    const std::string summaryPath = outputDirectory + "/summary.json";
    BaselineComparator::writeSummary(comparison, summaryPath);
    out << "Wrote: " << summaryPath << "\n";
    if (formats.contains("md")) {
      const std::string markdownPath = outputDirectory + "/compare.md";
      BaselineComparator::writeMarkdown(comparison, markdownPath);
      out << "Wrote: " << markdownPath << "\n";
    }
    BaselineComparator::printComparisonSummary(comparison, out);

    // A regression gives 2, other findings give 1, and no findings give 0.
    if (comparison.hasRegressions()) return 2;
    return comparison.hasFindings() ? 1 : 0;
  } catch (const std::exception& error) {
    out << "Warning: Could not load baseline from " << baselinePath << ": " << error.what() << "\n";
    out << "Continuing without baseline comparison...\n";
    return std::nullopt;
  }
}

}  // namespace kestrivane::cli
