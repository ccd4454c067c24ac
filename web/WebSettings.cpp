/*
 * Keeps the settings as one text entry in the browser's local storage and gives the shared
 * settings code the browser's key names. Construction starts from defaults and replaces them with
 * the parsed entry if there is one; saving writes the whole text back. Both directions catch
 * storage exceptions in JavaScript, so a refusal leaves the values in memory usable.
 */
#include "WebSettings.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

namespace web {

namespace {

// The stored text (malloc'd), or null; local storage may be off altogether.
EM_JS(char*, rf_settings_read, (const char* item), {
    var text = null;
    try { text = window.localStorage.getItem(UTF8ToString(item)); } catch (e) { text = null; }
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1, out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// setItem throws when storage is denied or full; the catch turns that into 0, which save()
// reports.
EM_JS(int, rf_settings_write, (const char* item, const char* text), {
    try { window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text)); return 1; } catch (e) { return 0; }
});

// These codes name a key's physical position, so KeyE stays put whatever the keyboard layout.
const char* defaultCode(frontend::Action a) {
    using frontend::Action;
    switch (a) {
    case Action::Fire: return "Space";
    case Action::Shield: return "KeyE";
    case Action::Special1: return "Digit1";
    case Action::Special2: return "Digit2";
    case Action::Special3: return "Digit3";
    case Action::Pause: return "KeyP";
    case Action::Mute: return "KeyM";
    case Action::VolumeDown: return "Minus";
    case Action::VolumeUp: return "Equal";
    case Action::Fullscreen: return "F11";
    case Action::Up: return "ArrowUp";
    case Action::Down: return "ArrowDown";
    case Action::Left: return "ArrowLeft";
    case Action::Right: return "ArrowRight";
    case Action::Count: break;
    }
    return "";
}

} // namespace

frontend::KeyNames browserKeyNames() {
    return {[](frontend::Action a) { return std::string(defaultCode(a)); },
            [](const std::string& code) {
                // A key code is letters and digits; Esc stays the menu's.
                if (code.empty() || code.size() > 32 || code == "Escape") return false;
                // Plain ASCII ranges, independent of locale: "Digit1" passes, "Digit 1" fails at
                // the space.
                for (const char c : code)
                    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
                return true;
            }};
}

WebSettings::WebSettings() {
    const frontend::KeyNames names = browserKeyNames();
    // Set before reading, since the early return below leaves these in force when nothing is
    // stored.
    mValues = frontend::defaultSettings(names);
    char* text = rf_settings_read(kSettingsItem);
    if (!text) return;
    mValues = frontend::parseSettings(text, names, mProblem);
    // The JavaScript reader allocated this with _malloc, so it is released here once parsed.
    std::free(text);
    if (!mProblem.empty()) std::fprintf(stderr, "rotorfall: the saved settings: %s\n", mProblem.c_str());
}

void WebSettings::save() {
    if (!rf_settings_write(kSettingsItem, frontend::settingsText(mValues).c_str()))
        std::fprintf(stderr, "rotorfall: the browser keeps no settings (local storage is off or full)\n");
}

} // namespace web
