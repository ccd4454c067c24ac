#include "WebStorage.h"

#include <emscripten.h>

namespace engine::web {

namespace {

void (*gReady)() = nullptr;

EM_JS(void, rf_storage_open, (const char* folder), {
    var dir = UTF8ToString(folder);
    var s = { dir: dir, busy: false, again: false, saves: 0, persistent: true };
    Module.rfStorage = s;
    var call = function() { Module._rf_storage_ready(); };
    try { FS.mkdir(dir); } catch (e) { /* already there */ }
    try {
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        console.warn("rotorfall: no persistent storage (" + e + "); progress lasts until the page closes");
        s.persistent = false; call(); return;
    }
    FS.syncfs(true, function(err) {
        if (err) {
            console.warn("rotorfall: saved progress could not be read from the browser's storage (" + err + "); starting from what is there");
        }
        call();
    });
});

EM_JS(void, rf_storage_save, (), {
    var s = Module.rfStorage; if (!s || !s.persistent) return;
    if (s.busy) { s.again = true; return; }
    var run = function() {
        s.busy = true; s.again = false;
        FS.syncfs(false, function(err) {
            s.busy = false;
            if (err) console.error("rotorfall: progress could not be saved in the browser's storage: " + err);
            else s.saves++;
            if (s.again) run();
        });
    };
    run();
});

EM_JS(int, rf_storage_saves, (), { return Module.rfStorage ? Module.rfStorage.saves : 0; });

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

} // namespace engine::web
