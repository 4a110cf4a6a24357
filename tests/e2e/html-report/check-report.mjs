// Opens a kestrivane "report.html" in headless Chromium (Debian's, driven by puppeteer-core)
// and checks it as its readers meet it: axe-core finds no WCAG 2.2 A or AA violation in the
// light and the dark colour scheme, no script error or policy violation happens, nothing is
// requested beyond the file itself, the totals, the rules and (with a baseline) the changes are
// visible, and the filters, driven with the keyboard only, change the findings shown and the
// live region's words.
//
// node check-report.mjs --report DIR/report.html --findings DIR/findings.json
//                       [--summary DIR/summary.json] [--hostile TEXT]... [--screenshots DIR]
//
// --hostile: a text of the analysed code (a file name, a snippet) that must show as text.
// Exits 0 when every check passes, 1 when one fails, 2 on bad usage; the browser comes from
// KESTRIVANE_CHROMIUM (default /usr/bin/chromium).

import { mkdirSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

import { launchChromium } from "./chromium.mjs";

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

const WCAG_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"];
const SEVERITIES = ["blocker", "major", "minor", "info"];

const { values: options } = parseArgs({
  options: {
    report: { type: "string" },
    findings: { type: "string" },
    summary: { type: "string" },
    hostile: { type: "string", multiple: true, default: [] },
    screenshots: { type: "string" },
  },
});
if (!options.report || !options.findings) {
  console.error("usage: check-report.mjs --report FILE --findings FILE [--summary FILE] " +
                "[--hostile TEXT]... [--screenshots DIR]");
  process.exit(2);
}

const reportUrl = pathToFileURL(resolve(options.report)).href;
const findings = JSON.parse(readFileSync(options.findings, "utf8"));
const summary = options.summary ? JSON.parse(readFileSync(options.summary, "utf8")) : null;

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
  return condition;
}
function countBy(list, key) {
  const counts = new Map();
  for (const item of list) counts.set(key(item), (counts.get(key(item)) ?? 0) + 1);
  return counts;
}

const { browser, close } = await launchChromium();

try {
  for (const scheme of ["light", "dark"]) await checkScheme(scheme);
} catch (error) {
  check(false, `the check stopped: ${error.stack}`);
} finally {
  await close();
}

if (failures.length > 0) {
  console.log(`FAILED: ${failures.length} check(s) of ${options.report}`);
  for (const failure of failures) console.log(`- ${failure}`);
  process.exit(1);
}
console.log(`OK: ${options.report}`);

async function checkScheme(scheme) {
  const where = `[${scheme}]`;
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);

  // Every request but the report itself is refused and counted.
  const requests = [];
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    if (request.url() === reportUrl) {
      request.continue();
    } else {
      requests.push(request.url());
      request.abort();
    }
  });
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") pageErrors.push(`console: ${message.text()}`);
  });
  page.on("dialog", async (dialog) => {
    pageErrors.push(`dialog: ${dialog.message()}`);
    await dialog.dismiss();
  });
  // Before any of the page's own code: count calls of the dialogs a hostile script would use
  // and every Content-Security-Policy violation.
  await page.evaluateOnNewDocument(() => {
    window.__kestrivane = { dialogs: [], violations: [] };
    for (const name of ["alert", "confirm", "prompt"]) {
      window[name] = (...args) => window.__kestrivane.dialogs.push(`${name}(${args.join(",")})`);
    }
    document.addEventListener("securitypolicyviolation", (event) => {
      window.__kestrivane.violations.push(`${event.violatedDirective} ${event.blockedURI}`);
    });
  });

  const started = Date.now();
  await page.goto(reportUrl, { waitUntil: "load", timeout: 120000 });
  console.log(`${where} loaded in ${Date.now() - started} ms`);

  const state = await page.evaluate(() => window.__kestrivane);
  check(state.violations.length === 0,
        `${where} Content-Security-Policy violations: ${state.violations.join("; ")}`);
  check(state.dialogs.length === 0, `${where} a script of the analysed code ran: ${state.dialogs}`);
  check(requests.length === 0, `${where} requests leaving the file: ${requests.join(", ")}`);

  await checkContent(page, where);
  if (options.hostile.length > 0) await checkHostileText(page, where);
  await checkAxe(page, where);
  if (findings.length > 0) await checkFilters(page, where);
  if (scheme === "light") await checkReducedMotion(page, where);

  if (options.screenshots) {
    mkdirSync(options.screenshots, { recursive: true });
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: join(options.screenshots, `report-${scheme}.png`) });
  }
  check(pageErrors.length === 0, `${where} page errors: ${pageErrors.join("; ")}`);
  await page.close();
}

