// The browser build, end to end in headless Chromium: the page loads from a
// local server and shows the entry scene; start and level 1 are tapped on
// the canvas, the player fires with Space for a few seconds, the screenshot
// shows the battle; the battle is left to end (nobody dodges) and writes its
// results; after a reload the game finds them in the browser's storage. A
// second tab waits for the first; a failed read of the save saves nothing and
// says so; full storage is shown once.
//
//   node tests/web/e2e.mjs PAGE_DIR [SCREENSHOT.png [DESKTOP_ENTRY.png]]
// With the desktop's screenshot of the entry scene (1136x640, a fresh save)
// the page's entry scene at the same size is held against it pixel by pixel.
// Needs playwright-core on NODE_PATH and chromium on PATH. Prints the load
// time and the package size; exit 0 when every check holds.
import { createRequire } from "node:module";
import { createServer } from "node:http";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { keysCanBeRebound, pageTextsFollowTheLanguage } from "./shell-settings.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

const pageDir = path.resolve(process.argv[2] || "build-web/page");
const shotPath = process.argv[3] || path.join(pageDir, "..", "web-e2e-battle.png");
const desktopShot = process.argv[4];
const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

// --- A static server on 127.0.0.1 ------------------------------------------
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png" };
const server = createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
  const file = path.join(pageDir, name === "/" ? "index.html" : name);
  if (!file.startsWith(pageDir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404); res.end(); return;
  }
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const url = `http://127.0.0.1:${server.address().port}/`;

