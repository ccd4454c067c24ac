// The page around the game: WebGL check, loading bar, canvas sizing, and the
// host's panels (leaderboard, product, notices) the game asks for. Loads
// rotorfall.js (the program) once the browser is known to be able to run it.
"use strict";
(function () {
  var $ = function (id) { return document.getElementById(id); };
  var canvas = $("canvas");

  // The shell's texts (rotorfall-texts.js, made from the program's tables).
  // Until the program has loaded they are in the language it will choose:
  // the saved setting, else the browser's (Chinese for zh*, else English).
  var TEXTS = window.rotorfallTexts || { en: {} };
  function savedLanguage() {
    var text = null, section = "", language = "auto";
    try { text = window.localStorage.getItem("rotorfall-settings"); } catch (e) { text = null; }
    (text || "").split("\n").forEach(function (raw) {
      var line = raw.trim(), m = /^\[(.*)\]$/.exec(line);
      if (m) { section = m[1].trim(); return; }
      m = /^language\s*=\s*(.*)$/.exec(line);
      if (m && section === "screen") language = m[1].trim();
    });
    return language;
  }
  var language = savedLanguage();
  if (language !== "en" && language !== "zh") language = /^zh/i.test(navigator.language || "") ? "zh" : "en";
  var T = TEXTS[language] || TEXTS.en;
  function t(name) { return T[name] || TEXTS.en[name] || ""; }
  function format(text, value) { return text.replace(/%[0-9l]*[sd]/, value).replace("%%", "%"); }
  function showTexts() {
    document.documentElement.lang = /[^\x00-\x7f]/.test(t("Resume")) ? "zh" : "en";
    Array.prototype.forEach.call(document.querySelectorAll("[data-t]"), function (el) {
      el.textContent = t(el.getAttribute("data-t"));
    });
    Array.prototype.forEach.call(document.querySelectorAll("[data-t-label]"), function (el) {
      el.setAttribute("aria-label", t(el.getAttribute("data-t-label")));
      el.setAttribute("title", t(el.getAttribute("data-t-label")));
    });
  }
  showTexts();

  function fail(why) {
    $("loading").style.display = "none";
    $("why").textContent = why;
    $("problem").style.display = "flex";
  }

  // Checked on a canvas of its own: the game's canvas gets its context, with
  // the game's settings, from the program.
  var probe = document.createElement("canvas");
  var gl = null;
  try { gl = probe.getContext("webgl") || probe.getContext("experimental-webgl"); } catch (e) { gl = null; }
  if (!gl) {
    fail(t("NoWebGL"));
    return;
  }
  if (typeof WebAssembly !== "object") {
    fail(t("NoWebAssembly"));
    return;
  }

  // The drawing buffer matches the device's pixels; the game fits its world in.
  function fit() {
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    var h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  }
  window.addEventListener("resize", fit);
  fit();

  var noticeTimer = 0;
  function notice(text) {
    var n = $("notice");
    n.textContent = text; n.style.display = "block";
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { n.style.display = "none"; }, 2500);
  }
  // The leaderboard covers the game: any click (or Esc) closes it, none reaches the game.
  function closeRank() {
    if ($("rank").style.display !== "flex") return false;
    $("rank").style.display = "none"; canvas.focus(); return true;
  }
  $("rank").onclick = closeRank;
  $("storage").onclick = function () { $("storage").style.display = "none"; canvas.focus(); };
  // Once it runs, the program says the player's language (it may change in the settings).
  function applyTexts() {
    try { T = JSON.parse(Module.ccall("rf_texts", "string", [], [])); } catch (e) { return; }
    showTexts();
    showChest();
    if ($("settings").style.display === "flex") showSettings();
  }

  // The daily crystal chest (the phone's rewarded advertisement stands here).
  function showChest() {
    var wait = Module.ccall("rf_chest_wait", "number", [], []);
    var b = $("product-buy");
    b.textContent = wait > 0 ? format(t("ChestNextIn"), Module.ccall("rf_chest_wait_text", "string", [], []))
                             : t("ChestOpen");
    b.disabled = wait > 0;
  }
  $("product-buy").onclick = function () {
    notice(Module.ccall("rf_open_chest", "number", [], []) ? t("ChestGranted") : t("ChestNotYet"));
    showChest();
    canvas.focus();
  };

  // The pause menu and the settings panel.
  function call(name) { Module.ccall(name, null, [], []); canvas.focus(); }
  $("pause-button").onclick = function () { call("rf_pause"); };
  $("menu-resume").onclick = function () { call("rf_resume"); };
  $("menu-leave").onclick = function () { call("rf_leave_battle"); };
  $("menu-settings").onclick = function () { $("paused").style.display = "none"; showSettings(); };
  $("settings-back").onclick = function () {
    Module.ccall("rf_panel_leave", null, [], []);
    $("settings").style.display = "none"; $("paused").style.display = "flex";
  };
  // The panel is the program's (the window's own): its rows come from it,
  // and a click on one goes back to it. A key row picked waits for the next key.
  function panel(index, direction) {
    Module.ccall("rf_panel", null, ["number", "number"], [index, direction]);
    canvas.focus(); // a key pressed next goes to the game, not to the button
    showSettings();
  }
  function showSettings() {
    var rows = $("settings-rows"), keys = $("settings-keys");
    rows.textContent = ""; keys.textContent = "";
    Module.ccall("rf_panel_rows", "string", [], []).split("\n").filter(Boolean).forEach(function (line) {
      var f = line.split("\t"), index = Number(f[0]), kind = f[1];
      if (kind === "back") return; // the panel's own Back button
      var r = document.createElement("div"); r.className = "row";
      var l = document.createElement("span"); l.textContent = f[2]; r.appendChild(l);
      var v = document.createElement("span");
      if (kind === "step") {
        var m = document.createElement("button"); m.textContent = "-";
        m.onclick = function () { panel(index, -1); };
        v.appendChild(m);
      }
      var b = document.createElement("button"); b.textContent = f[3];
      b.onclick = function () { panel(index, kind === "step" ? 1 : 0); };
      if (kind === "key") b.setAttribute("data-key-row", index);
      v.appendChild(b); r.appendChild(v);
      (kind === "key" ? keys : rows).appendChild(r);
    });
    $("settings").style.display = "flex";
  }

  // The tab goes away: a battle ends as its end would, and is saved.
  window.addEventListener("pagehide", function () {
    if (window.rotorfallShownAt) Module.ccall("rf_page_leaving", null, [], []);
  });
  // A device that only touches has no keys to hint at.
  var touchOnly = window.matchMedia && window.matchMedia("(hover: none) and (pointer: coarse)").matches;

  var Module = window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      // The file packager reports "Downloading data... (got/total)".
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) $("bar").firstElementChild.style.width = (100 * m[1] / m[2]).toFixed(1) + "%";
    },
    rfShown: function () {
      window.rotorfallShownAt = performance.now();
      $("loading").style.display = "none";
      $("pause-button").style.display = "block";
      applyTexts();
      canvas.focus();
    },
    rfLanguage: function () { if (window.rotorfallShownAt) applyTexts(); },
    rfFailed: function (why) { fail(format(t("StartFailed"), why)); },
    rfSettingsChanged: function () { if ($("settings").style.display === "flex") showSettings(); },
    rfFullscreen: function (on) {
      if (on && !document.fullscreenElement && document.documentElement.requestFullscreen)
        document.documentElement.requestFullscreen().catch(function () {});
      if (!on && document.fullscreenElement) document.exitFullscreen().catch(function () {});
    },
    rfPaused: function (on, inBattle) {
      $("paused").style.display = on ? "flex" : "none";
      if (!on) $("settings").style.display = "none";
      $("menu-leave").style.display = inBattle ? "block" : "none";
    },
    rfElsewhere: function (on) { $("elsewhere").style.display = on ? "flex" : "none"; },
    // `kind` names the notice's text; `detail` is the browser's own words, or
    // "full" for storage that is full.
    rfStorageProblem: function (kind, detail) {
      var s = $("storage");
      s.textContent = format(t(kind), detail === "full" ? t("StorageFull") : detail); s.style.display = "block";
      window.rotorfallStorageProblems = (window.rotorfallStorageProblems || 0) + 1;
    },
    rfEscape: closeRank,
    // The key hints on the HUD's buttons: "label\tx\ty\tsize" lines in CSS
    // pixels of the canvas, drawn as small badges over it.
    rfHints: function (lines) {
      var box = $("hints");
      box.textContent = "";
      if (touchOnly) return;
      lines.split("\n").filter(Boolean).forEach(function (line) {
        var f = line.split("\t"), size = Number(f[3]);
        var d = document.createElement("div");
        d.textContent = f[0];
        d.style.left = f[1] + "px"; d.style.top = f[2] + "px";
        d.style.height = d.style.lineHeight = size.toFixed(1) + "px";
        d.style.minWidth = size.toFixed(1) + "px";
        d.style.fontSize = (size * 0.72).toFixed(1) + "px";
        box.appendChild(d);
      });
    },
    rfVolume: function (step, muted) { notice(muted ? t("Muted") : format(t("VolumePercent"), step * 10)); },
    rfHost: {
      showRank: function (best, total, gold, level) {
        $("rank-best").textContent = best.toLocaleString("en");
        $("rank-total").textContent = total.toLocaleString("en");
        $("rank-gold").textContent = gold.toLocaleString("en");
        $("rank-level").textContent = level;
        $("rank").style.display = "flex";
      },
      showProduct: function () { showChest(); $("product").style.display = "block"; },
      hideProduct: function () { $("product").style.display = "none"; },
      shareGame: function () {
        if (navigator.clipboard) navigator.clipboard.writeText(t("ShareText")).catch(function () {});
        notice(t("ShareCopied"));
      },
      rateGame: function () { notice(t("RateThanks")); },
      showAds2: function () {}, hideAds2: function () {}
    }
  };
  window.addEventListener("error", function (e) {
    if (!window.rotorfallShownAt) fail(format(t("StartFailed"), String(e.message)));
  });

  // What tests and the console may ask the running game.
  window.rotorfall = {
    buttons: function () { return Module.ccall("rf_buttons", "string", [], []).split("\n").filter(Boolean); },
    buttonAt: function (image) {
      var at = Module.ccall("rf_button_at", "string", ["string"], [image]);
      if (!at) return null;
      var r = canvas.getBoundingClientRect(), p = at.split(" ").map(Number);
      return { x: r.left + p[0], y: r.top + p[1] };
    },
    frames: function () { return Module.ccall("rf_frames", "number", [], []); },
    shownTexts: function () { return Module.ccall("rf_shown_texts", "string", [], []).split("\n").filter(Boolean); },
    battle: function () { return JSON.parse(Module.ccall("rf_battle", "string", [], [])); },
    canvas: function () { return JSON.parse(Module.ccall("rf_canvas", "string", [], [])); },
    // The hints shown, with their centres in the page's CSS pixels.
    hints: function () {
      return Array.prototype.map.call(document.querySelectorAll("#hints > div"), function (d) {
        var r = d.getBoundingClientRect();
        return { label: d.textContent, x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
    },
    storeText: function () { return Module.ccall("rf_store_text", "string", [], []); },
    saves: function () { return Module.ccall("rf_saves", "number", [], []); },
    saveRunning: function () { return Module.ccall("rf_save_running", "number", [], []) === 1; },
    // The world's size in points ([width, height]) and the player's settings text.
    world: function () { return Module.ccall("rf_world", "string", [], []).split(" ").map(Number); },
    // The page's language until the program said its own ("en" or "zh").
    pageLanguage: function () { return language; },
    settings: function () { return Module.ccall("rf_settings", "string", [], []); }
  };

  var script = document.createElement("script");
  script.src = "rotorfall.js";
  script.onerror = function () { fail(t("ProgramNotLoaded")); };
  document.body.appendChild(script);
})();
