// The HTML report's text: escaping of everything the analysed code brings in, the page's
// Content-Security-Policy hashes and the parts the browser test (tests/e2e/html-report/) then
// checks rendered. What the page looks like and does is tested in headless Chromium.

#include <gtest/gtest.h>

#include <cctype>

#include "report/html/HtmlAssets.h"
#include "report/html/HtmlReport.h"
#include "report/html/HtmlText.h"
#include "shared/Fingerprint.h"

namespace kestrivane {
namespace {

// Both ids appear in rules(), so findings of these rules get documentation links; R.UNKNOWN, used
// below, does not.
const char* const kLabelRule = "A11Y.SWIFTUI.MISSING_LABEL";
const char* const kFontRule = "A11Y.UIKIT.FIXED_FONT_DYNAMIC_TYPE";

// Each finding spans columns 5 to 20 of one line and carries one snippet on that line. Its fix
// text contains double quotes, so escaping shows in both.
Finding finding(std::string id, Severity severity, std::string file, int64_t line,
                std::string fingerprint, std::string snippet = "Button(action: save) {}") {
  return Finding(std::move(id), "Button missing label", "Why it matters.", severity, 0.9,
                 IssueCategory::semantics, Platform::ios, Framework::swiftui,
                 Location{std::move(file), line, 5, line, 20},
                 Evidence{"summary", {Snippet{std::move(snippet), line, line}}},
                 Fix{"Add .accessibilityLabel(\"Save\")", {}, {}}, std::move(fingerprint));
}

// Rule metadata the page uses for documentation links and WCAG names. The label rule cites two
// criteria and the font rule one.
std::vector<RuleInfo> rules() {
  return {RuleInfo{kLabelRule,
                   "Button missing label",
                   "d",
                   Severity::major,
                   IssueCategory::semantics,
                   Framework::swiftui,
                   1,
                   {&WCAGReferences::nonTextContent(), &WCAGReferences::nameRoleValue()}},
          RuleInfo{kFontRule,
                   "Fixed font",
                   "d",
                   Severity::minor,
                   IssueCategory::dynamicType,
                   Framework::uikit,
                   1,
                   {&WCAGReferences::resizeText()}}};
}

// The root is /work/app while the working directory is /work. A page path of Views/A.swift rather
// than app/Views/A.swift therefore shows that paths are made relative to the root.
HtmlReportInput input(std::vector<Finding> findings) {
  HtmlReportInput input;
  input.result.findings = std::move(findings);
  input.result.filesAnalyzed = 3;
  input.result.rulesRun = 21;
  input.analysedPath = "/work/app";
  input.rootDirectory = "/work/app";
  input.workingDirectory = "/work";
  input.rules = rules();
  return input;
}

size_t occurrences(const std::string& text, const std::string& piece) {
  size_t count = 0;
  // Moves on by one character, so overlapping matches count too: "aa" occurs twice in "aaa".
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

// The text between the first `open` and the following `close`.
std::string between(const std::string& text, const std::string& open, const std::string& close) {
  const size_t start = text.find(open);
  // If either marker is missing the result is empty, which then fails any comparison with
  // non-empty text.
  if (start == std::string::npos) return "";
  const size_t end = text.find(close, start + open.size());
  return end == std::string::npos ? ""
                                  : text.substr(start + open.size(), end - start - open.size());
}

// Whether some tag carries an event handler attribute (escaped text cannot open a tag).
bool hasEventHandler(const std::string& page) {
  // Handler names are matched in lower case only.
  auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
  for (size_t open = page.find('<'); open != std::string::npos; open = page.find('<', open + 1)) {
    const size_t close = page.find('>', open);
    // Skips a '<' not followed by a letter, such as in closing tags and comments. Escaped text
    // contains no '<' at all.
    if (open + 1 >= page.size() || !std::isalpha(static_cast<unsigned char>(page[open + 1]))) {
      continue;
    }
    // With no later '>', substr takes the rest of the page as the tag.
    const std::string tag = page.substr(open, close - open);
    for (size_t at = tag.find(" on"); at != std::string::npos; at = tag.find(" on", at + 1)) {
      size_t end = at + 3;
      while (end < tag.size() && letter(tag[end])) ++end;
      // A match needs " on", at least one letter, then '=' directly after. So " onerror=" counts,
      // while " on=" and " one " do not.
      if (end > at + 3 && end < tag.size() && tag[end] == '=') return true;
    }
  }
  return false;
}

std::string hashOf(std::string_view source) {
  // The hex digest is turned back into its 32 raw bytes, e.g. "ff00…" into 0xFF then 0x00, before
  // base64, because a policy hash is the base64 of the digest bytes. The quotes make the result a
  // policy source expression.
  const std::string hex = Fingerprint::sha256Hex(source);
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return "'sha256-" + html::base64(bytes) + "'";
}

TEST(HtmlReportTest, TextIsEscapedForElementsAndAttributes) {
  // The five markup characters, the single quote included, become entities, so the text fits both
  // element content and quoted attributes.
  EXPECT_EQ(html::escaped("<script>alert('x')</script> & \"q\""),
            "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;");
  EXPECT_EQ(html::escaped("a\nb\tc\rd\x1b[31m\x7f"), "a\\nb\\tc\\rd\\u{1B}[31m\\u{7F}");
  EXPECT_EQ(html::escaped(std::string("nul\0end", 7)), "nul\\u{0}end");
  // Non-ASCII UTF-8 passes through unchanged.
  EXPECT_EQ(html::escaped("Grüße ✓"), "Grüße ✓");
  std::string code;
  // appendCode keeps real newlines and tabs, which the code layout needs, but still escapes markup
  // and other control characters.
  html::appendCode(code, "if a < b {\n\tgo(\"</pre>\")\n}\x07");
  EXPECT_EQ(code, "if a &lt; b {\n\tgo(&quot;&lt;/pre&gt;&quot;)\n}\\u{7}");
}

TEST(HtmlReportTest, Base64MatchesTheStandardVectors) {
  // Padding: one leftover byte gives two '=' and two leftover bytes give one. Zero and high bytes
  // encode like any other byte.
  EXPECT_EQ(html::base64(""), "");
  EXPECT_EQ(html::base64("f"), "Zg==");
  EXPECT_EQ(html::base64("fo"), "Zm8=");
  EXPECT_EQ(html::base64("foo"), "Zm9v");
  EXPECT_EQ(html::base64("foob"), "Zm9vYg==");
  EXPECT_EQ(html::base64("fooba"), "Zm9vYmE=");
  EXPECT_EQ(html::base64("foobar"), "Zm9vYmFy");
  EXPECT_EQ(html::base64(std::string_view("\xff\xfe\x00", 3)), "//4A");
}

TEST(HtmlReportTest, ThePolicyAllowsExactlyThePagesOwnStyleAndScript) {
  const std::string page = HtmlReport::generate(
      input({finding(kLabelRule, Severity::major, "/work/app/A.swift", 3, "fp1")}));
  EXPECT_EQ(occurrences(page, "<style"), 1u);
  EXPECT_EQ(occurrences(page, "<script"), 1u);
  const std::string style = between(page, "<style>", "</style>");
  const std::string script = between(page, "<script>", "</script>");
  // The inline blocks must match these texts exactly, since the policy's hashes are computed over
  // them.
  EXPECT_EQ(style, html::styleSheet());
  EXPECT_EQ(script, html::script());
  const std::string policy =
      between(page, "<meta http-equiv=\"Content-Security-Policy\" content=\"", "\">");
  // The policy sits in an attribute, so its single quotes appear as &#39;. It allows no source
  // except the hashes of the page's own style and script.
  EXPECT_EQ(policy, "default-src &#39;none&#39;; style-src " + html::escaped(hashOf(style)) +
                        "; script-src " + html::escaped(hashOf(script)) +
                        "; base-uri &#39;none&#39;; form-action &#39;none&#39;");
  // The policy comes before anything it governs.
  EXPECT_LT(page.find("Content-Security-Policy"), page.find("<style>"));
  // No attribute may carry a style or an event handler: the policy would block the one and
  // must not need to allow the other.
  EXPECT_EQ(occurrences(page, " style=\""), 0u);
  // hasEventHandler looks for ' on<letters>=' inside any opening tag.
  EXPECT_FALSE(hasEventHandler(page));
}

TEST(HtmlReportTest, HostileNamesAndSnippetsStayText) {
  const std::string hostileFile = "/work/app/<script>alert(1)</script>\"'.swift";
  const std::string hostileSnippet =
      "</script><img src=x onerror=alert(2)></style><a href=\"javascript:alert(3)\">x</a>";
  // The fingerprint tries to close an attribute and open a tag.
  auto hostile = finding(kLabelRule, Severity::major, hostileFile, 3, "fp\"><b>1", hostileSnippet);
  // A baseline finding of an unknown rule whose id is a URL must not become a link.
  auto gone = finding("javascript:alert(4)", Severity::minor, "/work/app/Old.swift", 8, "fp-old");
  HtmlReportInput report = input({hostile});
  // With a blocker fail level, the comparison marks the baseline finding as resolved, so its rule
  // id is printed in the resolved list.
  report.comparison = BaselineComparator::compare({hostile}, {gone}, Severity::blocker);
  const std::string page = HtmlReport::generate(report);

  // Exactly the page's own single style and script tags, so none came from the hostile text.
  EXPECT_EQ(occurrences(page, "<script"), 1u);
  EXPECT_EQ(occurrences(page, "</script>"), 1u);
  EXPECT_EQ(occurrences(page, "<style"), 1u);
  EXPECT_EQ(occurrences(page, "</style>"), 1u);
  EXPECT_EQ(occurrences(page, "<img"), 0u);
  EXPECT_FALSE(hasEventHandler(page));
  EXPECT_EQ(occurrences(page, "<b>"), 0u);
  EXPECT_EQ(occurrences(page, "href=\"javascript:"), 0u);
  // The hostile text is present, but only as entities.
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;&quot;&#39;.swift"), std::string::npos);
  EXPECT_NE(page.find("&lt;/script&gt;&lt;img src=x onerror=alert(2)&gt;&lt;/style&gt;"),
            std::string::npos);
  // The URL-like rule id stays plain text before the title.
  EXPECT_NE(page.find("javascript:alert(4): Button missing label"), std::string::npos);
  // Every href points into the page or to a fixed https address.
  for (size_t at = page.find("href=\""); at != std::string::npos;
       at = page.find("href=\"", at + 1)) {
    const size_t start = at + 6;
    // Each href value runs up to the next double quote.
    const std::string target = page.substr(start, page.find('"', start) - start);
    EXPECT_TRUE(target.starts_with("#") || target.starts_with("https://")) << target;
  }
}

TEST(HtmlReportTest, FindingsAreGroupedByFileWithTheirDetails) {
  const std::string page = HtmlReport::generate(
      input({finding(kLabelRule, Severity::major, "/work/app/Views/A.swift", 3, "fp1"),
             finding(kFontRule, Severity::minor, "/work/app/Views/A.swift", 9, "fp2"),
             finding("R.UNKNOWN", Severity::info, "/elsewhere/B.swift", 1, "fp3")}));
  // The two A.swift findings share one section, and the outside file gets the second.
  EXPECT_EQ(occurrences(page, "<section class=\"file\""), 2u);
  EXPECT_NE(page.find("data-file=\"Views/A.swift\">"), std::string::npos);
  EXPECT_NE(page.find("data-file=\"/elsewhere/B.swift\">"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"count\">(2 findings)</span>"), std::string::npos);
  EXPECT_EQ(occurrences(page, "<li class=\"finding "), 3u);
  // data-fw comes from the finding, which the helper always makes swiftui, not from the font
  // rule's uikit metadata.
  EXPECT_NE(page.find("data-s=\"minor\" data-r=\"A11Y.UIKIT.FIXED_FONT_DYNAMIC_TYPE\" "
                      "data-fw=\"swiftui\""),
            std::string::npos);
  // Rule ids and paths may break after ".", "_" and "/".
  EXPECT_NE(
      page.find("<a href=\"https://github.com/kestrivane/kestrivane/blob/main/docs/rules/"
                "A11Y.SWIFTUI.MISSING_LABEL.md\">A11Y.<wbr>SWIFTUI.<wbr>MISSING_<wbr>LABEL</a>"),
      std::string::npos);
  // In paths, <wbr> follows each '.' and '/', just as in rule ids.
  EXPECT_NE(page.find(">Views/<wbr>A.<wbr>swift <span class=\"count\">"), std::string::npos);
  EXPECT_NE(page.find("1.1.1 Non-text Content (A), 4.1.2 Name, Role, Value (A)"),
            std::string::npos);
  // Each finding's heading gives its start line and title.
  EXPECT_NE(page.find("<h4>Line 9: Button missing label</h4>"), std::string::npos);
  EXPECT_NE(page.find("<code>fp2</code>"), std::string::npos);
  EXPECT_NE(page.find("Add .accessibilityLabel(&quot;Save&quot;)"), std::string::npos);
  // A rule the run does not know is named but not linked.
  EXPECT_EQ(occurrences(page, "docs/rules/R.UNKNOWN"), 0u);
  // Totals and the live region's first words.
  EXPECT_NE(page.find("data-total=\"all\">3<"), std::string::npos);
  // A total exists for every severity, zero included.
  EXPECT_NE(page.find("data-total=\"blocker\">0<"), std::string::npos);
  EXPECT_NE(page.find("data-total=\"major\">1<"), std::string::npos);
  EXPECT_NE(page.find("role=\"status\" aria-live=\"polite\" aria-atomic=\"true\">Showing all 3 "
                      "findings in 2 files.</p>"),
            std::string::npos);
  // Without a comparison there is no changes section, and with precise left false the mode shows
  // as Default.
  EXPECT_EQ(occurrences(page, "id=\"changes\""), 0u);
  EXPECT_NE(page.find("<dt>Mode</dt><dd>Default</dd>"), std::string::npos);
}

TEST(HtmlReportTest, ABaselineAddsTheComparisonsNumbers) {
  const auto kept = finding(kLabelRule, Severity::major, "/work/app/A.swift", 3, "fp-kept");
  const auto added = finding(kLabelRule, Severity::blocker, "/work/app/A.swift", 7, "fp-new");
  const auto raised = finding(kFontRule, Severity::major, "/work/app/B.swift", 2, "fp-raised");
  const auto gone = finding(kFontRule, Severity::minor, "/work/app/C.swift", 5, "fp-gone");
  // kept is on both sides, added is a new blocker, raised was minor and is now major, and gone
  // exists only in the baseline.
  HtmlReportInput report = input({kept, added, raised});
  report.precise = true;
  // Fail level major: the new blocker and the severity rise both regress, which gives 1 new, 1
  // resolved and 2 regressions.
  report.comparison = BaselineComparator::compare(
      report.result.findings, {kept, raised.withSeverity(Severity::minor), gone}, Severity::major);
  const std::string page = HtmlReport::generate(report);

  // The expected risk score is taken from the comparison itself rather than written out.
  const std::string risk = std::to_string(report.comparison->riskScore());
  EXPECT_NE(page.find("data-change=\"risk\">" + risk + "<"), std::string::npos);
  EXPECT_NE(page.find("data-change=\"new\">1<"), std::string::npos);
  EXPECT_NE(page.find("data-change=\"resolved\">1<"), std::string::npos);
  EXPECT_NE(page.find("data-change=\"regressions\">2<"), std::string::npos);
  // Only the added finding is marked as new.
  EXPECT_EQ(occurrences(page, " data-new>"), 1u);
  EXPECT_NE(page.find("Severity rose from minor to major"), std::string::npos);
  // The regression list links to f-2, the anchor of added, the second finding.
  EXPECT_NE(page.find("<a href=\"#f-2\">A11Y.SWIFTUI.MISSING_LABEL: Button missing label</a>"),
            std::string::npos);
  EXPECT_NE(page.find("<code>fp-gone</code>"), std::string::npos);
  EXPECT_NE(page.find("id=\"filter-new\""), std::string::npos);
  EXPECT_NE(page.find("<dt>Mode</dt><dd>Precise</dd>"), std::string::npos);
}

TEST(HtmlReportTest, MultiLineSnippetsLoseTheIndentationTheirFirstLineLost) {
  // The first line was indented by 8 spaces in the file (column 9).
  auto indented = finding(kLabelRule, Severity::major, "/work/app/A.swift", 3, "fp1",
                          "Button {\n            go()\n        } label: {\n          x\n        }");
  // Column 9 means 8 spaces before the first line were cut off. Each later line loses the same 8,
  // so its 12, 8 and 10 spaces become 4, 0 and 2.
  indented = indented.withLocation(Location{"/work/app/A.swift", 3, 9, 7, 2});
  const std::string page = HtmlReport::generate(input({indented}));
  EXPECT_NE(page.find("<pre><code>Button {\n    go()\n} label: {\n  x\n}</code></pre>"),
            std::string::npos)
      << page;
}

TEST(HtmlReportTest, ARunWithoutFindingsSaysSo) {
  // With no findings, a message replaces the list and the filter controls are left out.
  const std::string page = HtmlReport::generate(input({}));
  EXPECT_NE(page.find("No findings: nothing to fix"), std::string::npos);
  EXPECT_EQ(occurrences(page, "id=\"filters\""), 0u);
  EXPECT_NE(page.find("data-total=\"all\">0<"), std::string::npos);
  // The page ends with the closing html tag and one newline.
  EXPECT_TRUE(page.ends_with("</html>\n"));
}

}  // namespace
}  // namespace kestrivane