// Whether an element is rendered and on the page (not hidden by a filter or a closed part).
function visibleText(page, selector) {
  return page.$$eval(selector, (elements) => elements
    .filter((element) => element.checkVisibility())
    .map((element) => element.textContent.trim()));
}

async function checkContent(page, where) {
  const totals = countBy(findings, (finding) => finding.severity);
  const shownTotal = await visibleText(page, "[data-total=all]");
  check(shownTotal[0] === String(findings.length),
        `${where} total shown as ${shownTotal}, expected ${findings.length}`);
  for (const severity of SEVERITIES) {
    const shown = await visibleText(page, `[data-total=${severity}]`);
    const expected = String(totals.get(severity) ?? 0);
    check(shown[0] === expected, `${where} ${severity} total shown as ${shown}, expected ${expected}`);
  }
  const listed = await page.$$eval("li.finding", (items) => items.length);
  check(listed === findings.length, `${where} ${listed} findings listed, expected ${findings.length}`);

  // Every rule that found something is visible in the chart of rules and in the list.
  const chartRules = (await visibleText(page, "#chart-rule tbody th a")).join("\n");
  const listRules = new Set(await visibleText(page, "li.finding .meta a"));
  for (const rule of countBy(findings, (finding) => finding.id).keys()) {
    check(chartRules.includes(rule), `${where} rule ${rule} is not visible in the chart of rules`);
    check(listRules.has(rule), `${where} rule ${rule} is not visible in the findings`);
  }
  const fingerprints = new Set(await visibleText(page, "li.finding .fp code"));
  for (const finding of findings) {
    check(fingerprints.has(finding.fingerprint), `${where} fingerprint ${finding.fingerprint} not shown`);
  }

  if (summary) {
    const expected = { risk: summary.risk_score, new: summary.new_findings_count,
                       resolved: summary.resolved_findings_count,
                       regressions: summary.regressions_count };
    for (const [name, value] of Object.entries(expected)) {
      const shown = await visibleText(page, `[data-change=${name}]`);
      check(shown[0] === String(value), `${where} ${name} shown as ${shown}, expected ${value}`);
    }
    const newItems = await page.$$eval("li.finding[data-new]", (items) => items.length);
    check(newItems === summary.new_findings_count,
          `${where} ${newItems} findings marked new, expected ${summary.new_findings_count}`);
  } else {
    check(await page.$("#changes") === null, `${where} a changes section without a baseline`);
  }
}

async function checkHostileText(page, where) {
  const text = await page.evaluate(() => document.body.innerText);
  for (const hostile of options.hostile) {
    check(text.includes(hostile), `${where} the hostile text ${JSON.stringify(hostile)} is not shown as text`);
  }
  const counts = await page.evaluate(() => ({
    scripts: document.scripts.length,
    images: document.images.length,
    handlers: [...document.querySelectorAll("*")].filter((element) =>
      [...element.attributes].some((attribute) => attribute.name.startsWith("on"))).length,
    links: [...document.links].filter((link) => !/^(https:|file:)/.test(link.href)).length,
  }));
  check(counts.scripts === 1, `${where} ${counts.scripts} script elements, expected the page's one`);
  check(counts.images === 0, `${where} ${counts.images} image elements made of analysed text`);
  check(counts.handlers === 0, `${where} ${counts.handlers} elements with event handler attributes`);
  check(counts.links === 0, `${where} ${counts.links} links that are neither https nor in the page`);
}

