#!/usr/bin/env node
// How heavy and how quick "report.html" is with about 1,300 findings: writes a generated
// corpus (bench/corpus.py, realistic profile) into a temporary directory, analyses it with
// --format json,html, and opens the report in headless Chromium (as the browser test does)
// several times. Prints the report's size per finding and the time from navigation to the
// end of the load event (the page's script has filtered and counted by then), and whether
// they meet the targets: at most 2 KB (2,000 bytes) per finding, open in under 5 s. Not a test: timings
// depend on the machine.
//
// node bench/html-report.mjs [--binary build/release/kestrivane] [--megabytes 1.5] [--reps 5]

import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

import { launchChromium } from "../tests/e2e/html-report/chromium.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const { values: options } = parseArgs({
  options: {
    binary: { type: "string", default: join(root, "build/release/kestrivane") },
    megabytes: { type: "string", default: "1.5" },
    files: { type: "string", default: "200" },
    reps: { type: "string", default: "5" },
  },
});

const work = mkdtempSync(join(tmpdir(), "kestrivane-html-bench-"));
try {
  execFileSync("python3", [join(root, "bench/corpus.py"), "--out", join(work, "corpus"),
                           "--files", options.files, "--megabytes", options.megabytes,
                           "--seed", "7"], { stdio: "ignore" });
  try {
    execFileSync(options.binary, ["analyze", "--path", "corpus", "--output", "out", "--no-cache",
                                  "--format", "json,html"], { cwd: work, stdio: "ignore" });
  } catch (error) {
    if (error.status !== 1 && error.status !== 2) throw error;  // 1 and 2: findings
  }
  const report = join(work, "out/report.html");
  const findings = JSON.parse(readFileSync(join(work, "out/findings.json"), "utf8")).length;
  const bytes = statSync(report).size;
  const perFinding = bytes / findings;

  const { browser, close } = await launchChromium();
  const times = [];
  try {
    for (let rep = 0; rep < Number(options.reps); ++rep) {
      const page = await browser.newPage();
      await page.goto(pathToFileURL(report).href, { waitUntil: "load" });
      times.push(await page.evaluate(() =>
        performance.getEntriesByType("navigation")[0].loadEventEnd));
      await page.close();
    }
  } finally {
    await close();
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];

  console.log(`report.html of ${findings} findings: ${bytes} bytes, ` +
              `${Math.round(perFinding)} bytes per finding (target at most 2,000)`);
  console.log(`open in headless Chromium, navigation to load end: median ${(median / 1000).toFixed(2)} s ` +
              `of ${times.length} (${times.map((t) => (t / 1000).toFixed(2)).join(", ")}) (target under 5)`);
  const met = perFinding <= 2000 && median < 5000;
  console.log(met ? "targets met" : "TARGETS MISSED");
  process.exitCode = met ? 0 : 1;
} finally {
  rmSync(work, { recursive: true, force: true });
}
