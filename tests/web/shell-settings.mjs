// The page's settings and its own texts, for tests/web/e2e.mjs (which passes
// in what it shares: the browser, the page's address, its check, a battle in
// a page of its own). Keys are rebound in the page's panel and kept over a
// reload; the texts the page shows before its program runs follow the
// language the game will choose.

// Keys rebound in the page's settings panel (the window's own panel): fire
// given E takes it from the shield, which gets fire's Space, as in the
// window. Kept in localStorage: after a reload E fires and Space does not.
// A damaged and an unknown entry of the stored settings cost one line.
export async function keysCanBeRebound({ check, battlePage, enterBattle, consoleOf }) {
  const { ctx, p } = await battlePage(() => {
    if (localStorage.getItem("rf-test-seeded")) return; // the reload keeps what the page saved
    localStorage.setItem("rf-test-seeded", "1");
    localStorage.setItem("rotorfall-settings", "[keys]\nfire = Sp ace!\njump = KeyJ\n");
  });
  const said = consoleOf(p).filter((l) => /the saved settings/.test(l));
  check(said.length === 1, `a damaged and an unknown key entry cost one line (${said.join(" | ")})`);
  const missiles = () => p.evaluate(() => window.rotorfall.battle().missiles);
  await p.keyboard.press("Space");
  await p.waitForFunction(() => window.rotorfall.battle().missiles > 0, null, { timeout: 3000 })
    .then(() => check(true, "the damaged entry reads as its default: Space fires"),
          () => check(false, "the damaged entry reads as its default: Space fires"));
  await p.keyboard.press("Escape");
  await p.click("#menu-settings");
  const fireRow = p.locator("#settings-keys [data-key-row]").first();
  await fireRow.click();
  check(/Press a key/.test(await fireRow.textContent()), "a key row picked waits for a key");
  await p.keyboard.press("KeyE");
  check(await p.locator("#settings-keys [data-key-row]").first().textContent() === "E", "fire is now E");
  const kept = await p.evaluate(() => localStorage.getItem("rotorfall-settings") || "");
  check(/\nfire = KeyE\n/.test(kept) && /\nshield = Space\n/.test(kept),
        "the shield, whose key it was, takes fire's old key; both are kept in the page's settings");
  await p.click("#settings-back");
  await p.click("#menu-leave");
  await p.waitForFunction(() => !window.rotorfall.buttons().includes("btn_fire.png"), null, { timeout: 5000 });

  await p.reload();
  await enterBattle(p);
  await p.keyboard.press("Space");
  await p.waitForTimeout(300);
  const after = await p.evaluate(() => window.rotorfall.battle());
  check(after.missiles === 0 && after.cooling.shield, "after a reload Space raises the shield and fires nothing");
  await p.keyboard.press("KeyE");
  await p.waitForFunction(() => window.rotorfall.battle().missiles > 0, null, { timeout: 3000 })
    .then(() => check(true, "and E fires a volley"), () => check(false, "and E fires a volley"));
  check(await missiles() > 0, "missiles fly after E");
  await ctx.close();
}

// The page's own texts, before the program has loaded, are in the language
// the game will choose: the saved setting, else the browser's.
export async function pageTextsFollowTheLanguage({ browser, url, check }) {
  const cases = [
    { locale: "zh-CN", saved: null, zh: true },
    { locale: "en-US", saved: "[screen]\nlanguage = zh\n", zh: true },
    { locale: "zh-TW", saved: "[screen]\nlanguage = en\n", zh: false },
  ];
  for (const c of cases) {
    const ctx = await browser.newContext({ locale: c.locale });
    if (c.saved) await ctx.addInitScript((text) => localStorage.setItem("rotorfall-settings", text), c.saved);
    const p = await ctx.newPage();
    await p.goto(url, { waitUntil: "domcontentloaded" });
    const loading = await p.textContent("#status");
    check(/[\u4e00-\u9fff]/.test(loading) === c.zh && (c.zh || /Loading/.test(loading)),
          `${c.locale}, saved ${c.saved ? c.saved.trim().split("\n")[1] : "nothing"}: the loading line reads "${loading}"`);
    await ctx.close();
  }
  // A Chinese browser without WebGL is told so in Chinese.
  const ctx = await browser.newContext({ locale: "zh-CN" });
  await ctx.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
    };
  });
  const p = await ctx.newPage();
  await p.goto(url);
  await p.waitForSelector("#problem", { state: "visible", timeout: 5000 });
  const said = await p.textContent("#problem");
  check(/WebGL/.test(said) && /浏览器/.test(said), `without WebGL a Chinese browser is told so in Chinese ("${said.slice(0, 40)}…")`);
  await ctx.close();
}
