/*
 * Builds and draws the report's bar-chart tables. Each builder collects counts into a Chart whose
 * rows hold label markup that is already escaped, plus integer values. appendChart then writes a
 * table with a number and an inline SVG bar for each value, and every bar is scaled against the
 * largest value anywhere in that chart. appendOverview draws four charts in a fixed order:
 * severity, busiest files, rules and WCAG criteria. All but the severity chart are sorted by
 * count, largest first; the severity chart follows allSeverities.
 */
#include <algorithm>
#include <cstdio>
#include <map>

#include "report/html/HtmlPage.h"
#include "report/html/HtmlText.h"

namespace kestrivane::html {

namespace {

// The file chart keeps at most this many rows, cut after sorting by count.
constexpr size_t kTopFiles = 10;

// Returns the bar width as a percentage of the SVG's 100-unit viewBox, with two decimals. A value
// of 3 against a largest of 8 gives "37.50"; 1 against 5000 computes 0.02 and is raised to "0.75".
// A zero or negative value gives "0", so no bar is drawn.
std::string barWidth(int64_t value, int64_t largest) {
  if (value <= 0 || largest <= 0) return "0";
  // A bar of one finding stays visible next to thousands.
  const double width =
      std::max(0.75, 100.0 * static_cast<double>(value) / static_cast<double>(largest));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", width);
  return buffer;
}

// Rows ordered by their first value, largest first; ties keep their order.
void sortByCount(std::vector<ChartRow>& rows) {
  // Only the first value is compared. stable_sort keeps tied rows in the order the builder added
  // them, which gives each chart its tie order.
  std::stable_sort(rows.begin(), rows.end(), [](const ChartRow& a, const ChartRow& b) {
    return a.values.front() > b.values.front();
  });
}

Chart findingsChart(std::string id, std::string title, std::string labelHeading) {
  Chart chart;
  chart.id = std::move(id);
  chart.title = std::move(title);
  chart.labelHeading = std::move(labelHeading);
  // A single column with no bar class, so the bars take a row's own class (the severity chart's
  // sev-* classes) or none.
  chart.columns = {{"Findings", ""}};
  chart.emptyText = "No findings.";
  return chart;
}

Chart severityChart(const PageContext& page) {
  // A severity missing from this map is shown with a count of 0, so every severity gets a row.
  const auto counts = page.input().result.countsBySeverity();
  Chart chart = findingsChart("chart-severity", "Findings by severity", "Severity");
  for (Severity severity : allSeverities()) {
    const auto found = counts.find(severity);
    const std::string name(toText(severity));
    chart.rows.push_back(
        {escaped(capitalized(name)), {found == counts.end() ? 0 : found->second}, "sev-" + name});
  }
  return chart;
}

Chart ruleChart(const PageContext& page) {
  // The std::map hands the rows over in id order, and the stable sort keeps that order among rules
  // with equal counts.
  std::map<std::string, int64_t> counts;
  for (const Finding& finding : page.findings()) ++counts[finding.id()];
  Chart chart = findingsChart("chart-rule", "Findings by rule", "Rule");
  chart.wide = true;
  for (const auto& [id, count] : counts) {
    std::string label = page.ruleLink(id);
    // Only a rule the run knows adds its escaped name beside the link.
    if (const RuleInfo* rule = page.rule(id)) {
      label += " <span class=\"sub\">" + escaped(rule->name) + "</span>";
    }
    chart.rows.push_back({std::move(label), {count}, ""});
  }
  sortByCount(chart.rows);
  return chart;
}

Chart criterionChart(const PageContext& page) {
  // Keyed by pointer, whose order means nothing, so the rows are built by walking the catalogue
  // instead of this map.
  std::map<const WCAGReference*, int64_t> counts;
  for (const Finding& finding : page.findings()) {
    const RuleInfo* rule = page.rule(finding.id());
    if (rule == nullptr) continue;
    // A finding whose rule checks three criteria adds one to each of the three; findings of
    // unknown rules count for none.
    for (const WCAGReference* reference : rule->wcagReferences) ++counts[reference];
  }
  Chart chart = findingsChart("chart-wcag", "Findings by WCAG criterion", "Success criterion");
  chart.note = "A finding counts once for each success criterion its rule checks.";
  chart.wide = true;
  // By count, ties in the catalogue's order.
  for (const WCAGReference* reference : WCAGReferences::all()) {
    const auto found = counts.find(reference);
    if (found == counts.end()) continue;
    std::string label = "<a href=\"" + escaped(reference->url) + "\">" +
                        escaped(reference->criterion + " " + reference->successCriterion) +
                        "</a> <span class=\"sub\">Level " + escaped(toText(reference->level)) +
                        "</span>";
    chart.rows.push_back({std::move(label), {found->second}, ""});
  }
  sortByCount(chart.rows);
  return chart;
}

Chart fileChart(const PageContext& page) {
  Chart chart = findingsChart("chart-files", "Files with the most findings", "File");
  // end minus begin is the number of findings in the file.
  for (const FileGroup& group : page.files()) {
    chart.rows.push_back(
        {"<a href=\"#" + group.anchor + "\">" + breakable(group.displayPath) + "</a>",
         {static_cast<int64_t>(group.end - group.begin)},
         ""});
  }
  sortByCount(chart.rows);
  const size_t files = chart.rows.size();
  // With 14 files, the sorted rows are cut to the top 10 and the note reads "The 10 of 14 files
  // with the most findings."
  if (files > kTopFiles) {
    chart.rows.resize(kTopFiles);
    chart.note = "The " + std::to_string(kTopFiles) + " of " + std::to_string(files) +
                 " files with the most findings.";
  }
  return chart;
}

}  // namespace

void appendChart(std::string& out, const Chart& chart) {
  // For the id "chart-rule" the heading id is "chart-rule-h"; it labels both the section and the
  // table.
  const std::string heading = chart.id + "-h";
  out += "<section class=\"chart" + std::string(chart.wide ? " wide" : "") +
         "\" aria-labelledby=\"" + heading + "\">\n<h3 id=\"" + heading + "\">" +
         escaped(chart.title) + "</h3>\n";
  if (!chart.note.empty()) out += "<p class=\"note\">" + escaped(chart.note) + "</p>\n";
  // A chart without rows gets its emptyText and no table.
  if (chart.rows.empty()) {
    out += "<p>" + escaped(chart.emptyText) + "</p>\n</section>\n";
    return;
  }
  // The maximum is taken over every column, so paired New/Resolved bars share one scale. It starts
  // at 0, and a chart of all zeros draws only zero-width bars.
  int64_t largest = 0;
  for (const ChartRow& row : chart.rows) {
    for (int64_t value : row.values) largest = std::max(largest, value);
  }
  // The "pair" class marks tables with more than one value column, such as the change charts.
  out += "<table id=\"" + chart.id + "\"" + (chart.columns.size() > 1 ? " class=\"pair\"" : "") +
         " aria-labelledby=\"" + heading + "\">\n<thead><tr><th scope=\"col\">" +
         escaped(chart.labelHeading) + "</th>";
  for (const ChartColumn& column : chart.columns) {
    out += "<th scope=\"col\" class=\"v\">" + escaped(column.heading) + "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  for (const ChartRow& row : chart.rows) {
    // The label is inserted unescaped because rows hold it already escaped.
    out += "<tr><th scope=\"row\">" + row.labelHtml + "</th>";
    // Bounded by both sizes: values beyond the columns, or columns beyond the values, are skipped.
    for (size_t i = 0; i < chart.columns.size() && i < row.values.size(); ++i) {
      // A row's own class overrides the column's class.
      const std::string& barClass = row.barClass.empty() ? chart.columns[i].barClass : row.barClass;
      out += "<td class=\"v\"><span class=\"cell\"><span class=\"num\">" +
             std::to_string(row.values[i]) +
             "</span><svg viewBox=\"0 0 100 10\" preserveAspectRatio=\"none\" aria-hidden=\"true\" "
             "focusable=\"false\"><rect";
      if (!barClass.empty()) out += " class=\"" + barClass + "\"";
      out +=
          " width=\"" + barWidth(row.values[i], largest) + "\" height=\"10\"/></svg></span></td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n</section>\n";
}

void appendOverview(std::string& out, const PageContext& page) {
  out +=
      "<section id=\"overview\" aria-labelledby=\"overview-h\">\n<h2 "
      "id=\"overview-h\">Overview</h2>\n<div class=\"charts\">\n";
  appendChart(out, severityChart(page));
  appendChart(out, fileChart(page));
  appendChart(out, ruleChart(page));
  appendChart(out, criterionChart(page));
  out += "</div>\n</section>\n";
}

}  // namespace kestrivane::html
