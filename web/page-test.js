// The browser build's end-to-end test: serves build-web/site/ on 127.0.0.1 and plays it in
// headless chromium at a phone's size (412 x 915, scale 2.625, touch) as a finger would:
//   - the first frame, a tap on wood's upgrade, and the upgrade kept over a reload;
//   - no sound output before the first touch, the tap's sound through Web Audio after it, and
//     none once the sound is switched off in the settings;
//   - a second load asks again for every file and gets "not modified", and the first visit
//     moves at most 1.5 MiB;
//   - hiding the page for 2 s brings no welcome-back dialog;
//   - Export downloads the save; Import takes a file from the picker, refuses one that is no
//     save and restarts the game on the export;
//   - Back closes an open dialog and leaves the player in the game;
//   - a list dragged, held still and let go stops where it was let go;
//   - the goods made up to a hide are kept when the page is then killed without unloading;
//   - no text is drawn under 12 CSS px in portrait (measured from the game's own layout, the
//     figures printed); a phone held sideways plays across its width, its text 12 px or more,
//     its taps landing where they are drawn, and its dialogs fitting the short screen;
//   - with the site's storage blocked the page says progress cannot be saved, and plays; in a
//     window that keeps nothing after it closes it says progress lasts only this session;
//   - without its .wasm or its .data the page names what did not load and offers a retry.
// Prints the figures it measured.
//
// Usage: node web/page-test.js SITE_FOLDER OUTPUT_FOLDER   (playwright-core on NODE_PATH)
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const http = require("http");
const path = require("path");
const { chromium } = require("playwright-core");

const site = path.resolve(process.argv[2] || "build-web/site");
const output = path.resolve(process.argv[3] || "build-web/test-output");
const phone = { width: 412, height: 915, scale: 2.625 };
const upgradeButton = "Row_wood/Card/UpgradeButton";
const settingsButton = "MainScreen/TopBar/SettingsButton";
const soundSetting = "Setting_sound/Button";
const exportSetting = "Setting_export/Button";
const importSetting = "Setting_import/Button";
const saveKey = "idle-crafter/preferences";
const smallestTextPx = 12;
const firstVisitLimitBytes = 1.5 * 1024 * 1024;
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

