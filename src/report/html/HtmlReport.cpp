/*
 * Assembles the whole HTML report as one string and writes it to a file. generate builds one
 * PageContext, which indexes rules by id, maps fingerprints to finding anchors and splits the
 * file-ordered findings into groups. It then calls the section writers in page order: head,
 * header, navigation, overview, changes, findings and files not analysed. The fixed style sheet
 * goes in the head and the fixed script at the end of the body. The small helpers at the end, for
 * anchors, counts, capitals and the severity order, are shared with the other section writers.
 */
#include "report/html/HtmlReport.h"

#include <cstdio>

#include "report/ReportPaths.h"
#include "report/html/HtmlAssets.h"
#include "report/html/HtmlPage.h"
#include "report/html/HtmlText.h"
#include "shared/FileIO.h"
#include "shared/FindingsIO.h"
#include "shared/KestrivaneShared.h"

namespace kestrivane {

namespace html {

namespace {

// The rule pages live in the repository's docs/rules/, one "<ID>.md" each.
const char* const kRulePages = KESTRIVANE_HOMEPAGE "/blob/main/docs/rules/";

// Two decimals and a unit, so 1.234 becomes "1.23 s".
std::string seconds(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return std::string(buffer) + " s";
}

// "2026-01-02T03:04:05Z" -> "2026-01-02 03:04:05 UTC".
std::string readableTimestamp(const std::string& iso) {
  // Only the exact 20-character form with 'T' at index 10 and 'Z' at index 19 is rewritten; any
  // other text is shown unchanged.
  std::string text = iso;
  if (text.size() == 20 && text[10] == 'T' && text[19] == 'Z') {
    text[10] = ' ';
    text.replace(19, 1, " UTC");
  }
  return text;
}

// Trailing slashes are dropped before taking the last piece, so "a/b/" gives "b"; "/" stays "/",
// and a path without a slash is returned whole.
std::string lastPathPiece(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const size_t slash = trimmed.rfind('/');
  return slash == std::string::npos || trimmed.size() == 1 ? trimmed : trimmed.substr(slash + 1);
}

void appendHead(std::string& out, const HtmlReportInput& input) {
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  appendText(out, contentSecurityPolicy());
  out +=
      "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"referrer\" content=\"no-referrer\">\n"
      "<meta name=\"generator\" content=\"kestrivane " +
      escaped(KestrivaneShared::version) + "\">\n<title>Accessibility report: ";
  appendText(out, lastPathPiece(input.analysedPath));
  out += " (kestrivane)</title>\n<style>";
  // The style sheet is inserted as is, since the policy allows exactly this fixed text.
  out += styleSheet();
  out += "</style>\n</head>\n";
}

void appendHeader(std::string& out, const PageContext& page) {
  const HtmlReportInput& input = page.input();
  const AnalysisResult& result = input.result;
  // The same text fills the datetime attribute and, reformatted by readableTimestamp, the visible
  // date.
  const std::string timestamp = formatTimestamp(input.generatedAt);
  out +=
      "<a class=\"skip\" href=\"#findings\">Skip to the findings</a>\n"
      "<header class=\"page-head\">\n<div class=\"wrap\">\n"
      "<h1>Accessibility report</h1>\n<p class=\"tool\">Written by kestrivane " +
      escaped(KestrivaneShared::version) +
      ", a static accessibility linter for Swift</p>\n<dl class=\"facts\">\n"
      "<div class=\"path\"><dt>Analysed path</dt><dd><code>" +
      breakable(input.analysedPath) + "</code></dd></div>\n";
  // name and valueHtml are inserted unescaped, so each caller passes finished markup: a literal,
  // digits or an escaped version.
  auto fact = [&out](const std::string& name, const std::string& valueHtml) {
    out += "<div><dt>" + name + "</dt><dd>" + valueHtml + "</dd></div>\n";
  };
  fact("Date", "<time datetime=\"" + timestamp + "\">" + readableTimestamp(timestamp) + "</time>");
  fact("Version", "kestrivane " + escaped(KestrivaneShared::version));
  fact("Mode", input.precise ? "Precise" : "Default");
  fact("Files analysed", std::to_string(result.filesAnalyzed));
  fact("Rules run", std::to_string(result.rulesRun));
  fact("Duration", seconds(result.duration));
  out += "</dl>\n";

  const auto counts = result.countsBySeverity();
  out += "<ul class=\"totals\" aria-label=\"Totals\">\n<li><span class=\"n\" data-total=\"all\">" +
         std::to_string(result.findings.size()) + "</span> " +
         (result.findings.size() == 1 ? "finding" : "findings") + " in total</li>\n";
  for (Severity severity : allSeverities()) {
    const std::string name(toText(severity));
    const auto found = counts.find(severity);
    // Each severity gets a total, 0 when absent; the toText names serve as class suffix,
    // data-total key and label.
    out += "<li class=\"sev-" + name + "\"><span class=\"n\" data-total=\"" + name + "\">" +
           std::to_string(found == counts.end() ? 0 : found->second) + "</span> " + name +
           "</li>\n";
  }
  // The risk score appears only with a baseline comparison, as in the changes section.
  if (input.comparison) {
    out += "<li><span class=\"n\" data-total=\"risk\">" +
           std::to_string(input.comparison->riskScore()) + "</span> risk score of 100</li>\n";
  }
  out += "</ul>\n</div>\n</header>\n";
}

void appendNavigation(std::string& out, const PageContext& page) {
  out +=
      "<nav class=\"toc wrap\" aria-label=\"On this page\"><ul>"
      "<li><a href=\"#overview\">Overview</a></li>";
  // The links follow the same conditions that decide whether the changes and not-analysed sections
  // are written.
  if (page.input().comparison)
    out += "<li><a href=\"#changes\">Changes since the baseline</a></li>";
  out += "<li><a href=\"#findings\">Findings</a></li>";
  if (!page.input().result.parseErrors.empty()) {
    out += "<li><a href=\"#not-analysed\">Files not analysed</a></li>";
  }
  out += "</ul></nav>\n";
}

void appendParseErrors(std::string& out, const PageContext& page) {
  const auto& errors = page.input().result.parseErrors;
  // No parse errors, no section.
  if (errors.empty()) return;
  out +=
      "<section id=\"not-analysed\" aria-labelledby=\"not-analysed-h\">\n"
      "<h2 id=\"not-analysed-h\">Files not analysed</h2>\n<ul class=\"list\">\n";
  for (const ParseError& error : errors) {
    out += "<li><code>";
    appendText(out, page.displayPath(error.file));
    out += "</code>: ";
    appendText(out, error.message);
    out += "</li>\n";
  }
  out += "</ul>\n</section>\n";
}

}  // namespace

PageContext::PageContext(const HtmlReportInput& input) : input_(input) {
  // try_emplace keeps the first rule given for an id.
  for (const RuleInfo& rule : input.rules) rules_.try_emplace(rule.id, &rule);
  const auto& findings = input.result.findings;
  for (size_t i = 0; i < findings.size(); ++i) {
    // The first finding with a fingerprint owns its anchor; anchors number from 1, so index 0 is
    // "f-1".
    anchors_.try_emplace(findings[i].fingerprint(), findingAnchor(i));
  }
  // Groups runs of consecutive findings with the same file string: files a, a, b give file-1 over
  // [0,2) and file-2 over [2,3).
  for (size_t i = 0; i < findings.size();) {
    size_t end = i + 1;
    while (end < findings.size() && findings[end].location().file == findings[i].location().file) {
      ++end;
    }
    files_.push_back({displayPath(findings[i].location().file),
                      "file-" + std::to_string(files_.size() + 1), i, end});
    i = end;
  }
}

const RuleInfo* PageContext::rule(const std::string& id) const {
  const auto found = rules_.find(id);
  return found == rules_.end() ? nullptr : found->second;
}

std::string PageContext::displayPath(const std::string& file) const {
  // Falls back to the path as given when relativeInside returns nothing.
  if (auto relative =
          ReportPaths::relativeInside(file, input_.rootDirectory, input_.workingDirectory)) {
    return *relative;
  }
  return file;
}

std::string PageContext::ruleLink(const std::string& id) const {
  // Only a rule the run knows gets a link: an id read from a baseline file never becomes a URL.
  if (rule(id) == nullptr) return breakable(id);
  // The URL is kRulePages, then the id, then ".md", escaped as a whole into the href.
  return "<a href=\"" + escaped(std::string(kRulePages) + id + ".md") + "\">" + breakable(id) +
         "</a>";
}

std::vector<std::string> PageContext::criteria(const std::string& ruleId) const {
  std::vector<std::string> texts;
  // An unknown rule gives an empty list.
  if (const RuleInfo* info = rule(ruleId)) {
    for (const WCAGReference* reference : info->wcagReferences) {
      texts.push_back(escaped(reference->criterion + " " + reference->successCriterion + " (" +
                              std::string(toText(reference->level)) + ")"));
    }
  }
  return texts;
}

std::string PageContext::anchorOf(const std::string& fingerprint) const {
  const auto found = anchors_.find(fingerprint);
  // Returns "" when no listed finding has this fingerprint, which findingLine treats as "no link".
  return found == anchors_.end() ? "" : found->second;
}

std::string findingAnchor(size_t index) {
  return "f-" + std::to_string(index + 1);
}

std::string capitalized(std::string_view text) {
  std::string result(text);
  // Only an ASCII lowercase first letter changes; any other text is returned as is.
  if (!result.empty() && result[0] >= 'a' && result[0] <= 'z') result[0] -= 'a' - 'A';
  return result;
}

std::string counted(int64_t count, std::string_view word) {
  // Only a count of exactly 1 drops the "s": 0 gives "0 files".
  return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

const std::vector<Severity>& allSeverities() {
  // Built once, on first call, and returned by reference.
  static const std::vector<Severity> severities{Severity::blocker, Severity::major, Severity::minor,
                                                Severity::info};
  return severities;
}

}  // namespace html

namespace HtmlReport {

std::string generate(const HtmlReportInput& input) {
  const html::PageContext page(input);
  std::string out;
  // A size estimate from the finding count to cut regrowth; a longer page still grows as needed.
  out.reserve(16384 + input.result.findings.size() * 1200);
  html::appendHead(out, input);
  out += "<body>\n";
  html::appendHeader(out, page);
  html::appendNavigation(out, page);
  out += "<main class=\"wrap\">\n";
  html::appendOverview(out, page);
  html::appendChanges(out, page);
  html::appendFindings(out, page);
  html::appendParseErrors(out, page);
  out += "</main>\n<footer>\n<div class=\"wrap\"><p>Written by kestrivane " +
         html::escaped(KestrivaneShared::version) +
         ". Every rule is explained on its page in <a href=\"" KESTRIVANE_HOMEPAGE
         "/tree/main/docs/rules\">docs/rules</a>.</p></div>\n</footer>\n<script>";
  // The script comes last, after all the content it reads.
  out += html::script();
  out += "</script>\n</body>\n</html>\n";
  return out;
}

void write(const HtmlReportInput& input, const std::filesystem::path& path) {
  // The page is generated completely before anything is written.
  writeFileAtomically(path, generate(input));
}

}  // namespace HtmlReport
}  // namespace kestrivane
