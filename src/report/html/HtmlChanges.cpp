/*
 * Writes the "Changes since the baseline" section, and only when the input carries a baseline
 * comparison. appendChanges writes the comparison's totals first. It then adds two paired
 * New/Resolved charts, built by severityChanges and ruleChanges and drawn by appendChart, and then
 * three lists built by appendList: regressions, new findings and resolved findings. Each list item
 * names its finding through findingLine, which looks up the fingerprint in the PageContext to link
 * to that finding's entry in the findings section. Resolved findings are written without a link.
 */
#include <map>

#include "report/html/HtmlPage.h"
#include "report/html/HtmlText.h"

namespace kestrivane::html {

namespace {

// "A11Y.X: Title, path:line" with a link to the listed finding when it is listed.
std::string findingLine(const PageContext& page, const Finding& finding, bool linked) {
  // The id and title are escaped before the optional anchor wraps them, so the link's own markup
  // is left intact.
  std::string text = escaped(finding.id() + ": " + finding.title());
  // When linked is false, or no listed finding has this fingerprint, the anchor is empty and the
  // text stays plain.
  const std::string anchor = linked ? page.anchorOf(finding.fingerprint()) : "";
  if (!anchor.empty()) text = "<a href=\"#" + anchor + "\">" + text + "</a>";
  // The path goes through displayPath, so it is relative to the analysed directory when it lies
  // inside it; a startLine of 12 ends the line with ":12".
  return text + " <span class=\"k\">in</span> " +
         escaped(page.displayPath(finding.location().file) + ":" +
                 std::to_string(finding.location().startLine));
}

// The items are inserted as markup, so callers escape their text first; only the title is escaped
// here. With no items, the heading is followed by a paragraph of emptyText instead of a list.
void appendList(std::string& out, const std::string& id, const std::string& title,
                const std::vector<std::string>& items, const std::string& emptyText) {
  out += "<h3 id=\"" + id + "\">" + escaped(title) + "</h3>\n";
  if (items.empty()) {
    out += "<p>" + escaped(emptyText) + "</p>\n";
    return;
  }
  out += "<ul class=\"list\" aria-labelledby=\"" + id + "\">\n";
  for (const std::string& item : items) out += "<li>" + item + "</li>\n";
  out += "</ul>\n";
}

Chart changeChart(std::string id, std::string title, std::string labelHeading) {
  Chart chart;
  chart.id = std::move(id);
  chart.title = std::move(title);
  chart.labelHeading = std::move(labelHeading);
  // Each row carries two values in this order, new then resolved; the rows leave barClass empty,
  // so these column classes colour the bars.
  chart.columns = {{"New", "new"}, {"Resolved", "resolved"}};
  // Shown only for a chart without rows; severityChanges adds a row for every severity, so only
  // the rule chart can be empty.
  chart.emptyText = "No finding is new or resolved.";
  return chart;
}

Chart severityChanges(const BaselineComparison& comparison) {
  // In each pair, first counts new findings and second counts resolved ones; operator[] starts a
  // severity it has not seen at zero.
  std::map<Severity, std::pair<int64_t, int64_t>> counts;
  for (const Finding& finding : comparison.newFindings()) ++counts[finding.severity()].first;
  for (const Finding& finding : comparison.resolvedFindings()) ++counts[finding.severity()].second;
  Chart chart = changeChart("chart-change-severity", "Changes by severity", "Severity");
  for (Severity severity : allSeverities()) {
    // operator[] also gives unchanged severities a zero pair, so every severity gets a row; two
    // new majors and none resolved give "Major" with 2 and 0.
    const auto& [added, resolved] = counts[severity];
    chart.rows.push_back({escaped(capitalized(toText(severity))), {added, resolved}, ""});
  }
  return chart;
}

Chart ruleChanges(const PageContext& page, const BaselineComparison& comparison) {
  // Keyed by rule id, so the rows come out in id order, not by count; a resolved finding's id may
  // be unknown to the run, and ruleLink then writes plain text.
  std::map<std::string, std::pair<int64_t, int64_t>> counts;
  for (const Finding& finding : comparison.newFindings()) ++counts[finding.id()].first;
  for (const Finding& finding : comparison.resolvedFindings()) ++counts[finding.id()].second;
  Chart chart = changeChart("chart-change-rule", "Changes by rule", "Rule");
  chart.wide = true;
  for (const auto& [id, pair] : counts) {
    chart.rows.push_back({page.ruleLink(id), {pair.first, pair.second}, ""});
  }
  return chart;
}

}  // namespace

void appendChanges(std::string& out, const PageContext& page) {
  const auto& comparison = page.input().comparison;
  // No comparison, no section; appendNavigation adds its #changes link under the same condition.
  if (!comparison) return;
  // The risk score is printed as the comparison gives it; the totals come from the sizes of the
  // comparison's four lists.
  out +=
      "<section id=\"changes\" class=\"changes\" aria-labelledby=\"changes-h\">\n"
      "<h2 id=\"changes-h\">Changes since the baseline</h2>\n"
      "<ul class=\"totals\">"
      "<li><span class=\"n\" data-change=\"risk\">" +
      std::to_string(comparison->riskScore()) +
      "</span> risk score of 100</li>"
      "<li><span class=\"n\" data-change=\"new\">" +
      std::to_string(comparison->newFindings().size()) +
      "</span> new</li>"
      "<li><span class=\"n\" data-change=\"resolved\">" +
      std::to_string(comparison->resolvedFindings().size()) +
      "</span> resolved</li>"
      "<li><span class=\"n\" data-change=\"regressions\">" +
      std::to_string(comparison->regressions().size()) +
      "</span> regressed</li>"
      "<li><span class=\"n\">" +
      std::to_string(comparison->baselineFindings().size()) +
      "</span> in the baseline</li></ul>\n"
      "<p class=\"note\">The risk score, from 0 to 100, weighs the current findings by "
      "severity; new findings and regressions add to it.</p>\n"
      "<div class=\"charts\">\n";
  // Both charts sit inside the charts div, ahead of the three lists.
  appendChart(out, severityChanges(*comparison));
  appendChart(out, ruleChanges(page, *comparison));
  out += "</div>\n";

  std::vector<std::string> items;
  // A regression is either new at the fail level or a rise in severity; the "from … to …" detail
  // appears only when the previous severity is known.
  for (const Regression& regression : comparison->regressions()) {
    std::string item = "<span class=\"badge regressed\">";
    if (regression.type == RegressionType::newAtFailLevel) {
      item += "New at the fail level";
    } else {
      item += "Severity rose";
      if (regression.previousSeverity) {
        item += " from " + std::string(toText(*regression.previousSeverity)) + " to " +
                std::string(toText(regression.finding.severity()));
      }
    }
    // The badge comes first, then the linked finding line.
    items.push_back(item + "</span> " + findingLine(page, regression.finding, true));
  }
  appendList(out, "regressions-h", "Regressions", items, "No regressions.");
  // One vector serves all three lists, so it is cleared before each is filled.
  items.clear();
  for (const Finding& finding : comparison->newFindings()) {
    items.push_back(escaped(capitalized(toText(finding.severity()))) + ": " +
                    findingLine(page, finding, true));
  }
  appendList(out, "new-h", "New findings", items, "No new findings.");
  items.clear();
  // Resolved findings are not linked, so their fingerprint is shown to identify them instead.
  for (const Finding& finding : comparison->resolvedFindings()) {
    items.push_back(escaped(capitalized(toText(finding.severity()))) + ": " +
                    findingLine(page, finding, false) + " <span class=\"fp\"><code>" +
                    escaped(finding.fingerprint()) + "</code></span>");
  }
  appendList(out, "resolved-h", "Resolved findings", items, "No resolved findings.");
  out += "</section>\n";
}

}  // namespace kestrivane::html
