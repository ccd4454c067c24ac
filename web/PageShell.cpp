// What the page's own panels ask of the program (rotorfall-page.js): the
// shell's texts in the player's language, the pause menu's Resume and Leave
// battle, the settings and their panel, the daily crystal chest, and the
// save made when the tab goes away in a battle.
#include <emscripten.h>

#include <ctime>
#include <string>

#include "DailyChest.h"
#include "Page.h"
#include "ShellText.h"

namespace {

std::string gShellAnswer;

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

web::WebSession* session() { return web::page().session.get(); }

} // namespace

extern "C" {

// {"Resume": "...", ...}: every shell text in the language the player reads.
EMSCRIPTEN_KEEPALIVE const char* rf_texts() {
    const frontend::Language language = session() ? session()->language() : frontend::Language::English;
    gShellAnswer = "{";
    for (int i = 0; i < static_cast<int>(frontend::Text::Count); ++i) {
        const auto key = static_cast<frontend::Text>(i);
        if (i > 0) gShellAnswer += ',';
        gShellAnswer += quoted(frontend::textName(key)) + ":" + quoted(frontend::text(key, language));
    }
    gShellAnswer += "}";
    return gShellAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE void rf_pause() {
    if (session()) session()->openMenu();
}

EMSCRIPTEN_KEEPALIVE void rf_resume() {
    if (session()) session()->resume(false);
}

EMSCRIPTEN_KEEPALIVE void rf_leave_battle() {
    if (session()) session()->resume(true);
}

// The settings as the page shows them: the file's own text.
EMSCRIPTEN_KEEPALIVE const char* rf_settings() {
    gShellAnswer = web::page().settings ? frontend::settingsText(web::page().settings->values()) : std::string();
    return gShellAnswer.c_str();
}

// The settings panel's rows, "index<TAB>kind<TAB>label<TAB>value" lines,
// in the player's language.
EMSCRIPTEN_KEEPALIVE const char* rf_panel_rows() {
    gShellAnswer = session() ? session()->panelRows() : std::string();
    return gShellAnswer.c_str();
}

// A click on row `index` of the panel: -1 or +1 steps it, 0 picks it.
EMSCRIPTEN_KEEPALIVE void rf_panel(int index, int direction) {
    if (session()) session()->panel(index, direction);
}

// The panel closed.
EMSCRIPTEN_KEEPALIVE void rf_panel_leave() {
    if (session()) session()->leavePanel();
}

// The chest's button: 1 when it opened (its crystals are on their way), else 0.
EMSCRIPTEN_KEEPALIVE int rf_open_chest() {
    if (!session() || !web::page().settings) return 0;
    if (!frontend::DailyChest::open(*web::page().settings, static_cast<int64_t>(std::time(nullptr)))) return 0;
    session()->requestGrant();
    return 1;
}

// Seconds until the chest opens again (0: now), and the wait as text.
EMSCRIPTEN_KEEPALIVE int rf_chest_wait() {
    if (!web::page().settings) return 0;
    return static_cast<int>(
        frontend::DailyChest::secondsUntilOpen(web::page().settings->values(), static_cast<int64_t>(std::time(nullptr))));
}

EMSCRIPTEN_KEEPALIVE const char* rf_chest_wait_text() {
    const frontend::Language language = session() ? session()->language() : frontend::Language::English;
    gShellAnswer = frontend::DailyChest::waitText(rf_chest_wait(), language);
    return gShellAnswer.c_str();
}

// The tab is going away (pagehide): a battle ends as its end would and the
// save folder is written, as far as the browser lets the page finish.
EMSCRIPTEN_KEEPALIVE void rf_page_leaving() {
    if (session()) session()->leaveNow();
}

// "W H": the size in points of the world shown (the running screen's).
EMSCRIPTEN_KEEPALIVE const char* rf_world() {
    gShellAnswer.clear();
    if (web::page().platform) {
        const engine::Size s = web::page().platform->scenes().runningVisibleSize();
        gShellAnswer = std::to_string(static_cast<int>(s.width + 0.5f)) + " " + std::to_string(static_cast<int>(s.height + 0.5f));
    }
    return gShellAnswer.c_str();
}

} // extern "C"
