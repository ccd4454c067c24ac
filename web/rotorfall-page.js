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
  $("product-buy").onclick = function () { Module.ccall("rf_grant_gold", null, [], []); canvas.focus(); };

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
      canvas.focus();
    },
    rfFailed: fail,
    rfPaused: function (on) { $("paused").style.display = on ? "flex" : "none"; },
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
    rfVolume: function (step, muted) { notice(muted ? "Muted" : "Volume " + step * 10 + "%"); },
    rfHost: {
      showRank: function (best, total, gold, level) {
        $("rank-best").textContent = best.toLocaleString("en");
        $("rank-total").textContent = total.toLocaleString("en");
        $("rank-gold").textContent = gold.toLocaleString("en");
        $("rank-level").textContent = level;
        $("rank").style.display = "flex";
      },
      showProduct: function () { $("product").style.display = "block"; },
      hideProduct: function () { $("product").style.display = "none"; },
      shareGame: function () {
        var text = "I'm flying in Rotorfall - a helicopter shooter. Can you beat my score?";
        if (navigator.clipboard) navigator.clipboard.writeText(text).catch(function () {});
        notice("Share text copied");
      },
      rateGame: function () { notice("Thank you for rating Rotorfall!"); },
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
    saveRunning: function () { return Module.ccall("rf_save_running", "number", [], []) === 1; }
  };

  var script = document.createElement("script");
  script.src = "rotorfall.js";
  script.onerror = function () { fail("The game's program could not be loaded."); };
  document.body.appendChild(script);
})();