async function checkAxe(page, where) {
  // Evaluated through the DevTools protocol: the page's policy rightly refuses inline scripts.
  await page.evaluate(axeSource);
  const results = await page.evaluate(async (tags) =>
    // eslint-disable-next-line no-undef
    axe.run(document, { runOnly: { type: "tag", values: tags }, resultTypes: ["violations"] }),
  WCAG_TAGS);
  for (const violation of results.violations) {
    const nodes = violation.nodes.slice(0, 5).map((node) =>
      `${node.target.join(" ")}: ${node.failureSummary.replace(/\s+/g, " ")}`);
    check(false, `${where} axe ${violation.id} (${violation.impact}, ${violation.nodes.length} ` +
                 `element(s)): ${violation.help}\n    ${nodes.join("\n    ")}`);
  }
  console.log(`${where} axe-core ${results.testEngine.version}: ${results.violations.length} ` +
              `violation(s), ${results.passes.length} rule(s) passed`);
}

// The live region's words for the findings shown, as the page writes them.
function expectedStatus(shown) {
  const total = findings.length;
  const counted = (n, word) => `${n} ${word}${n === 1 ? "" : "s"}`;
  const files = new Set(shown.map((item) => item.file)).size;
  if (shown.length === 0) return `No findings match these filters (0 of ${total}).`;
  if (shown.length === total) {
    return `Showing ${total === 1 ? "" : "all "}${counted(total, "finding")} in ${counted(files, "file")}.`;
  }
  return `Showing ${shown.length} of ${counted(total, "finding")} in ${counted(files, "file")}.`;
}

