#pragma once

// The parts the HTML report is assembled from (internal to src/report/html).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "report/html/HtmlReport.h"

namespace kestrivane::html {

// The findings of one file: a run of consecutive findings of the list (which is ordered by file).
struct FileGroup {
  std::string displayPath;
  std::string anchor;  // "file-1", "file-2", ...
  size_t begin = 0;
  size_t end = 0;
};

// What every part of the page asks about the run.
class PageContext {
 public:
  explicit PageContext(const HtmlReportInput& input);

  const HtmlReportInput& input() const { return input_; }
  const std::vector<Finding>& findings() const { return input_.result.findings; }
  // The rule the run knew by this id; none for an id it did not know (a baseline's).
  const RuleInfo* rule(const std::string& id) const;
  // A finding's file relative to the analysed directory when it lies inside it, else as given.
  std::string displayPath(const std::string& file) const;
  // The rule id as a link to its page under docs/rules/ (plain text for an unknown rule),
  // escaped.
  std::string ruleLink(const std::string& id) const;
  // "2.3.3 Animation from Interactions (AAA)" for each criterion the rule checks, escaped.
  std::vector<std::string> criteria(const std::string& ruleId) const;
  // The findings grouped by file, in list order.
  const std::vector<FileGroup>& files() const { return files_; }
  // The anchor of the first listed finding with this fingerprint ("" when not listed).
  std::string anchorOf(const std::string& fingerprint) const;

 private:
  const HtmlReportInput& input_;
  std::map<std::string, const RuleInfo*, std::less<>> rules_;
  std::map<std::string, std::string, std::less<>> anchors_;
  std::vector<FileGroup> files_;
};

// The anchor of the finding at this index of the list: "f-1", "f-2", ...
std::string findingAnchor(size_t index);
// "blocker" -> "Blocker".
std::string capitalized(std::string_view text);
// "3 findings", "1 finding".
std::string counted(int64_t count, std::string_view word);
// The severities from the most severe down.
const std::vector<Severity>& allSeverities();

// One chart: a table whose value cells also draw a bar (inline SVG, hidden from assistive
// technology since the number beside it says the same).
struct ChartColumn {
  std::string heading;   // "Findings", "New", ...
  std::string barClass;  // the bars' colour class; a row's own class wins
};
struct ChartRow {
  std::string labelHtml;  // already escaped
  std::vector<int64_t> values;
  std::string barClass;
};
struct Chart {
  std::string id;
  std::string title;
  std::string labelHeading;
  std::vector<ChartColumn> columns;
  std::vector<ChartRow> rows;
  std::string note;       // under the title; may be empty
  std::string emptyText;  // shown instead of the table when there are no rows
  bool wide = false;      // across the whole page
};
void appendChart(std::string& out, const Chart& chart);

// The sections of the page's main content.
void appendOverview(std::string& out, const PageContext& page);  // the charts
void appendChanges(std::string& out, const PageContext& page);   // with a baseline only
void appendFindings(std::string& out, const PageContext& page);  // filters and findings
// The live region's text for `shown` of the page's findings in `files` files; the page's
// script writes the same words.
std::string filterSummary(int64_t shown, int64_t total, int64_t files);

}  // namespace kestrivane::html
