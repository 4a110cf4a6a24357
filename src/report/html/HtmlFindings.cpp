/*
 * Writes the findings section: a filter form, a live status line, then one section per file
 * holding that file's findings as an ordered list. The findings come from PageContext in list
 * order and are split by its FileGroups. Each finding's element records its severity, rule and
 * framework in data attributes, and a data-new flag when the finding is new since the baseline.
 * ChangeMarks is built once from the baseline comparison, so each finding's new and regressed
 * state can be looked up by fingerprint. The form is written hidden, and its option counts come
 * from the same findings.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "report/html/HtmlPage.h"
#include "report/html/HtmlText.h"

namespace kestrivane::html {

namespace {

// The switch names the three frameworks; the return after it covers any other value.
std::string frameworkName(Framework framework) {
  switch (framework) {
    case Framework::swiftui:
      return "SwiftUI";
    case Framework::uikit:
      return "UIKit";
    case Framework::general:
      return "General";
  }
  return "General";
}

// The lines after the first without the indentation they share, up to `firstIndent` spaces
// or tabs.
std::string dedented(const std::string& code, int64_t firstIndent) {
  // With no indentation to give back, or only one line, the code is returned as is.
  if (firstIndent <= 0 || code.find('\n') == std::string::npos) return code;
  std::vector<std::string_view> lines;
  // The code is split at each newline; a trailing newline leaves a final empty view.
  for (size_t start = 0;;) {
    const size_t end = code.find('\n', start);
    lines.push_back(
        std::string_view(code).substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // With firstIndent 4 and later lines indented 6 and 8, strip stays 4; one line indented 2 lowers
  // it to 2. Blank or whitespace-only lines find no character and do not lower it.
  auto strip = static_cast<size_t>(firstIndent);
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t indent = lines[i].find_first_not_of(" \t");
    if (indent != std::string_view::npos) strip = std::min(strip, indent);
  }
  // The first line is kept as given, since it already starts at the finding's column.
  std::string out(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    out += '\n';
    // The min keeps short lines in range: a line of two spaces with strip 4 becomes empty.
    out += lines[i].substr(std::min(strip, lines[i].size()));
  }
  return out;
}

// What a baseline says about the current findings: which are new, which regressed and how.
struct ChangeMarks {
  std::set<std::string> newFingerprints;
  // try_emplace keeps the first regression seen for each fingerprint.
  std::map<std::string, const Regression*> regressions;  // by fingerprint, the first

  explicit ChangeMarks(const PageContext& page) {
    const auto& comparison = page.input().comparison;
    // Without a comparison both sets stay empty, so no finding gets a New or Regressed badge.
    if (!comparison) return;
    for (const Finding& finding : comparison->newFindings())
      newFingerprints.insert(finding.fingerprint());
    for (const Regression& regression : comparison->regressions()) {
      regressions.try_emplace(regression.finding.fingerprint(), &regression);
    }
  }
};

// Counts findings per severity, rule and framework for the option labels; the maps list rules by
// id and frameworks in enum order.
void appendFilters(std::string& out, const PageContext& page) {
  const auto& findings = page.findings();
  std::map<Severity, int64_t> severities;
  std::map<std::string, int64_t> rules;
  std::map<Framework, int64_t> frameworks;
  for (const Finding& finding : findings) {
    ++severities[finding.severity()];
    ++rules[finding.id()];
    ++frameworks[finding.framework()];
  }
  out +=
      "<form id=\"filters\" class=\"filters\" aria-labelledby=\"filters-h\" hidden>\n"
      "<h3 id=\"filters-h\">Filter the findings</h3>\n"
      "<fieldset><legend>Severity</legend><div class=\"checks\">";
  // Every severity gets a checkbox, even with a count of 0, and all start checked.
  for (Severity severity : allSeverities()) {
    const std::string name(toText(severity));
    const auto found = severities.find(severity);
    out += "<label class=\"check\"><input type=\"checkbox\" name=\"severity\" value=\"" + name +
           "\" checked> " + capitalized(name) + " (" +
           std::to_string(found == severities.end() ? 0 : found->second) + ")</label>";
  }
  out +=
      "</div></fieldset>\n"
      "<div class=\"field\"><label for=\"filter-rule\">Rule</label>"
      "<select id=\"filter-rule\" name=\"rule\"><option value=\"\">All rules</option>";
  for (const auto& [id, count] : rules) {
    // The rule id is escaped both as the option value and as its text.
    out += "<option value=\"" + escaped(id) + "\">" + escaped(id) + " (" + std::to_string(count) +
           ")</option>";
  }
  out +=
      "</select></div>\n"
      "<div class=\"field\"><label for=\"filter-framework\">Framework</label>"
      "<select id=\"filter-framework\" name=\"framework\"><option value=\"\">All "
      "frameworks</option>";
  for (const auto& [framework, count] : frameworks) {
    out += "<option value=\"" + std::string(toText(framework)) + "\">" + frameworkName(framework) +
           " (" + std::to_string(count) + ")</option>";
  }
  out +=
      "</select></div>\n"
      "<div class=\"field\"><label for=\"filter-file\">File path contains</label>"
      "<input id=\"filter-file\" name=\"file\" type=\"search\" autocomplete=\"off\" "
      "spellcheck=\"false\"></div>\n";
  // The "only new" checkbox is offered only with a baseline, the one case in which findings can
  // carry data-new.
  if (page.input().comparison) {
    out +=
        "<label class=\"check\"><input type=\"checkbox\" id=\"filter-new\" name=\"new\"> "
        "Only new since the baseline</label>\n";
  }
  out += "<button type=\"reset\">Show all</button>\n</form>\n";
}

void appendFinding(std::string& out, const PageContext& page, size_t index,
                   const ChangeMarks& marks) {
  // index is the position in the full list, so findingAnchor(index) matches the anchors
  // PageContext maps fingerprints to, and the links from the changes section land here.
  const Finding& finding = page.findings()[index];
  const std::string severity(toText(finding.severity()));
  const Location& location = finding.location();
  out += "<li class=\"finding sev-" + severity + "\" id=\"" + findingAnchor(index) +
         "\" data-s=\"" + severity + "\" data-r=\"";
  // appendText writes the id escaped into the attribute value.
  appendText(out, finding.id());
  out += "\" data-fw=\"" + std::string(toText(finding.framework())) + "\"";
  const bool isNew = marks.newFingerprints.contains(finding.fingerprint());
  // A boolean attribute with no value; it is present only for new findings.
  if (isNew) out += " data-new";
  out += ">\n<h4>Line " + std::to_string(location.startLine) + ": ";
  appendText(out, finding.title());
  out += "</h4>\n<p class=\"meta\"><span class=\"badge\">" + capitalized(severity) + "</span>";
  if (isNew) out += "<span class=\"badge new\">New</span>";
  if (auto regression = marks.regressions.find(finding.fingerprint());
      regression != marks.regressions.end()) {
    out += "<span class=\"badge regressed\">Regressed";
    // "(was …)" appears only when the previous severity is known.
    if (regression->second->previousSeverity) {
      out += " (was " + std::string(toText(*regression->second->previousSeverity)) + ")";
    }
    out += "</span>";
  }
  out += "<span><span class=\"k\">Rule</span> " + page.ruleLink(finding.id()) + "</span>";
  // Empty for a rule the run does not know, and then no WCAG part is written.
  const auto criteria = page.criteria(finding.id());
  if (!criteria.empty()) {
    out += "<span><span class=\"k\">WCAG</span> ";
    for (size_t i = 0; i < criteria.size(); ++i) out += (i > 0 ? ", " : "") + criteria[i];
    out += "</span>";
  }
  out += "</p>\n<p>";
  appendText(out, finding.description());
  out += "</p>\n";
  for (const Snippet& snippet : finding.evidence().snippets) {
    out += "<pre><code>";
    // A snippet's first line starts at the finding's column, its other lines keep the file's
    // indentation: they lose as much of it as the first line lost.
    const int64_t firstIndent =
        snippet.startLine == location.startLine ? location.startColumn - 1 : 0;
    appendCode(out, dedented(snippet.code, firstIndent));
    out += "</code></pre>\n";
  }
  out += "<p><strong>Fix:</strong> ";
  appendText(out, finding.fix().suggestion);
  out += "</p>\n<p class=\"fp\"><span class=\"k\">Fingerprint</span> <code>";
  appendText(out, finding.fingerprint());
  out += "</code></p>\n</li>\n";
}

}  // namespace

// With 12 findings in 3 files: 0 shown gives "No findings match these filters (0 of 12).", all
// shown gives "Showing all 12 findings in 3 files.", and 5 shown gives "Showing 5 of 12 findings
// in 3 files." A single finding reads "Showing 1 finding in 1 file."
std::string filterSummary(int64_t shown, int64_t total, int64_t files) {
  if (shown == 0) return "No findings match these filters (0 of " + std::to_string(total) + ").";
  if (shown == total) {
    return "Showing " + std::string(total == 1 ? "" : "all ") + counted(total, "finding") + " in " +
           counted(files, "file") + ".";
  }
  return "Showing " + std::to_string(shown) + " of " + counted(total, "finding") + " in " +
         counted(files, "file") + ".";
}

void appendFindings(std::string& out, const PageContext& page) {
  const auto& findings = page.findings();
  out +=
      "<section id=\"findings\" aria-labelledby=\"findings-h\">\n"
      "<h2 id=\"findings-h\">Findings</h2>\n";
  // With no findings there is no form and no status line, only this sentence.
  if (findings.empty()) {
    out += "<p>No findings: nothing to fix in the analysed files.</p>\n</section>\n";
    return;
  }
  appendFilters(out, page);
  const auto total = static_cast<int64_t>(findings.size());
  const auto files = static_cast<int64_t>(page.files().size());
  out +=
      "<p id=\"filter-status\" class=\"status\" role=\"status\" aria-live=\"polite\" "
      "aria-atomic=\"true\">" +
      escaped(filterSummary(total, total, files)) + "</p>\n";
  // Built once and shared by every finding on the page.
  const ChangeMarks marks(page);
  for (const FileGroup& group : page.files()) {
    // data-file holds the display path, escaped by appendText.
    out += "<section class=\"file\" id=\"" + group.anchor + "\" aria-labelledby=\"" + group.anchor +
           "-h\" data-file=\"";
    appendText(out, group.displayPath);
    out += "\">\n<h3 id=\"" + group.anchor + "-h\">" + breakable(group.displayPath);
    out += " <span class=\"count\">(" +
           counted(static_cast<int64_t>(group.end - group.begin), "finding") +
           ")</span></h3>\n<ol class=\"findings\">\n";
    // The group's half-open range begin..end of the list.
    for (size_t i = group.begin; i < group.end; ++i) appendFinding(out, page, i, marks);
    out += "</ol>\n</section>\n";
  }
  out += "</section>\n";
}

}  // namespace kestrivane::html
