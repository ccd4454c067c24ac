#include "WebStorage.h"

#include <emscripten.h>

namespace engine::web {

namespace {

void (*gReady)() = nullptr;

// One tab at a time plays on the page's save: a second tab of the same page
// waits (and says so) until the first lets go, then reads what it saved.
// A failed read turns saving off, so the empty store the game then starts
// from never replaces the save that could not be read. Both, and a save the
// browser refuses (storage full or blocked), are shown on the page, the last
// once.
EM_JS(void, rf_storage_open, (const char* folder), {
    var dir = UTF8ToString(folder);
    // The page words a notice in the player's language: `kind` names its
    // text, the cause is the browser's own words, or "full".
    var describe = function(e) {
        if (e && e.name === "QuotaExceededError") return "full";
        return String(e && (e.message || e.name) || e);
    };
    var say = function(kind, e) { if (Module.rfStorageProblem) Module.rfStorageProblem(kind, describe(e)); };
    var s = { dir: dir, busy: false, again: false, saves: 0, persistent: true, readFailed: false,
              toldSaveFailure: false, say: say };
    Module.rfStorage = s;
    // Without the Web Locks API: a lease in localStorage, renewed every second
    // and good for four, taken only when none is running. A tab that leaves
    // hands it back; one that crashes lets it run out. Two tabs that try at
    // the same instant both write, and the later write wins: each reads the
    // lease back after a pause and only its owner starts.
    var leaseThenStart = function(go) {
        var key = "rotorfall-save-lease", me = Math.random().toString(36).slice(2) + Date.now();
        var read = function() { try { return JSON.parse(localStorage.getItem(key) || "null"); } catch (e) { return null; } };
        var write = function() {
            try { localStorage.setItem(key, JSON.stringify({ owner: me, until: Date.now() + 4000 })); return true; }
            catch (e) { return false; }
        };
        try { localStorage.getItem(key); } catch (e) { go(); return; } // no storage to share a lease in
        var waiting = false;
        var attempt = function() {
            var lease = read();
            if (lease && lease.owner !== me && lease.until > Date.now()) {
                if (!waiting && Module.rfElsewhere) Module.rfElsewhere(true);
                waiting = true;
                setTimeout(attempt, 1000);
                return;
            }
            if (!write()) { go(); return; } // a lease cannot be kept here: play, as before
            setTimeout(function() {
                var now = read();
                if (!now || now.owner !== me) { setTimeout(attempt, 1000); return; }
                setInterval(write, 1000);
                addEventListener("pagehide", function() {
                    var l = read();
                    if (l && l.owner === me) localStorage.removeItem(key);
                });
                if (waiting && Module.rfElsewhere) Module.rfElsewhere(false);
                go();
            }, 200);
        };
        attempt();
    };
    var noStorage = function(e) {
        s.persistent = false;
        console.warn("rotorfall: no persistent storage (" + e + ")");
        say("StorageNone", e);
        Module._rf_storage_ready();
    };
    var start = function() {
        try { FS.mkdir(dir); } catch (e) { /* already there */ }
        // Without IndexedDB the folder stays in memory: the game plays, and says so.
        if (typeof indexedDB === "undefined" || !indexedDB) { noStorage("no IndexedDB"); return; }
        try {
            FS.mount(IDBFS, {}, dir);
        } catch (e) {
            noStorage(e);
            return;
        }
        var read = function(err) {
            if (err) {
                s.readFailed = true;
                console.warn("rotorfall: saved progress could not be read (" + err + "); saving is off");
                say("StorageUnreadable", err);
            }
            Module._rf_storage_ready();
        };
        try {
            FS.syncfs(true, read);
        } catch (e) { // an IndexedDB that throws at once (blocked, half there)
            try { FS.unmount(dir); } catch (e2) { /* never mounted */ }
            noStorage(e);
        }
    };
    var forever = function() { return new Promise(function() {}); }; // the lock lasts as long as the page
    if (!navigator.locks || !navigator.locks.request) { leaseThenStart(start); return; }
    navigator.locks.request("rotorfall-save", { ifAvailable: true }, function(lock) {
        if (lock) { start(); return forever(); }
        if (Module.rfElsewhere) Module.rfElsewhere(true);
        navigator.locks.request("rotorfall-save", function() {
            if (Module.rfElsewhere) Module.rfElsewhere(false);
            start();
            return forever();
        });
    });
});

EM_JS(void, rf_storage_save, (), {
    var s = Module.rfStorage; if (!s || !s.persistent || s.readFailed) return;
    if (s.busy) { s.again = true; return; }
    var run = function() {
        s.busy = true; s.again = false;
        FS.syncfs(false, function(err) {
            s.busy = false;
            if (err) {
                console.warn("rotorfall: progress could not be saved in the browser's storage: " + err);
                if (!s.toldSaveFailure) {
                    s.toldSaveFailure = true;
                    s.say("StorageSaveFailed", err);
                }
            } else {
                s.saves++;
            }
            if (s.again) run();
        });
    };
    run();
});

EM_JS(int, rf_storage_saves, (), { return Module.rfStorage ? Module.rfStorage.saves : 0; });
EM_JS(int, rf_storage_busy, (), { var s = Module.rfStorage; return s && (s.busy || s.again) ? 1 : 0; });

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void rf_storage_ready() {
    if (void (*ready)() = gReady) {
        gReady = nullptr;
        ready();
    }
}

void openPersistentFolder(const std::string& folder, void (*ready)()) {
    gReady = ready;
    rf_storage_open(folder.c_str());
}
void savePersistentFolder() { rf_storage_save(); }
int persistentSaves() { return rf_storage_saves(); }
bool persistentSaveRunning() { return rf_storage_busy() != 0; }

} // namespace engine::web
