// Debian's chromium, started headless by puppeteer-core with a fresh profile that is removed
// on close. The browser comes from KESTRIVANE_CHROMIUM (default /usr/bin/chromium).

import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import puppeteer from "puppeteer-core";

export async function launchChromium() {
  const userDataDir = mkdtempSync(join(tmpdir(), "kestrivane-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.KESTRIVANE_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir,
    // A machine busy with builds can take minutes over axe-core on a large report.
    protocolTimeout: 600000,
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}