// What the server sent, one entry an answer: what the wire carried, which the page's own view
// hides (a fetch sees a revalidated file as "200").
const servedLog = [];

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath,
      [path.join(__dirname, "serve.js"), site, "--host", "127.0.0.1", "--port", "0", "--log"],
      { stdio: ["ignore", "pipe", "inherit"] });
    server.on("error", reject);
    let pending = "";
    server.stdout.on("data", (chunk) => {
      pending += chunk.toString();
      const lines = pending.split("\n");
      pending = lines.pop();
      for (const line of lines) {
        const found = /serving (http:\/\/\S+)/.exec(line);
        if (found) resolve({ server, url: found[1] });
        const answer = /^served (\d+) (\S+) (\d+)$/.exec(line);
        if (answer) servedLog.push({ status: Number(answer[1]), path: answer[2], bytes: Number(answer[3]) });
      }
    });
    server.on("exit", (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

function statusOf(url, requestPath) {
  return new Promise((resolve) => {
    const request = http.request(url, { path: requestPath, method: "GET" }, (response) => {
      response.resume();
      resolve(response.statusCode);
    });
    request.on("error", () => resolve(0));
    request.end();
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitForFrames(page, count) {
  await page.waitForFunction((count) => {
    const events = window.crafterPage && window.crafterPage.events;
    return events && events.includes("first-frame") && window.crafterPage.state().frames >= count;
  }, count, { timeout: timeoutMs, polling: 50 });
}

// Frames drawn from now on: the game goes on rather than having stopped or left.
async function framesGoOn(page) {
  const before = (await page.evaluate(() => window.crafterPage.state())).frames;
  await page.waitForFunction((before) => window.crafterPage.state().frames > before + 5, before,
    { timeout: 10000, polling: 50 }).catch(() => {});
  return (await page.evaluate(() => window.crafterPage.state())).frames > before + 5;
}

async function tap(page, id) {
  const at = await page.evaluate((id) => window.crafterPage.locate(id), id);
  if (at) await page.touchscreen.tap(at.x, at.y);
  return at !== null;
}

// The page told that it is hidden or shown again, as a switch of tabs or apps tells it.
async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

async function smallestText(page) {
  const texts = await page.evaluate(() => window.crafterPage.texts());
  let smallest = null;
  for (const text of texts) if (!smallest || text.px < smallest.px) smallest = text;
  return { smallest, count: texts.length, under: texts.filter((text) => text.px < smallestTextPx - 0.01) };
}

function reportTexts(where, measured) {
  const { smallest, count, under } = measured;
  const named = under.slice(0, 6).map((text) => `"${text.text.slice(0, 24)}" ${text.px.toFixed(1)} px`).join(", ");
  console.log(`page-test: ${where}: ${count} texts, the smallest ${smallest ? smallest.px.toFixed(1) : "-"} CSS px` +
    (under.length ? `; under ${smallestTextPx} px: ${named}${under.length > 6 ? ", ..." : ""}` : ""));
  check(count > 0 && under.length === 0, `${where}: no text is drawn under ${smallestTextPx} CSS px`);
}

// A save of a player past the tutorial who owns every crafter of the wood tab, so that its
// list is longer than the screen.
function longListSave(preferences, ids) {
  const header = preferences.split("\n")[0];
  const lines = [header, "i\tFinishedTutorial\t1", `i\t${"AutosaveIntervalSeconds"}\t300`];
  for (const id of ids) lines.push(`i\t${id}_Level\t1`);
  return lines.join("\n") + "\n";
}

// Drag a list by touch, hold still, then lift: where it was at the rest and after the lift.
async function dragRestLift(page, cdp, x, fromY, toY, restMs) {
  const point = (y) => [{ x, y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(fromY) });
  const steps = 10;
  for (let step = 1; step <= steps; step++) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(fromY + (toY - fromY) * step / steps) });
    await sleep(16);
  }
  await sleep(restMs);
  const atRest = (await page.evaluate(() => window.crafterPage.state())).scrolled;
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await sleep(1500);
  const after = (await page.evaluate(() => window.crafterPage.state())).scrolled;
  return { atRest, after };
}

// A phone's browser of its own, with a profile on disk as a real one has: its cache keeps the
// game's large files, which a browser's in-memory cache would not.
async function newPhone(size = phone) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "crafter-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args: chromiumArguments(),
    viewport: { width: size.width, height: size.height }, deviceScaleFactor: size.scale, isMobile: true, hasTouch: true,
  });
  const close = context.close.bind(context);
  context.close = async () => {
    await close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return context;
}

function chromiumArguments() {
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
  // Chromium refuses its sandbox to root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return args;
}