// The filters, driven with the keyboard alone: from the skip link into the findings, Tab
// between the controls, Space on a check box, arrow keys in a list, typing, Enter on a button.
async function checkFilters(page, where) {
  const total = findings.length;
  const shownFindings = () => page.$$eval("li.finding", (items) => items
    .filter((item) => item.checkVisibility())
    .map((item) => ({ s: item.dataset.s, r: item.dataset.r, fw: item.dataset.fw,
                      file: item.closest("section.file").dataset.file })));
  const status = () => page.$eval("#filter-status", (element) => element.textContent);

  // Acts, waits until the live region's words change (unless the action keeps every finding
  // as it was), then checks the findings shown against `expected` and the words against them.
  async function filter(what, act, expected) {
    const before = await status();
    const shownBefore = (await shownFindings()).length;
    await act();
    if (expected.length !== shownBefore || before !== expectedStatus(expected)) {
      await page.waitForFunction((text) =>
        document.getElementById("filter-status").textContent !== text, { timeout: 5000 }, before)
        .catch(() => check(false, `${where} the live region did not change after ${what}`));
    }
    const shown = await shownFindings();
    const key = (item) => `${item.file}|${item.r}|${item.s}`;
    check(shown.length === expected.length &&
          JSON.stringify(shown.map(key).sort()) === JSON.stringify(expected.map(key).sort()),
          `${where} ${what} shows ${shown.length} findings, expected ${expected.length}`);
    const words = await status();
    check(words === expectedStatus(shown), `${where} after ${what} the live region says ` +
          `"${words}", expected "${expectedStatus(shown)}"`);
  }
  async function focusWithTab(test, description, argument) {
    for (let presses = 0; presses < 400; ++presses) {
      if (await page.evaluate(test, argument)) {
        const outline = await page.evaluate(() => {
          const style = getComputedStyle(document.activeElement);
          return { style: style.outlineStyle, width: parseFloat(style.outlineWidth) };
        });
        check(outline.style !== "none" && outline.width >= 2,
              `${where} no visible focus on ${description} (${JSON.stringify(outline)})`);
        return true;
      }
      await page.keyboard.press("Tab");
    }
    return check(false, `${where} ${description} cannot be reached with the keyboard`);
  }

  const region = await page.$eval("#filter-status", (element) =>
    ({ role: element.getAttribute("role"), live: element.getAttribute("aria-live") }));
  check(region.role === "status" && region.live === "polite",
        `${where} the result count is not in a polite live region`);
  const all = await shownFindings();
  check(all.length === total, `${where} ${all.length} of ${total} findings shown at first`);
  check(await status() === expectedStatus(all), `${where} the live region starts with "${await status()}"`);
  const matching = (predicate) => all.filter(predicate);

  // The skip link is the first stop and leads into the findings, whose first stop is a
  // severity check box.
  await page.evaluate(() => document.activeElement?.blur());
  await page.keyboard.press("Tab");
  check(await page.evaluate(() => document.activeElement?.classList.contains("skip")),
        `${where} the skip link is not the first keyboard stop`);
  await page.keyboard.press("Enter");
  await focusWithTab(() => document.activeElement?.name === "severity", "the severity filter");

  // Severity: the most frequent one unchecked with Space, then checked again.
  const [severity] = [...countBy(all, (item) => item.s).entries()].sort((a, b) => b[1] - a[1])[0];
  await focusWithTab((value) => document.activeElement?.value === value, `the ${severity} check box`,
                     severity);
  await filter(`unchecking ${severity}`, () => page.keyboard.press("Space"),
               matching((item) => item.s !== severity));
  await filter(`checking ${severity} again`, () => page.keyboard.press("Space"), all);

  // Rule: the first rule of the list, chosen with the arrow key, then all rules again.
  await focusWithTab(() => document.activeElement?.id === "filter-rule", "the rule filter");
  const rule = await page.$eval("#filter-rule", (select) => select.options[1].value);
  await filter(`choosing the rule ${rule}`, () => page.keyboard.press("ArrowDown"),
               matching((item) => item.r === rule));
  await filter("choosing all rules", () => page.keyboard.press("ArrowUp"), all);

  // Framework: the first one of the list.
  await focusWithTab(() => document.activeElement?.id === "filter-framework", "the framework filter");
  const framework = await page.$eval("#filter-framework", (select) => select.options[1].value);
  await filter(`choosing the framework ${framework}`, () => page.keyboard.press("ArrowDown"),
               matching((item) => item.fw === framework));
  await filter("choosing all frameworks", () => page.keyboard.press("ArrowUp"), all);

  // File path: the name of the first file, typed; then a name no file has.
  await focusWithTab(() => document.activeElement?.id === "filter-file", "the file filter");
  const query = all[0].file.split("/").pop().toLowerCase();
  await filter(`typing "${query}"`, () => page.keyboard.type(query),
               matching((item) => item.file.toLowerCase().includes(query)));
  await filter("typing a name no file has", () => page.keyboard.type("-no-such-file"), []);

  // "Show all" resets every filter.
  await focusWithTab(() => document.activeElement?.type === "reset", "the Show all button");
  await filter("Show all", () => page.keyboard.press("Enter"), all);

  // Cross-check with the findings file: each rule's and each severity's number of findings.
  const byRule = countBy(findings, (finding) => finding.id);
  check(matching((item) => item.r === rule).length === byRule.get(rule),
        `${where} the page lists ${matching((item) => item.r === rule).length} findings of ${rule}, ` +
        `findings.json ${byRule.get(rule)}`);
}

async function checkReducedMotion(page, where) {
  const behaviour = () => page.evaluate(() =>
    getComputedStyle(document.documentElement).scrollBehavior);
  const normal = await behaviour();
  await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);
  const reduced = await behaviour();
  check(reduced === "auto", `${where} scrolling is "${reduced}" with reduced motion (${normal} without)`);
  await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "no-preference" }]);
}
