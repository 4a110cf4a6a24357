/*
 * Supplies the HTML report's inline style sheet, its filter script, and a Content-Security-Policy
 * that lets the page use exactly those two texts, identified by their SHA-256 hashes. hashSource
 * turns a text's hex digest into the quoted base64 source expression the policy needs.
 * contentSecurityPolicy builds the policy once from both constants. The hashes cover every byte of
 * the constants, including the line breaks just inside the raw literals, so the page must embed
 * styleSheet() and script() unchanged, and any edit to either one changes its hash in the policy.
 */
#include "report/html/HtmlAssets.h"

#include "report/html/HtmlText.h"
#include "shared/Fingerprint.h"

namespace kestrivane::html {

namespace {

// Light and dark themes; every text colour reaches 4.5:1 on the backgrounds it is used on, and
// bars, borders of controls and the focus ring reach 3:1.
constexpr std::string_view kStyleSheet = R"css(
:root{color-scheme:light dark;--bg:#fff;--surface:#f4f6f8;--text:#1b1f24;--muted:#4a525c;
--link:#0b57c2;--line:#d5dae0;--control:#7a838e;--focus:#b3005e;--accent:#2d66cc;
--b-bg:#fde3e1;--b-fg:#8c1d14;--b-bar:#c4271b;--m-bg:#feead2;--m-fg:#7a3400;--m-bar:#c25200;
--n-bg:#fdf2c4;--n-fg:#5b4500;--n-bar:#8f6d00;--i-bg:#dde9fd;--i-fg:#1c3d8c;--i-bar:#2d66cc;
--new:#b3261e;--resolved:#1e7a3c}
@media (prefers-color-scheme:dark){:root{--bg:#121417;--surface:#1c2026;--text:#e6e9ed;
--muted:#aeb6c0;--link:#8cb8ff;--line:#3a414b;--control:#6b7480;--focus:#ffb3d9;
--accent:#74a9ff;--b-bg:#4d1713;--b-fg:#ffb8b0;--b-bar:#ff7a6e;--m-bg:#4a2806;--m-fg:#ffc894;
--m-bar:#ff9e4f;--n-bg:#3b3000;--n-fg:#f2d675;--n-bar:#dcbc3c;--i-bg:#13294d;--i-fg:#b0ccff;
--i-bar:#74a9ff;--new:#ff8a80;--resolved:#5fd18b}}
*,*::before,*::after{box-sizing:border-box}
[hidden]{display:none!important}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
@media (prefers-reduced-motion:no-preference){html{scroll-behavior:smooth}}
body{margin:0;background:var(--bg);color:var(--text);
font:1rem/1.5 system-ui,-apple-system,"Segoe UI",Roboto,"Helvetica Neue",Arial,sans-serif}
a{color:var(--link);text-underline-offset:.15em}
a:hover{text-decoration-thickness:.15em}
:focus-visible{outline:3px solid var(--focus);outline-offset:2px}
code,pre{font-family:ui-monospace,SFMono-Regular,Menlo,Consolas,"Liberation Mono",monospace}
.vh{position:absolute!important;width:1px;height:1px;margin:-1px;padding:0;overflow:hidden;
clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap;border:0}
.skip{position:absolute;left:1rem;top:-4rem;z-index:2;padding:.5rem 1rem;background:var(--bg);
color:var(--link);border:2px solid var(--focus)}
.skip:focus{top:1rem}
.wrap{max-width:76rem;margin:0 auto;padding:0 1rem}
.page-head{background:var(--surface);border-bottom:1px solid var(--line);padding-bottom:1rem}
h1{font-size:1.8rem;line-height:1.2;margin:0;padding-top:1.5rem}
h2{font-size:1.4rem;margin:2.5rem 0 1rem;padding-bottom:.25rem;border-bottom:1px solid var(--line)}
h3{font-size:1.1rem;margin:1.5rem 0 .5rem}
.tool{margin:.25rem 0 1rem;color:var(--muted)}
.facts{display:flex;flex-wrap:wrap;gap:.6rem 2.5rem;margin:0}
.facts .path{flex-basis:100%}
.facts dt{font-size:.875rem;color:var(--muted)}
.facts dd{margin:0;font-weight:600;overflow-wrap:break-word}
.totals{display:flex;flex-wrap:wrap;gap:.75rem;list-style:none;margin:1.25rem 0 0;padding:0}
.totals li{min-width:7.5rem;padding:.5rem .9rem;background:var(--bg);border:1px solid var(--line);
border-left:.4rem solid var(--sev,var(--text));border-radius:.4rem}
.totals .n{display:block;font-size:1.7rem;font-weight:700;line-height:1.2;
font-variant-numeric:tabular-nums}
.toc ul{display:flex;flex-wrap:wrap;gap:.25rem 1.5rem;list-style:none;margin:0;padding:.75rem 0}
.toc a{display:inline-block;padding:.2rem 0}
.charts{display:grid;gap:1rem 2rem;grid-template-columns:repeat(auto-fit,minmax(min(100%,30rem),1fr))}
.chart.wide{grid-column:1/-1}
.wide .sub{display:inline;margin-left:.6rem}
.chart h3{margin-top:.5rem}
.note{color:var(--muted);font-size:.9rem;margin:.25rem 0 .5rem}
table{width:100%;border-collapse:collapse;table-layout:fixed}
th,td{padding:.35rem .5rem;border-bottom:1px solid var(--line);text-align:left;vertical-align:middle}
thead th{font-size:.9rem;border-bottom:2px solid var(--control)}
tbody th{font-weight:400;overflow-wrap:break-word}
th.v,td.v{width:40%}
.pair th.v,.pair td.v{width:28%}
.cell{display:flex;align-items:center;gap:.5rem}
.num{min-width:3.5ch;text-align:right;font-variant-numeric:tabular-nums}
.cell svg{flex:1;height:1rem;min-width:3rem}
rect{fill:var(--accent)}
rect.sev-blocker{fill:var(--b-bar)}rect.sev-major{fill:var(--m-bar)}
rect.sev-minor{fill:var(--n-bar)}rect.sev-info{fill:var(--i-bar)}
rect.new{fill:var(--new)}rect.resolved{fill:var(--resolved)}
.sub{display:block;color:var(--muted);font-size:.875rem}
.sev-blocker{--sev:var(--b-bar);--sev-bg:var(--b-bg);--sev-fg:var(--b-fg)}
.sev-major{--sev:var(--m-bar);--sev-bg:var(--m-bg);--sev-fg:var(--m-fg)}
.sev-minor{--sev:var(--n-bar);--sev-bg:var(--n-bg);--sev-fg:var(--n-fg)}
.sev-info{--sev:var(--i-bar);--sev-bg:var(--i-bg);--sev-fg:var(--i-fg)}
.badge{display:inline-block;padding:0 .55rem;border-radius:1rem;font-size:.85rem;font-weight:600;
background:var(--sev-bg,var(--surface));color:var(--sev-fg,var(--text));border:1px solid var(--sev,var(--control))}
.badge.new,.badge.regressed{background:var(--bg);color:var(--text);border-color:var(--new)}
.score{font-size:2.4rem;font-weight:700;line-height:1.1;margin:0}
.score span{font-size:1.1rem;font-weight:400;color:var(--muted)}
.filters{display:flex;flex-wrap:wrap;gap:1rem 1.5rem;align-items:flex-end;padding:1rem;
background:var(--surface);border:1px solid var(--line);border-radius:.5rem}
.filters h3{flex-basis:100%;margin:0}
.filters fieldset{margin:0;padding:0;border:0;min-width:0}
.filters legend{padding:0;margin-bottom:.25rem;font-weight:600}
.filters .field{display:flex;flex-direction:column;gap:.25rem;min-width:0;max-width:100%}
.filters .field>label{font-weight:600}
.checks{display:flex;flex-wrap:wrap;gap:.25rem 1rem}
.check{display:inline-flex;align-items:center;gap:.4rem;min-height:2.5rem}
input[type=checkbox]{width:1.5rem;height:1.5rem;margin:0;accent-color:var(--link)}
select,input[type=search],button{font:inherit;color:var(--text);background:var(--bg);
border:1px solid var(--control);border-radius:.3rem;padding:.4rem .6rem;min-height:2.5rem}
select,input[type=search]{max-width:100%}
input[type=search]{width:16rem}
button{cursor:pointer}
.status{font-weight:600;margin:1rem 0}
.file{margin:1.25rem 0;border:1px solid var(--line);border-radius:.5rem}
.file>h3{margin:0;padding:.6rem 1rem;background:var(--surface);font-size:1rem;
overflow-wrap:anywhere;border-radius:.5rem .5rem 0 0}
.file>h3 .count{font-weight:400;color:var(--muted);white-space:nowrap}
.findings{list-style:none;margin:0;padding:0}
.finding{padding:.75rem 1rem;border-top:1px solid var(--line);border-left:.4rem solid var(--sev)}
.finding h4{margin:0 0 .35rem;font-size:1rem}
.meta{display:flex;flex-wrap:wrap;align-items:center;gap:.35rem 1rem;margin:.25rem 0;font-size:.9rem}
.finding p{margin:.35rem 0}
.k{color:var(--muted)}
pre{margin:.5rem 0;padding:.5rem .75rem;background:var(--surface);border:1px solid var(--line);
border-radius:.35rem;white-space:pre-wrap;overflow-wrap:anywhere;font-size:.875rem;line-height:1.45}
.fp{font-size:.8rem;color:var(--muted)}
.fp code{overflow-wrap:anywhere}
.list{padding-left:1.25rem}
.list li{margin:.3rem 0;overflow-wrap:break-word}
footer{margin-top:3rem;padding:1.5rem 0;border-top:1px solid var(--line);color:var(--muted);font-size:.9rem}
@media print{.skip,.toc,.filters,.status{display:none}.finding{break-inside:avoid}}
)css";

// Filtering by severity, rule, framework, file path and (with a baseline) newness: each
// finding carries data-s, data-r, data-fw and data-new, each file section data-file. The
// result count goes to a live region, in the same words the page was written with.
constexpr std::string_view kScript = R"js(
(function () {
  "use strict";
  var form = document.getElementById("filters");
  var status = document.getElementById("filter-status");
  if (!form || !status) return;
  var total = 0;
  var groups = Array.prototype.map.call(document.querySelectorAll("section.file"), function (section) {
    var items = Array.prototype.slice.call(section.querySelectorAll("li.finding"));
    total += items.length;
    return { section: section, items: items, count: section.querySelector(".count"),
             name: (section.getAttribute("data-file") || "").toLowerCase() };
  });
  var severities = Array.prototype.slice.call(form.querySelectorAll("input[name=severity]"));
  var rule = document.getElementById("filter-rule");
  var framework = document.getElementById("filter-framework");
  var search = document.getElementById("filter-file");
  var onlyNew = document.getElementById("filter-new");
  function counted(n, word) { return n + " " + word + (n === 1 ? "" : "s"); }
  function summary(shown, files) {
    if (shown === 0) return "No findings match these filters (0 of " + total + ").";
    if (shown === total) return "Showing " + (total === 1 ? "" : "all ") + counted(total, "finding") +
        " in " + counted(files, "file") + ".";
    return "Showing " + shown + " of " + counted(total, "finding") + " in " + counted(files, "file") + ".";
  }
  function apply() {
    var allowed = {};
    severities.forEach(function (box) { allowed[box.value] = box.checked; });
    var wantedRule = rule ? rule.value : "";
    var wantedFramework = framework ? framework.value : "";
    var query = search ? search.value.trim().toLowerCase() : "";
    var newOnly = onlyNew ? onlyNew.checked : false;
    var shown = 0, files = 0;
    groups.forEach(function (group) {
      var fileMatches = query === "" || group.name.indexOf(query) !== -1;
      var n = 0;
      group.items.forEach(function (item) {
        var show = fileMatches && allowed[item.getAttribute("data-s")] === true &&
            (wantedRule === "" || item.getAttribute("data-r") === wantedRule) &&
            (wantedFramework === "" || item.getAttribute("data-fw") === wantedFramework) &&
            (!newOnly || item.hasAttribute("data-new"));
        item.hidden = !show;
        if (show) n++;
      });
      group.section.hidden = n === 0;
      if (group.count) {
        group.count.textContent = n === group.items.length ? "(" + counted(n, "finding") + ")"
            : "(" + n + " of " + counted(group.items.length, "finding") + " shown)";
      }
      shown += n;
      if (n > 0) files++;
    });
    var text = summary(shown, files);
    if (status.textContent !== text) status.textContent = text;
  }
  form.addEventListener("input", apply);
  form.addEventListener("change", apply);
  form.addEventListener("submit", function (event) { event.preventDefault(); });
  form.addEventListener("reset", function () { window.setTimeout(apply, 0); });
  form.hidden = false;
  apply();
})();
)js";

// Produces a policy hash source by decoding the hex digest back to raw bytes, encoding them in
// base64 and wrapping the result as 'sha256-…' in the single quotes the policy syntax needs.
std::string hashSource(std::string_view text) {
  const std::string hex = Fingerprint::sha256Hex(text);
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  // Reads lowercase hex only: "3f" gives 3 * 16 + 15 = 63, and an uppercase digit would decode
  // wrong.
  auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  // Steps two digits at a time, so a 64-digit digest gives 32 bytes; an odd last digit would be
  // dropped.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(value(hex[i]) * 16 + value(hex[i + 1]));
  }
  return "'sha256-" + base64(bytes) + "'";
}

}  // namespace

// Findings and totals carry sev-blocker, sev-major, sev-minor or sev-info, which set the --sev
// colours used by badges, bars and left borders. [hidden] is forced to display:none with
// !important, so the script's hidden flags win over any display rule. Colours switch with
// prefers-color-scheme, smooth scrolling applies only when reduced motion is not requested, and
// printing drops the skip link, contents, filters and status.
std::string_view styleSheet() {
  return kStyleSheet;
}

// The script needs a form with id filters and a status element with id filter-status, and it
// returns at once if either is missing. It gathers each section.file with its li.finding items and
// lowercased data-file name. On every input or change it hides a finding if its data-s severity
// box is unchecked, if its data-r or data-fw differs from a chosen rule or framework, if its file
// name lacks the trimmed search text (a case-insensitive substring match), or if filter-new is
// checked and it has no data-new.
std::string_view script() {
  // Sections with nothing visible are hidden, and their .count reads "(n of m findings shown)".
  // The status text is rewritten only when it changes, so the same count is not announced again.
  // Reset reapplies the filters on a zero timeout because the fields take their reset values only
  // after the event, submit is cancelled, and the form's hidden flag is cleared once the listeners
  // are attached.
  return kScript;
}

// The policy is built on the first call and kept in a function-local static, whose initialisation
// C++ makes thread-safe; the returned reference stays valid for the rest of the program.
const std::string& contentSecurityPolicy() {
  // default-src 'none' blocks every kind of resource not named here, so the page loads no images,
  // fonts, external files or connections. base-uri 'none' forbids a base element, and form-action
  // 'none' forbids form submission, which the script's submit handler also cancels.
  static const std::string policy = "default-src 'none'; style-src " + hashSource(kStyleSheet) +
                                    "; script-src " + hashSource(kScript) +
                                    "; base-uri 'none'; form-action 'none'";
  return policy;
}

}  // namespace kestrivane::html