async function playOnAPhone(url) {
  const context = await newPhone();
  const page = context.pages()[0] || await context.newPage();
  const messages = [];
  page.on("console", (message) => messages.push(message.text()));
  page.on("pageerror", (error) => messages.push(`page error: ${error.message}`));
  servedLog.length = 0;
  try {
    const opened = Date.now();
    await page.goto(url, { waitUntil: "load", timeout: timeoutMs });
    await waitForFrames(page, 1);
    const firstFrameMs = Date.now() - opened;
    await waitForFrames(page, 5);
    const before = await page.evaluate(() => window.crafterPage.state());
    console.log(`page-test: first frame at ${phone.width} x ${phone.height} after ${firstFrameMs} ms, ` +
      `drawn by SDL's ${before.renderer} renderer`);
    check(before.levels.wood !== undefined, "the game shows wood in a new game");
    let moved = 0;
    for (const answer of servedLog) moved += answer.bytes;
    console.log(`page-test: the first visit moved ${(moved / 1024 / 1024).toFixed(2)} MiB`);
    check(moved > 0 && moved <= firstVisitLimitBytes, `the first visit moves at most 1.5 MiB (${moved} bytes)`);

    // Browsers let a page make sound only after the player's first gesture.
    const silentAtFirst = await page.evaluate(() => window.crafterPage.sound());
    check(silentAtFirst && silentAtFirst.context === "none" && silentAtFirst.started === 0,
      `no sound output before the first touch (${JSON.stringify(silentAtFirst)})`);
    check(await tap(page, upgradeButton), `${upgradeButton} can be tapped`);
    await page.waitForFunction((level) => window.crafterPage.state().levels.wood > level, before.levels.wood,
      { timeout: 10000, polling: 50 }).catch(() => {});
    const tapped = await page.evaluate(() => window.crafterPage.state());
    check(tapped.levels.wood === before.levels.wood + 1,
      `one tap upgrades wood once (level ${before.levels.wood} -> ${tapped.levels.wood})`);
    const heard = await page.evaluate(() => window.crafterPage.sound());
    check(heard.context === "running" && heard.started >= 1 && heard.decoded >= 1 && heard.lastGain > 0,
      `the first tap starts the sound output and plays through it (${JSON.stringify(heard)})`);
    reportTexts(`portrait ${phone.width} x ${phone.height}`, await smallestText(page));
    await page.screenshot({ path: path.join(output, "page-412x915.png") });

    // Leaving the page is the browser's way of closing the app: it must save on the way out.
    servedLog.length = 0;
    await page.reload({ waitUntil: "load", timeout: timeoutMs });
    await waitForFrames(page, 5);
    const after = await page.evaluate(() => window.crafterPage.state());
    check(after.levels.wood === tapped.levels.wood, `the upgrade is kept after a reload (level ${after.levels.wood})`);
    const stored = await page.evaluate((key) => window.localStorage.getItem(key), saveKey);
    check(stored !== null && stored.includes(`i\twood_Level\t${tapped.levels.wood}\n`), "local storage holds the save");
    check(!after.dialog, "a reload a moment later brings no welcome-back dialog");
    check(!(await page.evaluate(() => window.crafterPage.events.includes("session-only"))),
      "a normal window brings no notice that progress lasts only this session");
    const fetchedAgain = servedLog.filter((answer) => answer.status !== 304).map((answer) => `${answer.path} ${answer.status}`);
    check(servedLog.length >= 4 && fetchedAgain.length === 0,
      `a second load only asks again and gets "not modified" for every file` +
      (fetchedAgain.length ? ` (sent again: ${fetchedAgain.join(", ")})` : ` (${servedLog.length} answers)`));

    await setHidden(page, true);
    await sleep(2000);
    await setHidden(page, false);
    check(await framesGoOn(page), "the game goes on after 2 s hidden");
    check(!(await page.evaluate(() => window.crafterPage.state())).dialog, "2 s hidden bring no welcome-back dialog");

    check(await tap(page, settingsButton), "the settings open by touch");
    await page.waitForFunction(() => window.crafterPage.state().dialog, null, { timeout: 10000, polling: 50 }).catch(() => {});
    check((await page.evaluate(() => window.crafterPage.state())).dialog, "the settings dialog is open");
    check(await tap(page, soundSetting), "the sound can be switched off by touch");
    await page.waitForFunction(() => /\tSettingSoundOn\t0\n/.test(window.crafterPage.state().preferences), null,
      { timeout: 5000, polling: 50 }).catch(() => {});
    await page.goBack({ timeout: 5000 }).catch(() => {});
    await page.waitForFunction(() => !window.crafterPage.state().dialog, null, { timeout: 10000, polling: 50 }).catch(() => {});
    check(!(await page.evaluate(() => window.crafterPage.state())).dialog, "Back closes the dialog");
    check(new URL(page.url()).pathname === "/" && await framesGoOn(page), "... and the player is still in the game");
    const beforeSilentTap = await page.evaluate(() => window.crafterPage.sound());
    await tap(page, upgradeButton);
    await sleep(500);
    const afterSilentTap = await page.evaluate(() => window.crafterPage.sound());
    check(afterSilentTap.started === beforeSilentTap.started,
      `with the sound switched off a tap plays nothing (${beforeSilentTap.started} -> ${afterSilentTap.started} started)`);

    const errors = messages.filter((text) => /error|abort|exception/i.test(text));
    check(errors.length === 0, "the page logged no error" + (errors.length ? `: ${errors.join(" | ")}` : ""));
  } finally {
    await context.close();
  }
}

