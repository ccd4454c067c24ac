// What the page's tests ask the running game (see rotorfall-page.js): the
// pressable buttons of the screen and where they are, the frame count, the
// saved entries as the game sees them, the saves, and the host's gold grant.
#include <emscripten.h>

#include <string>

#include "Page.h"
#include "ScreenButtons.h"
#include "WebStorage.h"

namespace {
std::string gAnswer; // the text handed back by the last query
} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void rf_grant_gold() {
    if (web::page().session) web::page().session->requestGrant();
}

// "x y" in CSS pixels of the canvas, or "" when no pressable item shows it.
EMSCRIPTEN_KEEPALIVE const char* rf_button_at(const char* image) {
    float x = 0, y = 0;
    gAnswer.clear();
    if (web::page().session && web::page().session->buttonCentre(image, x, y)) gAnswer = std::to_string(x) + " " + std::to_string(y);
    return gAnswer.c_str();
}

// The pictures of the items a touch could press now, one per line.
EMSCRIPTEN_KEEPALIVE const char* rf_buttons() {
    gAnswer.clear();
    if (web::page().platform)
        for (const frontend::ScreenButton& b : frontend::pressableButtons(web::page().platform->scenes().runningScene()))
            gAnswer += b.image + "\n";
    return gAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE double rf_frames() { return web::page().session ? static_cast<double>(web::page().session->frames()) : 0; }

// The store's entries in its file format, as the game holds them now.
EMSCRIPTEN_KEEPALIVE const char* rf_store_text() {
    gAnswer = web::page().platform ? web::page().platform->store().serialize() : std::string();
    return gAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE int rf_saves() { return engine::web::persistentSaves(); }
EMSCRIPTEN_KEEPALIVE int rf_save_running() { return engine::web::persistentSaveRunning() ? 1 : 0; }

} // extern "C"

