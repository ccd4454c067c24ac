// The page around the game: WebGL check, loading bar, canvas sizing, and the
// host's panels (leaderboard, product, notices) the game asks for. Loads
// rotorfall.js (the program) once the browser is known to be able to run it.
"use strict";
(function () {
  var $ = function (id) { return document.getElementById(id); };
  var canvas = $("canvas");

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
    fail("This browser has no WebGL, which the game draws with. Turn on hardware acceleration " +
         "in the browser's settings, or try another browser.");
    return;
  }
  if (typeof WebAssembly !== "object") {
    fail("This browser cannot run WebAssembly. Please try a current browser.");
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
  // The shell's texts, in the player's language, from the program's tables.
  var T = {};
  function t(name) { return T[name] || ""; }
  function applyTexts() {
    try { T = JSON.parse(Module.ccall("rf_texts", "string", [], [])); } catch (e) { return; }
    document.documentElement.lang = /[^\x00-\x7f]/.test(t("Resume")) ? "zh" : "en";
    Array.prototype.forEach.call(document.querySelectorAll("[data-t]"), function (el) {
      el.textContent = t(el.getAttribute("data-t"));
    });
    Array.prototype.forEach.call(document.querySelectorAll("[data-t-label]"), function (el) {
      el.setAttribute("aria-label", t(el.getAttribute("data-t-label")));
    });
    showChest();
    if ($("settings").style.display === "flex") showSettings();
  }
  function format(text, value) { return text.replace(/%[0-9l]*[sd]/, value).replace("%%", "%"); }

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
    $("settings").style.display = "none"; $("paused").style.display = "flex";
  };
  function readSettings() {
    var out = {}, section = "";
    Module.ccall("rf_settings", "string", [], []).split("\n").forEach(function (line) {
      var m = /^\[(.*)\]$/.exec(line);
      if (m) { section = m[1]; return; }
      m = /^([a-z_0-9]+) = ?(.*)$/.exec(line);
      if (m) out[section + "." + m[1]] = m[2];
    });
    return out;
  }
  function setting(name, value) {
    Module.ccall("rf_setting", null, ["string", "string"], [name, String(value)]);
    if (name === "fullscreen") {
      if (value && !document.fullscreenElement && document.documentElement.requestFullscreen)
        document.documentElement.requestFullscreen().catch(function () {});
      if (!value && document.fullscreenElement) document.exitFullscreen().catch(function () {});
    }
    showSettings();
  }
  function showSettings() {
    var s = readSettings(), rows = $("settings-rows");
    rows.textContent = "";
    function row(label, value, minus, plus) {
      var r = document.createElement("div"); r.className = "row";
      var l = document.createElement("span"); l.textContent = label; r.appendChild(l);
      var v = document.createElement("span");
      if (minus) { var m = document.createElement("button"); m.textContent = "-"; m.onclick = minus; v.appendChild(m); }
      var b = document.createElement(plus ? "button" : "b"); b.textContent = value;
      if (plus) b.onclick = plus;
      v.appendChild(b); r.appendChild(v); rows.appendChild(r);
    }
    [["MasterVolume", "master"], ["MusicVolume", "music"], ["EffectsVolume", "effects"]].forEach(function (v) {
      var n = Number(s["sound." + v[1]]);
      row(t(v[0]), n * 10 + "%", function () { setting(v[1], Math.max(0, n - 1)); },
          function () { setting(v[1], Math.min(10, n + 1)); });
    });
    [["Mute", "sound.mute", "mute"], ["Fullscreen", "screen.fullscreen", "fullscreen"],
     ["KeyHints", "play.key_hints", "key_hints"], ["HoldToFire", "play.hold_to_fire", "hold_to_fire"]]
      .forEach(function (v) {
        var on = s[v[1]] === "on";
        row(t(v[0]), t(on ? "On" : "Off"), null, function () { setting(v[2], on ? 0 : 1); });
      });
    var lang = s["screen.language"], next = { auto: "en", en: "zh", zh: "auto" }[lang] || "auto";
    row(t("Language"), lang === "zh" ? "中文" : lang === "en" ? "English" : format(t("LanguageAuto"), "English / 中文"),
        null, function () { setting("language", next); });
    var keys = $("settings-keys");
    keys.textContent = "";
    [["ActionFire", "fire"], ["ActionShield", "shield"], ["ActionSpecial1", "special1"],
     ["ActionSpecial2", "special2"], ["ActionSpecial3", "special3"], ["ActionPause", "pause"],
     ["ActionMute", "mute"], ["ActionVolumeDown", "volume_down"], ["ActionVolumeUp", "volume_up"],
     ["ActionUp", "up"], ["ActionDown", "down"], ["ActionLeft", "left"], ["ActionRight", "right"]]
      .forEach(function (k) {
        var d = document.createElement("div");
        d.textContent = t(k[0]) + ": " + (s["keys." + k[1]] || "").replace(/^Key|^Digit|^Arrow/, "");
        keys.appendChild(d);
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
      if (text) $("status").textContent = text.replace(/\s*\(.*\)$/, "…");
    },
    rfShown: function () {
      window.rotorfallShownAt = performance.now();
      $("loading").style.display = "none";
      $("pause-button").style.display = "block";
      applyTexts();
      canvas.focus();
    },
    rfLanguage: function () { if (window.rotorfallShownAt) applyTexts(); },
    rfFailed: fail,
    rfPaused: function (on, inBattle) {
      $("paused").style.display = on ? "flex" : "none";
      if (!on) $("settings").style.display = "none";
      $("menu-leave").style.display = inBattle ? "block" : "none";
    },
    rfElsewhere: function (on) { $("elsewhere").style.display = on ? "flex" : "none"; },
    rfStorageProblem: function (text) {
      var s = $("storage");
      s.textContent = text; s.style.display = "block";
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
  window.addEventListener("error", function (e) { if (!window.rotorfallShownAt) fail(String(e.message)); });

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
    settings: function () { return Module.ccall("rf_settings", "string", [], []); }
  };

  var script = document.createElement("script");
  script.src = "rotorfall.js";
  script.onerror = function () { fail("The game's program could not be loaded."); };
  document.body.appendChild(script);
})();