async function scrollAndKill(url) {
  const context = await newPhone();
  let page = context.pages()[0] || await context.newPage();
  try {
    await page.goto(url, { waitUntil: "load", timeout: timeoutMs });
    await waitForFrames(page, 5);
    const fresh = await page.evaluate(() => window.crafterPage.state());
    const ids = Object.keys(fresh.levels).slice(0, 12);
    // The seed goes in from a page of the same site that is not the game, so that the game's
    // own save on the way out cannot write over it.
    await page.goto(new URL("/no-game-here", url).href, { timeout: timeoutMs });
    await page.evaluate(([key, text]) => window.localStorage.setItem(key, text), [saveKey, longListSave(fresh.preferences, ids)]);
    await page.goto(url, { waitUntil: "load", timeout: timeoutMs });
    await waitForFrames(page, 10);
    const seeded = await page.evaluate(() => window.crafterPage.state());
    check(ids.every((id) => seeded.levels[id] >= 1), `a player with ${ids.length} crafters`);

    const touch = await context.newCDPSession(page);
    const x = phone.width / 2;
    const rest = await dragRestLift(page, touch, x, phone.height * 0.7, phone.height * 0.7 - 150, 300);
    const list = rest.atRest.findIndex((offset, index) => Math.abs(offset - (seeded.scrolled[index] || 0)) > 1);
    check(list >= 0, `a drag of 150 px moves a list (${JSON.stringify(seeded.scrolled)} -> ${JSON.stringify(rest.atRest)})`);
    if (list >= 0) {
      const glide = Math.abs(rest.after[list] - rest.atRest[list]);
      console.log(`page-test: after a rest of 300 ms the list moved ${glide.toFixed(1)} layout units on lifting`);
      check(glide <= 8, "a list held still before the finger lifts stops where it was let go");
    }

    // The goods made up to a hide are saved at the hide: a page killed afterwards, with no
    // unload, still has them.
    await sleep(3000);
    await setHidden(page, true);
    const atHide = await page.evaluate(() => window.crafterPage.state());
    await sleep(1000);
    const spare = await context.newPage();
    const kill = await context.newCDPSession(page);
    // The renderer dies at once and never answers, so nothing waits for an answer.
    const crashed = new Promise((resolve) => page.once("crash", resolve));
    kill.send("Page.crash").catch(() => {});
    await Promise.race([crashed, sleep(10000)]);
    page = spare;
    // The save as the kill left it, read before a game opens on it: once the game runs, its
    // crafters may use up some of the goods again.
    await page.goto(new URL("/no-game-here", url).href, { timeout: timeoutMs });
    const left = await page.evaluate((key) => window.localStorage.getItem(key) || "", saveKey);
    const storedAmount = (id) => {
      const found = new RegExp(`\\t${id}_Amount\\t([^\\n]*)\\n`).exec(left);
      return found ? Number(found[1]) : NaN;
    };
    const made = ids.filter((id) => atHide.balances[id] > seeded.balances[id] + 0.5);
    const kept = made.filter((id) => storedAmount(id) * (1 + 1e-12) >= atHide.balances[id]);
    check(made.length > 0 && kept.length === made.length,
      `the goods made before a hide survive a kill without unload (${kept.length} of ${made.length} balances kept)`);
    await page.goto(url, { waitUntil: "load", timeout: timeoutMs });
    await waitForFrames(page, 5);
    check(await framesGoOn(page), "... and the game plays on from that save");
  } finally {
    await context.close();
  }
}

async function hintSays(page, pattern) {
  await page.waitForFunction((source) => window.crafterPage.texts().some((text) => new RegExp(source).test(text.text)),
    pattern.source, { timeout: 10000, polling: 50 }).catch(() => {});
  const texts = await page.evaluate(() => window.crafterPage.texts());
  return texts.map((text) => text.text).find((text) => pattern.test(text)) || "";
}

