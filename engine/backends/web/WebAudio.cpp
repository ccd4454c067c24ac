/*
 * Plays music and effects through the browser's Web Audio. The C++ methods turn asset names into
 * paths, choose voices and clamp volumes; the EM_JS functions keep the audio graph and all playing
 * state in Module.rfAudio. The constructor creates that object, and the other calls return early
 * when it or its context is absent. Decoding finishes later than the call that asked for it, and
 * the context may stay suspended until the player acts, so the wanted music is remembered and
 * checked again each time it might start.
 */
#include "WebAudio.h"

#include <emscripten.h>

#include <cmath>

#include "engine/Assets.h"

namespace engine::web {

namespace {

// The JavaScript side: one AudioContext, a gain for the music and one for the
// effects, both into a compressor that holds the peaks under the ceiling,
// then the master volume; decoded buffers by path; the effect playing on each
// voice; the music's wanted name so that a decode finishing late never starts
// music that has been stopped or replaced since.
EM_JS(void, rf_audio_open, (float musicGain, float effectsGain, float ceilingDb), {
    if (Module.rfAudio) return;
    var Ctx = window.AudioContext || window.webkitAudioContext;
    var a = { ctx: null, buffers: {}, pending: {}, music: null, wanted: null, loop: true,
              effects: 1.0, muted: false, master: 1.0, voices: [] };
    Module.rfAudio = a;
    if (!Ctx) { console.warn("rotorfall: this browser has no Web Audio; playing silently"); return; }
    try { a.ctx = new Ctx(); } catch (e) { console.warn("rotorfall: no sound:", e); return; }
    a.masterGain = a.ctx.createGain(); a.masterGain.connect(a.ctx.destination);
    a.limiter = a.ctx.createDynamicsCompressor();
    a.limiter.threshold.value = ceilingDb; a.limiter.knee.value = 0; a.limiter.ratio.value = 20;
    a.limiter.attack.value = 0.002; a.limiter.release.value = 0.08;
    a.limiter.connect(a.masterGain);
    a.musicGain = a.ctx.createGain(); a.musicGain.connect(a.limiter);
    a.effectGain = a.ctx.createGain(); a.effectGain.connect(a.limiter);
    a.musicGain.gain.value = musicGain;
    a.apply = function() {
        // The effects volume scales its own bus, while muting zeroes the master and so silences
        // the music too; a.master keeps its value for unmuting.
        a.effectGain.gain.value = effectsGain * a.effects;
        a.masterGain.gain.value = a.muted ? 0 : a.master;
    };
    a.decode = function(path, then) {
        // Undefined means not decoded yet, null means it failed. A failure is kept like a buffer,
        // so a bad file is tried and reported once. For a known path `then` runs before decode
        // returns.
        if (a.buffers[path] !== undefined) { then(a.buffers[path]); return; }
        // Requests made during a decode join its list, so a file is not decoded twice.
        if (a.pending[path]) { a.pending[path].push(then); return; }
        a.pending[path] = [then];
        var done = function(buffer) {
            a.buffers[path] = buffer;
            // The buffer is stored and the list removed before the callbacks run, so one that asks
            // for the same path again is answered at once.
            var waiting = a.pending[path]; delete a.pending[path];
            for (var i = 0; i < waiting.length; ++i) waiting[i](buffer);
        };
        var bytes;
        try { bytes = FS.readFile(path); } catch (e) {
            console.error("cannot play " + path + ": no such file"); done(null); return;
        }
        // decodeAudioData detaches the buffer it is given, and `bytes` may be a view into a larger
        // one, so it gets a copy of just this range.
        var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        a.ctx.decodeAudioData(copy, done, function() {
            console.error("cannot play " + path + ": the browser cannot decode it"); done(null);
        });
    };
    a.startMusic = function() {
        // Called from several places, and does nothing unless music is wanted, none is playing and
        // the context runs.
        if (!a.wanted || a.music || a.ctx.state !== "running") return;
        var name = a.wanted;
        a.decode(name, function(buffer) {
            // Things may have changed during the decode. Two calls in that time leave two
            // callbacks: the first starts the music, the second finds a.music set and stops here.
            if (!buffer || a.wanted !== name || a.music) return;
            var src = a.ctx.createBufferSource();
            src.buffer = buffer; src.loop = a.loop; src.connect(a.musicGain);
            // The comparison keeps a source that ends late from clearing its successor.
            src.onended = function() { if (a.music === src) a.music = null; };
            src.start(); a.music = src;
        });
    };
    // Sound may start only from a touch or key of the player's.
    var resume = function() {
        // resume() is asynchronous, and startMusic does nothing before the context runs, so it
        // waits for the promise.
        if (a.ctx.state === "suspended") a.ctx.resume().then(a.startMusic);
        else a.startMusic();
    };
    ["pointerdown", "touchstart", "keydown"].forEach(function(kind) {
        // Listening in the capture phase lets this run even if an element further down stops the
        // event.
        window.addEventListener(kind, resume, true);
    });
    a.ctx.onstatechange = a.startMusic;
    a.apply();
});

// Asking for the music already playing starts it again from the beginning. The name is kept even
// while the context is suspended, so the music begins once it runs.
EM_JS(void, rf_audio_music, (const char* path, int loop), {
    var a = Module.rfAudio; if (!a || !a.ctx) return;
    var name = UTF8ToString(path);
    if (a.music) { a.music.onended = null; a.music.stop(); a.music = null; }
    a.wanted = name; a.loop = !!loop;
    a.startMusic();
});

// Clearing the wanted name also makes a decode still under way drop its result.
EM_JS(void, rf_audio_stop_music, (), {
    var a = Module.rfAudio; if (!a || !a.ctx) return;
    a.wanted = null;
    if (a.music) { a.music.onended = null; a.music.stop(); a.music = null; }
});

// Plays `path` on `voice`, first stopping what that voice plays (the engine's
// choice of voice keeps the cap on copies of one effect).
EM_JS(void, rf_audio_effect, (const char* path, int voice), {
    var a = Module.rfAudio; if (!a || !a.ctx) return;
    var name = UTF8ToString(path);
    var old = a.voices[voice];
    if (old) { old.onended = null; try { old.stop(); } catch (e) {} a.voices[voice] = null; }
    var buffer = a.buffers[name];
    if (buffer === undefined) { a.decode(name, function() {}); return; } // ready next time
    if (!buffer || a.ctx.state !== "running") return;
    var src = a.ctx.createBufferSource();
    src.buffer = buffer; src.connect(a.effectGain);
    src.onended = function() { if (a.voices[voice] === src) a.voices[voice] = null; };
    src.start(); a.voices[voice] = src;
});

// A voice counts as sounding from start() until its source ends or is replaced; one whose effect
// is still being decoded counts as free.
EM_JS(int, rf_audio_sounding, (int voice), {
    var a = Module.rfAudio; if (!a || !a.ctx) return 0;
    return a.voices[voice] ? 1 : 0;
});

EM_JS(void, rf_audio_levels, (float effects, int muted, float master), {
    var a = Module.rfAudio; if (!a || !a.ctx) return;
    a.effects = effects; a.muted = !!muted; a.master = master; a.apply();
});

// Takes the .mp3 files directly in `root`, not in its subfolders. Buffers are found by exact path,
// so this helps only where playback asks with the same string.
EM_JS(void, rf_audio_warm, (const char* root), {
    var a = Module.rfAudio; if (!a || !a.ctx) return;
    var dir = UTF8ToString(root);
    var names;
    try { names = FS.readdir(dir); } catch (e) { return; }
    names.filter(function(n) { return n.slice(-4).toLowerCase() === ".mp3"; }).forEach(function(n) {
        a.decode(dir + "/" + n, function() {});
    });
});

// With the object gone later calls do nothing, and rf_audio_open, which returns early while one
// exists, can build a new graph.
EM_JS(void, rf_audio_close, (), {
    var a = Module.rfAudio; if (!a) return;
    if (a.music) a.music.stop();
    if (a.ctx) a.ctx.close();
    Module.rfAudio = null;
});

} // namespace

WebAudio::WebAudio() {
    // The compressor's threshold is in decibels, the engine's ceiling a linear level: 0.5 would
    // become about -6.
    rf_audio_open(mix::kMusicGain, mix::kEffectsGain, static_cast<float>(20.0 * std::log10(mix::kCeiling)));
}
WebAudio::~WebAudio() { rf_audio_close(); }

void WebAudio::playMusic(const std::string& file, bool loop) {
    // A missing file is reported but still passed on, so it stops the earlier music as any other
    // would.
    if (!assetExists(file)) reportMissingAsset(file);
    rf_audio_music(assetPath(file).c_str(), loop ? 1 : 0);
}

void WebAudio::stopMusic() { rf_audio_stop_music(); }

void WebAudio::playEffect(const std::string& file) {
    auto it = mEffectKeys.find(file);
    // Each file gets a lasting number, 1 for the first and 2 for the next, by which the voice cap
    // tells copies of one effect apart.
    if (it == mEffectKeys.end()) it = mEffectKeys.emplace(file, mEffectKeys.size() + 1).first;
    // pick.cut needs no handling here, since rf_audio_effect stops whatever the chosen voice
    // plays.
    const mix::VoiceCap::Pick pick =
        mVoices.start(it->second, [](int voice) { return rf_audio_sounding(voice) != 0; });
    rf_audio_effect(assetPath(file).c_str(), pick.voice);
}

// Sends all three levels together, so the mute and master setters go through it with the stored
// volume. A volume of 1.5 is kept as 1.5 but sent as 1.
void WebAudio::setEffectsVolume(float v) {
    mVolume = v; // kept as given, as every backend reports it back
    const float clamped = v < 0 ? 0 : (v > 1 ? 1 : v);
    const float master = mMasterVolume < 0 ? 0 : (mMasterVolume > 1 ? 1 : mMasterVolume);
    rf_audio_levels(clamped, mMuted ? 1 : 0, master);
}

void WebAudio::setMasterVolume(float v) {
    mMasterVolume = v;
    setEffectsVolume(mVolume);
}

void WebAudio::setMuted(bool m) {
    mMuted = m;
    setEffectsVolume(mVolume);
}

// An effect not yet decoded is silent the first time it is played, so this is best called well
// before play.
void WebAudio::warmUp() { rf_audio_warm(assetRoot().c_str()); }

} // namespace engine::web