function chromiumPath() {
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try { return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error("no chromium on PATH");
}

const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio"],
});
const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
const page = await context.newPage();
const consoleLines = [];
page.on("console", (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
page.on("pageerror", (e) => consoleLines.push(`pageerror: ${e.message}`));

const buttons = () => page.evaluate(() => window.rotorfall.buttons());
async function waitForButton(image, timeout = 10000) {
  await page.waitForFunction((img) => window.rotorfall && window.rotorfallShownAt &&
                                      window.rotorfall.buttons().includes(img), image, { timeout });
}
async function tapButton(image) {
  await waitForButton(image);
  const at = await page.evaluate((img) => window.rotorfall.buttonAt(img), image);
  await page.mouse.click(at.x, at.y);
}
async function storeEntries() {
  const text = await page.evaluate(() => window.rotorfall.storeText());
  const out = {};
  for (const line of text.split("\n").slice(1)) {
    const [kind, key, value] = line.split("\t");
    if (key) out[key] = kind === "i" ? Number(value) : value;
  }
  return out;
}
// Pixels of a screenshot, decoded by the browser itself.
async function pixelSummary(png, region, on = page) {
  return on.evaluate(async ({ data, region }) => {
    const blob = new Blob([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], { type: "image/png" });
    const bitmap = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    const r = region || { x: 0, y: 0, w: bitmap.width, h: bitmap.height };
    const px = g.getImageData(r.x, r.y, r.w, r.h).data;
    const colours = new Set();
    let lit = 0, sum = [0, 0, 0];
    for (let i = 0; i < px.length; i += 4) {
      colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
      if (px[i] + px[i + 1] + px[i + 2] > 30) lit++;
      sum[0] += px[i]; sum[1] += px[i + 1]; sum[2] += px[i + 2];
    }
    const n = px.length / 4;
    return { colours: colours.size, litShare: lit / n, mean: sum.map((s) => s / n) };
  }, { data: png.toString("base64"), region });
}

// --- Saved progress: one tab at a time, a read that fails, a full storage -------
// Each check plays in pages of its own; none of them logs into consoleLines.
async function entriesOf(p) {
  const text = await p.evaluate(() => window.rotorfall.storeText());
  const out = {};
  for (const line of text.split("\n").slice(1)) {
    const [kind, key, value] = line.split("\t");
    if (kind === "i" || kind === "s") out[key] = kind === "i" ? Number(value) : value;
  }
  return out;
}
const started = (p) => p.waitForFunction(() => window.rotorfallShownAt, null, { timeout: 20000 });
const grantGold = (p) => p.evaluate(() => window.Module.ccall("rf_grant_gold", null, [], []));
async function goldBecomes(p, gold) {
  await p.waitForFunction((g) => window.rotorfall.storeText().includes(`i\tGOLD_NUM\t${g}\n`), gold,
                          { timeout: 10000 });
}

// A second tab of the page waits for the first instead of playing against its save.
async function secondTabWaitsForTheFirst(saved) {
  const other = await context.newPage();
  await other.goto(url);
  await other.waitForSelector("#elsewhere", { state: "visible", timeout: 20000 });
  await other.waitForTimeout(1000);
  check(!(await other.evaluate(() => window.rotorfallShownAt)),
        "a second tab says the game is open in another tab, and does not start");
  await page.goto("about:blank"); // the first tab goes away
  await started(other);
  check(await other.isHidden("#elsewhere"), "once the first tab is gone the second one starts by itself");
  check((await entriesOf(other)).KEY_BEST === saved.KEY_BEST, "and reads the first one's save");
  await page.goto(url);
  await page.waitForSelector("#elsewhere", { state: "visible", timeout: 20000 });
  await other.close();
  await started(page);
  check(await page.isHidden("#elsewhere"), "the first tab, reopened while the second played, starts when it closes");
}

// The read of the save fails once: the game plays, says so, and saves nothing,
// so the save it could not read is still there for the next page.
async function failedReadSavesNothing() {
  const own = await browser.newContext();
  const first = await own.newPage();
  await first.goto(url);
  await started(first);
  await grantGold(first);
  await goldBecomes(first, 1000000);
  await grantGold(first);
  await goldBecomes(first, 2000000);
  await first.waitForFunction(() => window.rotorfall.saves() > 0 && !window.rotorfall.saveRunning(), null,
                              { timeout: 10000 });
  await first.close();

  const broken = await own.newPage();
  await broken.addInitScript(() => {
    const real = IDBIndex.prototype.openKeyCursor;
    let failed = false;
    IDBIndex.prototype.openKeyCursor = function (...args) {
      if (!failed) { failed = true; throw new DOMException("The disk could not be read", "UnknownError"); }
      return real.apply(this, args);
    };
  });
  await broken.goto(url);
  await started(broken);
  await broken.waitForSelector("#storage", { state: "visible", timeout: 5000 });
  const said = await broken.textContent("#storage");
  check(/could not be read/.test(said) && /nothing is saved/.test(said),
        `a failed read of the save is shown on the page ("${said.slice(0, 60)}…")`);
  await grantGold(broken); // a save the game asks for, from the empty store it started with
  await goldBecomes(broken, 1000000);
  await broken.waitForTimeout(1500);
  check(await broken.evaluate(() => window.rotorfall.saves()) === 0, "after a failed read nothing is saved");
  await broken.close();

  const after = await own.newPage();
  await after.goto(url);
  await started(after);
  const gold = (await entriesOf(after)).GOLD_NUM;
  check(gold === 2000000, `the save that could not be read is still there (gold ${gold})`);
  await own.close();
}

// Storage that refuses every write: the player is told once, and plays on.
async function fullStorageIsShownOnce() {
  const own = await browser.newContext();
  const full = await own.newPage();
  await full.addInitScript(() => {
    IDBObjectStore.prototype.put = function () {
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    };
  });
  await full.goto(url);
  await started(full);
  await grantGold(full);
  await full.waitForSelector("#storage", { state: "visible", timeout: 10000 });
  const said = await full.textContent("#storage");
  await full.click("#storage"); // the player clicks it away
  await grantGold(full);
  await goldBecomes(full, 2000000);
  await full.waitForTimeout(1500);
  const told = await full.evaluate(() => window.rotorfallStorageProblems);
  check(/full/.test(said) && told === 1 && await full.isHidden("#storage"),
        `full storage is shown once (${told} times: "${said.slice(0, 60)}…")`);
  const frames = await full.evaluate(() => window.rotorfall.frames());
  await full.waitForTimeout(300);
  check(await full.evaluate(() => window.rotorfall.frames()) > frames, "the game plays on with full storage");
  await own.close();
}

// A browser without the Web Locks API still keeps a second tab off the save
// (the page falls back on a lease in localStorage with a heartbeat).
async function secondTabWaitsWithoutWebLocks() {
  const own = await browser.newContext();
  await own.addInitScript(() => { delete Navigator.prototype.locks; });
  const first = await own.newPage();
  await first.goto(url);
  await started(first);
  check(await first.evaluate(() => navigator.locks === undefined), "the page runs without navigator.locks");
  await grantGold(first);
  await goldBecomes(first, 1000000);
  await first.waitForFunction(() => window.rotorfall.saves() > 0 && !window.rotorfall.saveRunning(), null,
                              { timeout: 10000 });
  const second = await own.newPage();
  await second.goto(url);
  await second.waitForSelector("#elsewhere", { state: "visible", timeout: 20000 });
  await second.waitForTimeout(1500);
  check(!(await second.evaluate(() => window.rotorfallShownAt)),
        "without Web Locks a second tab says the game is open in another tab, and does not start");
  await first.close();
  await started(second);
  check(await second.isHidden("#elsewhere"), "without Web Locks the second tab starts once the first is gone");
  const gold = (await entriesOf(second)).GOLD_NUM;
  check(gold === 1000000, `and reads what the first one saved (gold ${gold})`);
  await own.close();
}

// A browser without IndexedDB: the game starts and plays from memory, and
// the page says that nothing is saved.
async function noIndexedDbStillPlays() {
  const own = await browser.newContext();
  await own.addInitScript(() => {
    for (const name of ["indexedDB", "webkitIndexedDB", "mozIndexedDB", "msIndexedDB"]) {
      try { delete window[name]; } catch (e) { /* not there */ }
      try { Object.defineProperty(window, name, { value: undefined, configurable: true }); } catch (e) { /* fixed */ }
    }
  });
  const p = await own.newPage();
  await p.goto(url);
  await started(p);
  check(await p.evaluate(() => !window.indexedDB), "the page runs without indexedDB");
  await p.waitForSelector("#storage", { state: "visible", timeout: 5000 });
  const said = await p.textContent("#storage");
  check(/nothing is saved/.test(said), `without IndexedDB the page says nothing is saved ("${said.slice(0, 60)}…")`);
  const frames = await p.evaluate(() => window.rotorfall.frames());
  await p.waitForTimeout(300);
  check(await p.evaluate(() => window.rotorfall.frames()) > frames, "without IndexedDB the game plays");
  await grantGold(p);
  await goldBecomes(p, 1000000);
  await own.close();
}

async function savedProgressChecks(saved) {
  await secondTabWaitsForTheFirst(saved);
  await failedReadSavesNothing();
  await fullStorageIsShownOnce();
  await secondTabWaitsWithoutWebLocks();
  await noIndexedDbStillPlays();
}

// --- Keys and their hints, the volume, a gamepad, a lost WebGL context ---------
// Each check plays level 1 in a page of its own (a fresh profile: the first
// upgrade level, so the specials from the left are lock, lock, big fire 2).
async function battlePage(init) {
  const ctx = await browser.newContext({ viewport: { width: 1136, height: 640 } });
  if (init) await ctx.addInitScript(init);
  const p = await ctx.newPage();
  p.on("pageerror", (e) => consoleLines.push(`pageerror: ${e.message}`));
  const own = [];
  pageConsoles.set(p, own);
  p.on("console", (m) => own.push(`${m.type()}: ${m.text()}`));
  await p.goto(url + "?seed=7");
  await enterBattle(p);
  return { ctx, p };
}
// From a page that is loading to level 1's battle: start, then the first level.
async function enterBattle(p) {
  await started(p);
  for (const image of ["btn_start_en.png", "notPassYet.png"]) {
    await p.waitForFunction((img) => window.rotorfall.buttons().includes(img), image, { timeout: 10000 });
    const at = await p.evaluate((img) => window.rotorfall.buttonAt(img), image);
    await p.mouse.click(at.x, at.y);
  }
  await p.waitForFunction(() => window.rotorfall.buttons().includes("btn_fire.png"), null, { timeout: 10000 });
  await p.waitForTimeout(300);
}
const pageConsoles = new Map();
const consoleOf = (p) => pageConsoles.get(p) || [];
const shownTexts = (p) => p.evaluate(() => window.rotorfall.shownTexts());
const hintLabels = (p) => p.evaluate(() => window.rotorfall.hints().map((h) => h.label).sort().join(" "));
async function textShows(p, text) {
  return p.waitForFunction((t) => window.rotorfall.shownTexts().includes(t), text, { timeout: 3000 })
    .then(() => true, () => false);
}

// 1 2 3 press the specials from the left, E the shield, Space fire; each
// button's hint goes once its key was used; - and = step the saved volume.
const FLIGHT_HINT = "Arrows / WASD / drag";
async function keysMatchTheScreen() {
  const { ctx, p } = await battlePage();
  const all = await p.evaluate(() => window.rotorfall.hints());
  check(all.some((h) => h.label === FLIGHT_HINT), "one hint says how to fly");
  const hints = all.filter((h) => h.label !== FLIGHT_HINT);
  check(hints.map((h) => h.label).sort().join(" ") === "3 E Space",
        `the HUD's unlocked buttons show their key hints, the locked specials none (${hints.map((h) => h.label)})`);
  const fire = await p.evaluate(() => window.rotorfall.buttonAt("btn_fire.png"));
  const space = hints.find((h) => h.label === "Space");
  check(space && Math.abs(space.x - fire.x) < 40 && space.y < fire.y && fire.y - space.y < 80,
        "the Space hint sits on the fire button");
  const buttonHints = async () => (await hintLabels(p)).split(" ").filter((l) => /^[0-9A-Za-z]+$/.test(l) &&
    !FLIGHT_HINT.split(" ").includes(l)).join(" ");

  await p.keyboard.press("Digit1");
  check(await textShows(p, "Unlocked on level 5"), "key 1 presses the leftmost button (big fire 3's lock)");
  check(await buttonHints() === "3 E Space", "a key on a locked button teaches nothing: the hints stay");
  await p.keyboard.press("Digit2");
  check(await textShows(p, "Unlocked on level 2"), "key 2 presses the next one (big fire 1's lock)");
  await p.keyboard.press("Digit3");
  await p.keyboard.press("KeyE");
  await p.keyboard.press("Space");
  await p.waitForTimeout(200);
  const battle = await p.evaluate(() => window.rotorfall.battle());
  check(battle.cooling.bigFire2 && battle.cooling.shield, "key 3 fires big fire 2, E raises the shield");
  check(await buttonHints() === "", "every button's hint is gone once its key was used");
  check(/\nhints_used = fire shield special3\n/.test(await p.evaluate(() => window.rotorfall.settings())),
        "the keys used are remembered in the settings");

  check(!("MASTER_VOLUME" in await entriesOf(p)), "the volume is no entry of the game's store");
  await p.keyboard.press("Minus");
  await p.keyboard.press("Minus");
  await p.keyboard.press("Equal");
  await p.waitForTimeout(200);
  const kept = await p.evaluate(() => window.localStorage.getItem("rotorfall-settings") || "");
  check(/\nmaster = 9\n/.test(kept), "- - = leave the volume one step down, kept in the page's settings");
  check(!("MASTER_VOLUME" in await entriesOf(p)), "and not in the game's store");
  check(/Volume 90%/.test(await p.textContent("#notice")), "the page says the new volume");
  await ctx.close();
}

// The world takes the page's shape at start: 640 points high, as wide as the
// viewport's shape (4:3 and 20:9 here), and the screen fills the page.
async function worldMatchesTheViewport() {
  for (const [w, h, world] of [[1024, 768, [853, 640]], [1600, 720, [1422, 640]]]) {
    const ctx = await browser.newContext({ viewport: { width: w, height: h } });
    const p = await ctx.newPage();
    p.on("pageerror", (e) => consoleLines.push(`pageerror: ${e.message}`));
    await p.goto(url + "?seed=7");
    await started(p);
    const got = await p.evaluate(() => window.rotorfall.world());
    check(got[0] === world[0] && got[1] === world[1], `a ${w}x${h} page makes a ${world} world (${got})`);
    await ctx.close();
  }
}

// After the viewport changes shape the screen shown keeps its world, between
// bars, and taps still land on its buttons; the next screen is built for the
// new shape: 16:9 to 4:3 on the title (the level select 853 points wide, its
// next-page button 100 points in from the right edge), then 20:9 there (the
// title again, 1422 wide).
async function theNextScreenTakesTheViewportsNewShape() {
  const ctx = await browser.newContext({ viewport: { width: 1136, height: 640 } });
  const p = await ctx.newPage();
  p.on("pageerror", (e) => consoleLines.push(`pageerror: ${e.message}`));
  await p.goto(url + "?seed=7");
  await started(p);
  const world = async () => (await p.evaluate(() => window.rotorfall.world())).join("x");
  const showing = (image) => p.waitForFunction((img) => window.rotorfall.buttons().includes(img), image,
                                               { timeout: 10000 });
  const press = async (image) => {
    await showing(image);
    const at = await p.evaluate((img) => window.rotorfall.buttonAt(img), image);
    await p.mouse.click(at.x, at.y);
  };
  const resized = (w, h) => p.waitForFunction(([w, h]) => {
    const c = document.getElementById("canvas"), dpr = window.devicePixelRatio || 1;
    return c.width === Math.round(w * dpr) && c.height === Math.round(h * dpr);
  }, [w, h], { timeout: 5000 });
  await showing("btn_start_en.png");
  check(await world() === "1136x640", `a 1136x640 page starts with a 1136x640 world (${await world()})`);
  const start0 = await p.evaluate(() => window.rotorfall.buttonAt("btn_start_en.png"));

  await p.setViewportSize({ width: 1024, height: 768 });
  await resized(1024, 768);
  check(await world() === "1136x640", `the title shown when the page turns 4:3 keeps its world (${await world()})`);
  const start = await p.evaluate(() => window.rotorfall.buttonAt("btn_start_en.png"));
  // The same title at 1024 / 1136 of its size: 577 pixels high, 95.5 of bar above it.
  const k = 1024 / 1136, bar = (768 - 640 * k) / 2;
  check(Math.abs(start.x - start0.x * k) < 1.5 && Math.abs(start.y - (bar + start0.y * k)) < 1.5,
        `the title is drawn smaller between bars (start from ${start0.x.toFixed(1)}, ${start0.y.toFixed(1)} ` +
        `to ${start.x.toFixed(1)}, ${start.y.toFixed(1)})`);
  await press("btn_start_en.png");
  await showing("nextPage.png");
  check(await world() === "853x640", `the level select after it is 853x640 (${await world()})`);
  const next = await p.evaluate(() => window.rotorfall.buttonAt("nextPage.png"));
  // (853 - 100) points at 1.2 pixels a point, from the left edge: no bar.
  check(Math.abs(next.x - 753 * 1.2) < 2 && Math.abs(next.y - 384) < 2,
        `its next-page button is 100 points in from the 4:3 page's right edge (${next.x.toFixed(1)}, ${next.y.toFixed(1)})`);

  await p.setViewportSize({ width: 1600, height: 720 });
  await resized(1600, 720);
  check(await world() === "853x640", `the level select keeps its world when the page turns 20:9 (${await world()})`);
  await press("btn_back_en.png");
  await showing("btn_start_en.png");
  check(await world() === "1422x640", `the title after it is 1422x640 (${await world()})`);
  await ctx.close();
}

// The pause menu: Esc in a battle opens it over the frozen game; Leave battle
// ends the battle as its end would (saved, then the result screen); a tab
// closed in a battle saves the same way.
async function pauseMenuLeavesTheBattle() {
  const { ctx, p } = await battlePage();
  check(!("KEY_SCORE" in await entriesOf(p)), "nothing of the battle is saved while it runs");
  await p.keyboard.press("Escape");
  await p.waitForSelector("#paused", { state: "visible", timeout: 3000 });
  check(await p.isVisible("#menu-leave"), "in a battle the menu offers Leave battle");
  await p.click("#menu-leave");
  await p.waitForFunction(() => window.rotorfall.storeText().includes("i\tKEY_SCORE\t"), null, { timeout: 5000 })
    .then(() => check(true, "Leave battle saves the battle as its end does"),
          () => check(false, "Leave battle saves the battle as its end does"));
  check(await p.isHidden("#paused"), "and the menu is gone");
  check((await entriesOf(p)).KEY_NEW_BEST === 0 || (await entriesOf(p)).KEY_NEW_BEST === 1, "with its new-best flag");

  // A battle again, and the tab goes away in it.
  const second = await battlePage();
  const total = (await entriesOf(second.p)).KEY_TOTAL;
  await second.p.waitForTimeout(500);
  await second.p.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide")));
  await second.p.waitForFunction(() => !window.rotorfall.saveRunning(), null, { timeout: 5000 });
  check("KEY_SCORE" in await entriesOf(second.p) && (await entriesOf(second.p)).KEY_TOTAL !== undefined,
        `a tab closed in a battle saves it (total ${total} before)`);
  await second.ctx.close();
  await ctx.close();
}

// A gamepad stub (the standard mapping) drives the player: the stick flies,
// the face buttons fire and press the specials, a shoulder the shield, start pauses.
async function gamepadDrivesThePlayer() {
  const { ctx, p } = await battlePage(() => {
    const pad = { id: "stub pad", index: 0, connected: true, mapping: "standard", timestamp: 0,
                  axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.stubPad = pad;
    window.setPad = (button, on) => { pad.buttons[button] = { pressed: on, value: on ? 1 : 0 }; pad.timestamp++; };
    navigator.getGamepads = () => [pad, null, null, null];
  });
  const press = async (button) => {
    await p.evaluate((b) => window.setPad(b, true), button);
    await p.waitForTimeout(120);
    await p.evaluate((b) => window.setPad(b, false), button);
    await p.waitForTimeout(120);
  };
  const start = await p.evaluate(() => window.rotorfall.battle());
  await p.evaluate(() => { window.stubPad.axes[0] = 1; window.stubPad.axes[1] = -1; });
  await p.waitForTimeout(400);
  await p.evaluate(() => { window.stubPad.axes[0] = 0; window.stubPad.axes[1] = 0; });
  const moved = await p.evaluate(() => window.rotorfall.battle());
  check(moved.x > start.x + 40 && moved.y > start.y + 40,
        `the stick flies the player right and up (${start.x.toFixed(0)},${start.y.toFixed(0)} to ${moved.x.toFixed(0)},${moved.y.toFixed(0)})`);
  await press(14); // d-pad left
  const back = await p.evaluate(() => window.rotorfall.battle());
  check(back.x < moved.x, "the d-pad flies too");

  await press(2); // X: the leftmost special
  check(await textShows(p, "Unlocked on level 5"), "X presses the leftmost special, as 1 does");
  await press(1); // B: the third special
  await press(4); // left shoulder: the shield
  const cooling = (await p.evaluate(() => window.rotorfall.battle())).cooling;
  check(cooling.bigFire2 && cooling.shield, "B fires big fire 2, a shoulder raises the shield");
  // Counted by what is left to fire: the missiles in flight also fall as
  // big fire's leave the screen meanwhile.
  const before = await p.evaluate(() => window.rotorfall.battle());
  await press(0); // A: fire
  const after = await p.evaluate(() => window.rotorfall.battle());
  check(after.payload < before.payload,
        `A fires a volley (${before.payload} to ${after.payload} left to fire, ${before.missiles} to ${after.missiles} flying)`);

  await press(9); // start
  check(await p.isVisible("#paused"), "start pauses");
  const pausedAt = await p.evaluate(() => window.rotorfall.battle().world);
  await p.waitForTimeout(300);
  check(await p.evaluate(() => window.rotorfall.battle().world) === pausedAt, "the world stands still while paused");
  await press(9);
  check(await p.isHidden("#paused"), "start again plays on");
  await ctx.close();
}

// Rapid fire in the page: no more than three copies of one effect sound at
// once (the engine's cap, as on the desktop), into the master's compressor.
async function effectsAreCapped() {
  const { ctx, p } = await battlePage();
  await p.waitForTimeout(1000); // the effects decode after the first key or click
  let most = 0, total = 0;
  for (let i = 0; i < 16; ++i) {
    await p.keyboard.press("Space");
    await p.waitForTimeout(25);
    const copies = await p.evaluate(() => {
      const a = Module.rfAudio, byBuffer = new Map();
      for (const v of a.voices) if (v) byBuffer.set(v.buffer, (byBuffer.get(v.buffer) || 0) + 1);
      return [...byBuffer.values()];
    });
    most = Math.max(most, ...copies, 0);
    total = Math.max(total, copies.reduce((x, y) => x + y, 0));
  }
  const limiter = await p.evaluate(() => Module.rfAudio.limiter.threshold.value);
  check(total > 0 && most <= 3, `rapid fire sounds, at most three copies of one effect at once (${most}, ${total} voices)`);
  check(Math.abs(limiter + 2) < 0.01, `the master's compressor holds the peaks under -2 dB (${limiter.toFixed(2)})`);
  await ctx.close();
}

// WEBGL_lose_context takes the context away and gives it back: the world
// steps on meanwhile, and afterwards the battle is drawn again, its pictures
// uploaded afresh.
async function lostContextComesBack() {
  const { ctx, p } = await battlePage();
  const lose = () => p.evaluate(() => {
    window.loseExt = document.getElementById("canvas").getContext("webgl").getExtension("WEBGL_lose_context");
    window.loseExt.loseContext();
  });
  await lose();
  await p.waitForFunction(() => window.rotorfall.canvas().lost, null, { timeout: 5000 });
  const lostAt = await p.evaluate(() => window.rotorfall.frames());
  await p.waitForTimeout(500);
  check(await p.evaluate(() => window.rotorfall.frames()) > lostAt + 10, "the world steps on while the context is lost");
  await p.evaluate(() => window.loseExt.restoreContext());
  await p.waitForFunction(() => !window.rotorfall.canvas().lost && window.rotorfall.canvas().restores === 1,
                          null, { timeout: 5000 })
    .then(() => check(true, "the canvas is made again when the context comes back"),
          () => check(false, "the canvas is made again when the context comes back"));
  await p.waitForTimeout(500);
  const drawn = await p.evaluate(() => window.rotorfall.canvas());
  check(drawn.batches > 0 && drawn.uploadsSinceRestore > 5,
        `the battle is drawn again (${drawn.batches} batches, ${drawn.uploadsSinceRestore} pictures uploaded again)`);
  const shot = await pixelSummary(await p.screenshot(), null, p);
  check(shot.colours > 500 && shot.litShare > 0.5,
        `the page shows the battle after the restore (${shot.colours} colours, ${(shot.litShare * 100).toFixed(0)}% lit)`);
  check((await p.evaluate(() => window.rotorfall.buttons())).includes("btn_fire.png"), "the battle goes on");
  await ctx.close();
}

try {
  // --- Load ------------------------------------------------------------------
  await page.goto(url + "?seed=7");
  await page.waitForFunction(() => window.rotorfallShownAt, null, { timeout: 20000 });
  const shownMs = await page.evaluate(() => window.rotorfallShownAt);
  const bytes = ["rotorfall.data", "rotorfall.wasm", "rotorfall.js", "rotorfall-page.js", "index.html"]
    .map((f) => fs.statSync(path.join(pageDir, f)).size);
  console.log(`entry scene shown ${shownMs.toFixed(0)} ms after navigation; package ` +
              `${(bytes[0] / 1048576).toFixed(2)} MiB data + ${(bytes[1] / 1048576).toFixed(2)} MiB wasm + ` +
              `${((bytes[2] + bytes[3] + bytes[4]) / 1024).toFixed(0)} KiB page`);
  const bar = await page.evaluate(() => document.querySelector("#bar > div").style.width);
  check(parseFloat(bar) === 100, `the loading bar followed the package to the end (${bar})`);
  check(await page.isHidden("#loading"), "the loading cover is gone once the game shows");
  check((await buttons()).includes("btn_start_en.png"), "the entry scene offers start");
  check(!("KEY_BEST" in await storeEntries()), "a fresh browser profile has no saved best score");
  const entryShot = await page.screenshot();

  // --- Start, level 1, fire ------------------------------------------------------
  await tapButton("btn_start_en.png");
  await tapButton("notPassYet.png");
  await waitForButton("btn_fire.png");
  const fireAt = await page.evaluate(() => window.rotorfall.buttonAt("btn_fire.png"));
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press("Space");
    await page.waitForTimeout(150);
  }
  const battleShot = await page.screenshot({ path: shotPath });
  check((await buttons()).includes("btn_fire.png"), "the battle is running after 3 s of fire");
  const whole = await pixelSummary(battleShot);
  check(whole.colours > 500 && whole.litShare > 0.5,
        `the battle screenshot is not blank (${whole.colours} colours, ${(whole.litShare * 100).toFixed(0)}% lit)`);
  // The fire button is drawn where the game says it is, in the page's pixels.
  const box = { x: Math.round(fireAt.x - 30), y: Math.round(fireAt.y - 30), w: 60, h: 60 };
  const [before, after] = [await pixelSummary(entryShot, box), await pixelSummary(battleShot, box)];
  const diff = before.mean.reduce((d, v, i) => d + Math.abs(v - after.mean[i]), 0);
  check(after.colours > 40 && diff > 12,
        `the HUD's fire button shows where it is pressed (${after.colours} colours, change ${diff.toFixed(0)})`);
  const frames = await page.evaluate(() => window.rotorfall.frames());
  check(frames > 150, `the world stepped ${frames} frames by then`);

  // --- The battle ends and saves ----------------------------------------------------
  await page.waitForFunction(() => !window.rotorfall.buttons().includes("btn_fire.png") &&
                                   window.rotorfall.storeText().includes("KEY_BEST"),
                             null, { timeout: 120000 });
  // The save of the battle's end was asked for with its last flush: wait until it is done.
  await page.waitForFunction(() => window.rotorfall.saves() > 0 && !window.rotorfall.saveRunning(), null,
                             { timeout: 10000 });
  const saved = await storeEntries();
  check(saved.KEY_BEST > 0, `the battle saved a best score (${saved.KEY_BEST})`);

  // --- Reload: the progress is still there -------------------------------------------
  await page.reload();
  await page.waitForFunction(() => window.rotorfallShownAt, null, { timeout: 20000 });
  const reloaded = await storeEntries();
  for (const key of ["KEY_BEST", "KEY_BEST_checksum", "KEY_TOTAL", "GOLD_NUM", "GOLD_NUM_checksum"])
    check(reloaded[key] === saved[key], `after a reload ${key} is ${reloaded[key]} (saved ${saved[key]})`);
  check((await buttons()).includes("btn_start_en.png"), "the reloaded page shows the entry scene");
  // The leaderboard (the host's panel) shows the saved best score; a click closes it.
  await tapButton("btn_rank_en.png");
  await page.waitForSelector("#rank", { state: "visible", timeout: 5000 });
  const best = await page.textContent("#rank-best");
  check(best === saved.KEY_BEST.toLocaleString("en"), `the leaderboard shows the best score (${best})`);
  await page.mouse.click(20, 20);
  await page.waitForSelector("#rank", { state: "hidden", timeout: 5000 });
  check((await buttons()).includes("btn_start_en.png"), "a click closes the leaderboard, the entry scene stays");

  await savedProgressChecks(saved);

  // --- A phone: touch, a tall window, two device pixels per CSS pixel ------------
  const phone = await browser.newContext({ viewport: { width: 420, height: 760 }, deviceScaleFactor: 2,
                                           hasTouch: true, isMobile: true });
  const tall = await phone.newPage();
  tall.on("pageerror", (e) => consoleLines.push(`pageerror: ${e.message}`));
  await tall.goto(url);
  await tall.waitForFunction(() => window.rotorfallShownAt, null, { timeout: 20000 });
  const size = await tall.evaluate(() => [document.getElementById("canvas").width,
                                         document.getElementById("canvas").height]);
  check(size[0] === 840 && size[1] === 1520, `the drawing buffer has the device's pixels (${size})`);
  // A tap on the bar above the world reaches nothing; one on start opens the level select.
  const start = await tall.evaluate(() => window.rotorfall.buttonAt("btn_start_en.png"));
  await tall.touchscreen.tap(start.x, 40);
  await tall.waitForTimeout(300);
  check((await tall.evaluate(() => window.rotorfall.buttons())).includes("btn_start_en.png"),
        "a tap on the letterbox bar does nothing");
  await tall.touchscreen.tap(start.x, start.y);
  await tall.waitForFunction(() => window.rotorfall.buttons().includes("notPassYet.png"), null, { timeout: 5000 })
    .then(() => check(true, "a touch on start opens the level select"),
          () => check(false, "a touch on start opens the level select"));
  await phone.close();

  // --- A browser without WebGL is told so, and the program is not loaded ----------
  const noGl = await browser.newContext();
  await noGl.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
    };
  });
  const bare = await noGl.newPage();
  const asked = [];
  bare.on("request", (r) => asked.push(new URL(r.url()).pathname));
  await bare.goto(url);
  await bare.waitForSelector("#problem", { state: "visible", timeout: 5000 });
  const said = await bare.textContent("#problem");
  check(/WebGL/.test(said) && !asked.includes("/rotorfall.js"),
        "without WebGL the page says so and does not load the program");
  await noGl.close();

  // --- The same look as the desktop's window ------------------------------------
  if (desktopShot) {
    const same = await browser.newContext({ viewport: { width: 1136, height: 640 } });
    const look = await same.newPage();
    await look.goto(url + "?seed=7");
    await look.waitForFunction(() => window.rotorfallShownAt && window.rotorfall.frames() >= 30, null,
                               { timeout: 20000 });
    const shot = await look.screenshot();
    const diff = await look.evaluate(async ([a, b]) => {
      async function pixels(data) {
        const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))]));
        const c = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = c.getContext("2d");
        g.drawImage(bitmap, 0, 0);
        return { w: bitmap.width, h: bitmap.height, px: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
      }
      const [A, B] = [await pixels(a), await pixels(b)];
      if (A.w !== B.w || A.h !== B.h) return { size: `${A.w}x${A.h} against ${B.w}x${B.h}` };
      let sum = 0, far = 0;
      for (let i = 0; i < A.px.length; i += 4) {
        const d = Math.abs(A.px[i] - B.px[i]) + Math.abs(A.px[i + 1] - B.px[i + 1]) + Math.abs(A.px[i + 2] - B.px[i + 2]);
        sum += d;
        if (d > 60) far++;
      }
      const n = A.px.length / 4;
      return { mean: sum / n / 3, farShare: far / n };
    }, [shot.toString("base64"), fs.readFileSync(desktopShot).toString("base64")]);
    check(!diff.size && diff.mean < 2 && diff.farShare < 0.005,
          diff.size ? `the page's entry scene has the desktop's size (${diff.size})`
                    : `the page's entry scene looks as the desktop's (mean difference ${diff.mean.toFixed(3)}/255, ` +
                      `${(diff.farShare * 100).toFixed(2)}% of pixels far off)`);
    await same.close();
  }
  await keysMatchTheScreen();
  const shell = { browser, url, check, battlePage, enterBattle, consoleOf };
  await keysCanBeRebound(shell);
  await pageTextsFollowTheLanguage(shell);
  await worldMatchesTheViewport();
  await theNextScreenTakesTheViewportsNewShape();
  await pauseMenuLeavesTheBattle();
  await gamepadDrivesThePlayer();
  await effectsAreCapped();
  await lostContextComesBack();
} catch (e) {
  failures.push(String(e && e.stack || e));
  console.log(`FAIL ${e && e.message}`);
} finally {
  const errors = consoleLines.filter((l) => /^(error|pageerror)/.test(l));
  if (failures.length || errors.length) console.log(consoleLines.slice(-40).join("\n"));
  check(errors.length === 0, "the page logged no errors");
  await browser.close();
  server.close();
}
process.exit(failures.length ? 1 : 0);