// Export hands the save to the browser as a download, Import takes a file from the picker,
// refuses one that is not a save and restarts the game on one that is.
async function exportAndImport(url) {
  const context = await newPhone();
  const page = context.pages()[0] || await context.newPage();
  const exported = path.join(output, "exported-save.json");
  try {
    await page.goto(url, { waitUntil: "load", timeout: timeoutMs });
    await waitForFrames(page, 5);
    await tap(page, upgradeButton);
    await page.waitForFunction(() => window.crafterPage.state().levels.wood === 2, null, { timeout: 10000, polling: 50 })
      .catch(() => {});
    await tap(page, settingsButton);
    await page.waitForFunction(() => window.crafterPage.state().dialog, null, { timeout: 10000, polling: 50 }).catch(() => {});
    const download = page.waitForEvent("download", { timeout: 10000 }).catch(() => null);
    check(await tap(page, exportSetting), "Export can be tapped in the settings");
    const file = await download;
    check(file && /^idle-crafter-save-\d{8}T\d{6}Z\.json$/.test(file.suggestedFilename()),
      `Export downloads idle-crafter-save-<time>.json (${file ? file.suggestedFilename() : "no download"})`);
    if (file) await file.saveAs(exported);
    const text = file ? fs.readFileSync(exported, "utf8") : "";
    check(/"idle-crafter save"/.test(text) && /wood_Level/.test(text), "... which holds the save");
    check(/^Downloaded idle-crafter-save-/.test(await hintSays(page, /^Downloaded /)), "... and the game says so");

    await page.goBack({ timeout: 5000 }).catch(() => {});
    await tap(page, upgradeButton);
    await page.waitForFunction(() => window.crafterPage.state().levels.wood === 3, null, { timeout: 10000, polling: 50 })
      .catch(() => {});
    await tap(page, settingsButton);
    await page.waitForFunction(() => window.crafterPage.state().dialog, null, { timeout: 10000, polling: 50 }).catch(() => {});
    const chooseFile = async (name, contents) => {
      const chooser = page.waitForEvent("filechooser", { timeout: 10000 }).catch(() => null);
      await tap(page, importSetting);
      const picker = await chooser;
      if (picker) await picker.setFiles({ name, mimeType: "application/json", buffer: Buffer.from(contents) });
      return picker !== null;
    };
    check(await chooseFile("not-a-save.json", "{\"hello\": 1}"), "Import opens the browser's file picker");
    const refused = await hintSays(page, /^Import refused/);
    check(refused !== "" && (await page.evaluate(() => window.crafterPage.state())).levels.wood === 3,
      `a file that is no save is refused and changes nothing ("${refused}")`);
    const cut = text.slice(0, Math.floor(text.length / 2));
    await chooseFile("cut-short.json", cut);
    check((await page.evaluate(() => window.crafterPage.state())).levels.wood === 3, "a save cut short is refused too");
    await chooseFile("idle-crafter-save.json", text);
    await page.waitForFunction(() => window.crafterPage.state().levels.wood === 2, null, { timeout: 10000, polling: 50 })
      .catch(() => {});
    check((await page.evaluate(() => window.crafterPage.state())).levels.wood === 2,
      "importing the export brings its game back (wood level 3 -> 2)");
    check(/^Imported the save/.test(await hintSays(page, /^Imported the save/)), "... and the game says so");
    const before = await page.evaluate((key) => window.localStorage.getItem(key), saveKey + ".before-import");
    check(before !== null && before.includes("i\twood_Level\t3\n"), "... and keeps the save it replaced");
    check(await framesGoOn(page), "... and plays on");
    await page.reload({ waitUntil: "load", timeout: timeoutMs });
    await waitForFrames(page, 5);
    check((await page.evaluate(() => window.crafterPage.state())).levels.wood === 2, "the imported game is the one kept");
  } finally {
    await context.close();
  }
}

