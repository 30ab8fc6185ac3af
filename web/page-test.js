// The browser build's end-to-end test: serves build-web/site/ on 127.0.0.1, opens it in
// headless chromium at a phone's size, waits for the first frame, taps wood's upgrade button
// as a finger would, reloads the page (leaving it saves the game) and checks, from the page's
// state and from a screenshot, that the upgrade was kept. Prints the figures it measured.
//
// Usage: node web/page-test.js SITE_FOLDER OUTPUT_FOLDER   (playwright-core on NODE_PATH)
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");

const site = path.resolve(process.argv[2] || "build-web/site");
const output = path.resolve(process.argv[3] || "build-web/test-output");
const phone = { width: 412, height: 915, scale: 2.625 };
const upgradeButton = "Row_wood/Card/UpgradeButton";
const timeoutMs = 120000;
let failures = 0;
let passes = 0;

function check(condition, what) {
  if (condition) {
    passes++;
    console.log(`  ok: ${what}`);
  } else {
    failures++;
    console.log(`  FAILED: ${what}`);
  }
}

function chromiumPath() {
  for (const candidate of ["/usr/lib/chromium/chromium", "/usr/bin/chromium"]) {
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error("no chromium found: run CRAFTER_WITH_WEB=1 scripts/setup");
}

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(__dirname, "serve.js"), site, "--host", "127.0.0.1", "--port", "0"],
      { stdio: ["ignore", "pipe", "inherit"] });
    server.on("error", reject);
    server.stdout.on("data", (chunk) => {
      const found = /serving (http:\/\/\S+)/.exec(chunk.toString());
      if (found) resolve({ server, url: found[1] });
    });
    server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

async function waitForFrames(page, count) {
  await page.waitForFunction((count) => {
    const events = window.crafterPage && window.crafterPage.events;
    return events && events.includes("first-frame") && window.crafterPage.state().frames >= count;
  }, count, { timeout: timeoutMs, polling: 50 });
}

async function main() {
  fs.mkdirSync(output, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "crafter-chromium-"));
  const { server, url } = await startServer();
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
  // Chromium refuses its sandbox to root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args,
    viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.scale,
    isMobile: true, hasTouch: true,
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    const messages = [];
    page.on("console", (message) => messages.push(message.text()));
    page.on("pageerror", (error) => messages.push(`page error: ${error.message}`));

    // The server hands out the folder's files and nothing above it, however the path is written.
    const http = require("http");
    const status = (requestPath) => new Promise((resolve) => {
      const request = http.request(url, { path: requestPath, method: "GET" }, (response) => {
        response.resume();
        resolve(response.statusCode);
      });
      request.on("error", () => resolve(0));
      request.end();
    });
    for (const outside of ["/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/..%2fpage-test.js", "/%00"]) {
      const code = await status(outside);
      check(code === 403 || code === 404 || code === 400, `the server refuses ${outside} (${code})`);
    }
    check(await status("/crafter_page.wasm") === 200, "the server serves the game's files");

    const opened = Date.now();
    await page.goto(url, { waitUntil: "load", timeout: timeoutMs });
    await waitForFrames(page, 1);
    const firstFrameMs = Date.now() - opened;
    await waitForFrames(page, 5);
    const before = await page.evaluate(() => window.crafterPage.state());
    console.log(`page-test: first frame after ${firstFrameMs} ms, drawn by SDL's ${before.renderer} renderer`);
    check(before.levels.wood !== undefined, "the game shows wood in a new game");

    const at = await page.evaluate((id) => window.crafterPage.locate(id), upgradeButton);
    check(at !== null, `${upgradeButton} can be tapped`);
    if (at === null) throw new Error("nothing to tap");
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForFunction((level) => window.crafterPage.state().levels.wood > level, before.levels.wood,
      { timeout: 10000, polling: 50 }).catch(() => {});
    const tapped = await page.evaluate(() => window.crafterPage.state());
    check(tapped.levels.wood === before.levels.wood + 1,
      `one tap upgrades wood once (level ${before.levels.wood} -> ${tapped.levels.wood})`);

    // Leaving the page is the browser's way of closing the app: it must save on the way out.
    await page.reload({ waitUntil: "load", timeout: timeoutMs });
    await waitForFrames(page, 5);
    const after = await page.evaluate(() => window.crafterPage.state());
    check(after.levels.wood === tapped.levels.wood, `the upgrade is kept after a reload (level ${after.levels.wood})`);
    check(after.preferences.includes(`i\twood_Level\t${tapped.levels.wood}\n`),
      "the saved game in local storage holds wood's new level");
    const stored = await page.evaluate(() => window.localStorage.getItem("idle-crafter/preferences"));
    check(stored !== null && stored.includes(`i\twood_Level\t${tapped.levels.wood}\n`),
      "local storage itself holds the save");

    const shot = path.join(output, "page-412x915.png");
    await page.screenshot({ path: shot });
    const size = fs.statSync(shot).size;
    check(size > 20000, `a screenshot of the kept game was written to ${path.relative(process.cwd(), shot)}`);

    const errors = messages.filter((text) => /error|abort|exception/i.test(text));
    check(errors.length === 0, "the page logged no error" + (errors.length ? `: ${errors.join(" | ")}` : ""));
    let download = 0;
    for (const name of fs.readdirSync(site)) download += fs.statSync(path.join(site, name)).size;
    console.log(`page-test: the page downloads ${(download / 1024 / 1024).toFixed(2)} MiB`);
  } finally {
    await context.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().then(() => {
  console.log(`page-test: ${passes} passed, ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}, (error) => {
  console.log(`page-test: ${error.stack || error}`);
  console.log(`page-test: ${passes} passed, ${failures + 1} failed`);
  process.exit(1);
});
