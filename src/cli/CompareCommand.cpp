/*
 * Implements the `compare` subcommand, which compares two existing findings files without running
 * an analysis. addCompareCommand binds the options into a shared CompareOptions that the
 * dispatcher's lambda also holds, so the values CLI11 parses stay alive until runCompare reads
 * them. runCompare loads both files, validates --fail-on, writes summary.json and compare.md,
 * prints the counts and any regressions, and returns the comparator's exit status.
 */
#include "cli/CompareCommand.h"

#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "cli/AnalyzeCommand.h"
#include "report/BaselineComparator.h"
#include "report/ComparisonOutputs.h"
#include "shared/Unicode.h"

namespace kestrivane::cli {

int runCompare(const CompareOptions& options, std::ostream& out) {
  out << "Kestrivane Compare\n";
  out << "Baseline: " << options.baseline << "\n";
  out << "Current: " << options.current << "\n";
  out.flush();

  std::string baselinePath = resolvePath(options.baseline);
  std::string currentPath = resolvePath(options.current);
  std::string outputDirectory = resolvePath(options.output);

  // Both files are loaded before --fail-on is checked. A load failure is not caught here and
  // leaves runCompare as an exception.
  auto baseline = BaselineComparator::loadFindings(baselinePath);
  auto current = BaselineComparator::loadFindings(currentPath);

  // Lower-casing lets "BLOCKER" match. An invalid value returns 64 before anything is written.
  auto failOn = severityFromText(unicode::toLower(options.failOn));
  if (!failOn) {
    out << "Error: Invalid severity '" << options.failOn
        << "'. Use blocker, major, minor, or info.\n";
    return 64;
  }

  // The current findings come first and the baseline second, matching the order runBaselineStep
  // uses.
  auto comparison = BaselineComparator::compare(current, baseline, *failOn);

  std::string summaryPath = outputDirectory + "/summary.json";
  BaselineComparator::writeSummary(comparison, summaryPath);
  out << "Wrote: " << summaryPath << "\n";
  std::string markdownPath = outputDirectory + "/compare.md";
  BaselineComparator::writeMarkdown(comparison, markdownPath);
  out << "Wrote: " << markdownPath << "\n";

  out << "\n";
  out << "Comparison Results\n";
  out << "==================\n";
  out << "Baseline findings: " << comparison.baselineFindings().size() << "\n";
  out << "Current findings: " << comparison.currentFindings().size() << "\n";
  out << "New findings: " << comparison.newFindings().size() << "\n";
  out << "Resolved findings: " << comparison.resolvedFindings().size() << "\n";
  out << "Regressions: " << comparison.regressions().size() << "\n";
  out << "Risk score: " << comparison.riskScore() << "/100\n";
  if (comparison.hasRegressions()) {
    out << "\nREGRESSIONS DETECTED:\n";
    for (const auto& regression : comparison.regressions()) {
      const Finding& finding = regression.finding;
      // There are two kinds of regression. A new finding at the fail level shows its severity, and
      // any other kind shows the old and new severities, with "unknown" when the previous one is
      // absent.
      if (regression.type == RegressionType::newAtFailLevel) {
        out << "  - [NEW] " << finding.id() << ": " << finding.title() << "\n";
        out << "      Severity: " << toText(finding.severity()) << "\n";
      } else {
        out << "  - [SEVERITY] " << finding.id() << ": " << finding.title() << "\n";
        out << "      "
            << (regression.previousSeverity ? toText(*regression.previousSeverity) : "unknown")
            << " -> " << toText(finding.severity()) << "\n";
      }
    }
  }
  out << "\n";

  // The status comes from the comparator using the same fail-on severity that built the
  // comparison.
  return BaselineComparator::determineExitCode(comparison, *failOn);
}

CLI::App* addCompareCommand(CLI::App& app, CommandDispatcher& dispatcher) {
  // Shared ownership keeps the options alive after this function returns. CLI11 writes into these
  // fields, and the lambda below reads them when the command runs.
  auto options = std::make_shared<CompareOptions>();
  auto* command = app.add_subcommand("compare", "Compare current findings against a baseline");
  command->add_option("--baseline", options->baseline, "Path to baseline findings.json")
      ->required();
  command->add_option("--current", options->current, "Path to current findings.json")->required();
  command->add_option("--output", options->output, "Output directory for comparison results")
      ->capture_default_str();
  command
      ->add_option("--fail-on", options->failOn,
                   "Fail on severity level (blocker, major, minor, info)")
      ->capture_default_str();
  // The body prints to std::cout. Tests can call runCompare with another stream.
  dispatcher.add(command, [options] { return runCompare(*options, std::cout); });
  return command;
}

}  // namespace kestrivane::cli