// A phone held sideways plays the game across its width: the canvas is the whole viewport
// (not a taller picture squeezed into it), no text is under 12 CSS px, a tap lands where it
// is drawn, and a dialog fits the short screen with its close button on it and a shade that
// takes a tap beside the panel.
async function landscape(url) {
  const sideways = { width: phone.height, height: phone.width, scale: phone.scale };
  const context = await newPhone(sideways);
  const page = context.pages()[0] || await context.newPage();
  try {
    await page.goto(url, { waitUntil: "load", timeout: timeoutMs });
    await waitForFrames(page, 5);
    const fresh = await page.evaluate(() => window.crafterPage.state());
    await page.goto(new URL("/no-game-here", url).href, { timeout: timeoutMs });
    const ids = Object.keys(fresh.levels).slice(0, 6);
    await page.evaluate(([key, text]) => window.localStorage.setItem(key, text), [saveKey, longListSave(fresh.preferences, ids)]);
    await page.goto(url, { waitUntil: "load", timeout: timeoutMs });
    await waitForFrames(page, 10);
    const canvas = await page.evaluate(() => {
      const element = document.getElementById("canvas");
      const box = element.getBoundingClientRect();
      return { width: element.width, height: element.height, shownWidth: box.width, shownHeight: box.height };
    });
    const expected = { width: Math.round(sideways.width * sideways.scale), height: Math.round(sideways.height * sideways.scale) };
    check(Math.abs(canvas.width - expected.width) <= 2 && Math.abs(canvas.height - expected.height) <= 2 &&
          canvas.shownWidth === sideways.width && canvas.shownHeight === sideways.height,
      `landscape: the game draws the whole viewport at the phone's density (${canvas.width} x ${canvas.height} pixels)`);
    reportTexts(`landscape ${sideways.width} x ${sideways.height}`, await smallestText(page));
    await page.screenshot({ path: path.join(output, "page-915x412.png") });

    const before = await page.evaluate(() => window.crafterPage.state());
    check(await tap(page, upgradeButton), "landscape: wood's upgrade is on the screen");
    await page.waitForFunction((level) => window.crafterPage.state().levels.wood > level, before.levels.wood,
      { timeout: 10000, polling: 50 }).catch(() => {});
    const upgraded = await page.evaluate(() => window.crafterPage.state());
    check(upgraded.levels.wood === before.levels.wood + 1, "landscape: a tap upgrades wood once");

    check(await tap(page, settingsButton), "landscape: the settings open by touch");
    await page.waitForFunction(() => window.crafterPage.state().dialog, null, { timeout: 10000, polling: 50 }).catch(() => {});
    const close = await page.evaluate(() => window.crafterPage.locate("SettingsDialog/Panel/CloseButton"));
    check(close !== null && close.y > 0 && close.y < sideways.height && close.x > 0 && close.x < sideways.width,
      `landscape: the dialog's close button is on the screen (${JSON.stringify(close)})`);
    reportTexts(`landscape settings`, await smallestText(page));
    await page.screenshot({ path: path.join(output, "page-915x412-settings.png") });
    // Beside the panel, on the header's Sell all: the shade takes the tap and closes the
    // dialog, and nothing is sold.
    await sleep(1500);
    const sellAll = await page.evaluate(() => window.crafterPage.locate("SellAllButton"));
    const unsold = await page.evaluate(() => window.crafterPage.state());
    check(sellAll !== null && close !== null && sellAll.x > close.x + 40 && unsold.balances.wood > 0,
      `landscape: Sell all lies beside the dialog's panel (${JSON.stringify(sellAll)}), with wood to sell`);
    if (sellAll) await page.touchscreen.tap(sellAll.x, sellAll.y);
    await page.waitForFunction(() => !window.crafterPage.state().dialog, null, { timeout: 10000, polling: 50 }).catch(() => {});
    const beside = await page.evaluate(() => window.crafterPage.state());
    check(!beside.dialog && beside.balances.wood >= unsold.balances.wood,
      `landscape: a tap beside the dialog closes it and sells nothing (wood ${unsold.balances.wood} -> ${beside.balances.wood})`);
  } finally {
    await context.close();
  }
}

async function blockedStorage(url) {
  const context = await newPhone();
  // As a browser that blocks the site's data answers the page's first touch of its storage.
  await context.addInitScript(() => {
    Object.defineProperty(window, "localStorage", {
      configurable: true,
      get() { throw new DOMException("Access is denied for this document.", "SecurityError"); },
    });
  });
  const page = context.pages()[0] || await context.newPage();
  try {
    await page.goto(url, { waitUntil: "load", timeout: timeoutMs });
    await waitForFrames(page, 10);
    const texts = (await page.evaluate(() => window.crafterPage.texts())).map((text) => text.text).join(" | ");
    check(texts.includes("Your progress could not be saved"), "blocked storage: the page says progress cannot be saved");
    check(/lasts only while this page stays open/.test(texts), "... and for how long it lasts");
    check(await framesGoOn(page), "... and the game plays on");
    await page.screenshot({ path: path.join(output, "page-storage-blocked.png") });
  } finally {
    await context.close();
  }
}

// A window that keeps nothing after it closes (a private one) lets the page use local storage
// but refuses its file storage: the page says that progress lasts only this session, and
// plays on; in a normal window it says nothing of the kind.
async function sessionOnlyStorage(url) {
  const context = await newPhone();
  await context.addInitScript(() => {
    navigator.storage.getDirectory = () => Promise.reject(new DOMException("The operation is insecure.", "SecurityError"));
  });
  const page = context.pages()[0] || await context.newPage();
  try {
    await page.goto(url, { waitUntil: "load", timeout: timeoutMs });
    await waitForFrames(page, 10);
    const said = await hintSays(page, /lasts only this session/);
    check(said !== "", "a private window: the page says progress lasts only this session");
    check(await framesGoOn(page), "... and the game plays on");
    await page.screenshot({ path: path.join(output, "page-private-window.png") });
  } finally {
    await context.close();
  }
}

async function missingFile(url, name, named) {
  const context = await newPhone();
  await context.route(`**/${name}`, (route) => route.fulfill({ status: 404, body: "not found" }));
  const page = context.pages()[0] || await context.newPage();
  try {
    await page.goto(url, { waitUntil: "load", timeout: timeoutMs });
    await page.waitForFunction(() => window.crafterPage && window.crafterPage.problem, null, { timeout: 30000, polling: 100 })
      .catch(() => {});
    const problem = await page.evaluate(() => window.crafterPage.problem);
    const retry = await page.evaluate(() => !document.getElementById("problem-retry").hidden);
    check(problem.includes(named) && retry, `without ${name} the page says so and offers a retry ("${problem}")`);
    await page.screenshot({ path: path.join(output, `page-without-${name.replace(/\W+/g, "-")}.png`) });
  } finally {
    await context.close();
  }
}

async function main() {
  fs.mkdirSync(output, { recursive: true });
  const { server, url } = await startServer();
  try {
    // The server hands out the folder's files and nothing above it, however the path is written.
    for (const outside of ["/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/..%2fpage-test.js", "/%00"]) {
      const code = await statusOf(url, outside);
      check(code === 403 || code === 404 || code === 400, `the server refuses ${outside} (${code})`);
    }
    check(await statusOf(url, "/crafter_page.wasm") === 200, "the server serves the game's files");

    await playOnAPhone(url);
    await scrollAndKill(url);
    await exportAndImport(url);
    await landscape(url);
    await blockedStorage(url);
    await sessionOnlyStorage(url);
    await missingFile(url, "crafter_page.wasm", "crafter_page.wasm");
    await missingFile(url, "crafter_page.data", "crafter_page.data");

    let raw = 0;
    let packed = 0;
    for (const name of fs.readdirSync(site)) {
      if (/\.(gz|br)$/.test(name)) continue;
      const file = path.join(site, name);
      raw += fs.statSync(file).size;
      const smaller = [".br", ".gz"].map((suffix) => file + suffix).filter((copy) => fs.existsSync(copy));
      packed += Math.min(fs.statSync(file).size, ...smaller.map((copy) => fs.statSync(copy).size));
    }
    console.log(`page-test: the page weighs ${(raw / 1024 / 1024).toFixed(2)} MiB, ` +
      `${(packed / 1024 / 1024).toFixed(2)} MiB compressed`);
  } finally {
    server.kill();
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
