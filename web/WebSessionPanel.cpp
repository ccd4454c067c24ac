// The page's settings panel: drawn by the page (rotorfall-page.js), run by
// the shell's own panel (frontend/PauseMenu.h) as the window's is, so a row
// steps, toggles and takes a new key the same way in both, a key taken from
// another action handing that action the row's old key.
#include <emscripten.h>

#include "WebSession.h"
#include "WebSettings.h"

namespace web {

namespace {

EM_JS(void, rf_page_fullscreen, (int on), { if (Module.rfFullscreen) Module.rfFullscreen(!!on); });
EM_JS(void, rf_page_settings_changed, (), { if (Module.rfSettingsChanged) Module.rfSettingsChanged(); });

const char* kindOf(frontend::SettingsPanel::Row row) {
    using Row = frontend::SettingsPanel::Row;
    switch (row) {
    case Row::Master: case Row::Music: case Row::Effects: case Row::Language: return "step";
    case Row::Key: return "key";
    case Row::Back: return "back";
    default: return "toggle";
    }
}

// Tabs and line ends would split the page's rows.
std::string field(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n') c = ' ';
    return s;
}

} // namespace

std::string WebSession::panelRows() const {
    const frontend::Settings& s = mSettings.values();
    std::string out;
    const auto& lines = mPanel.lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        std::string value = mPanel.value(s, line, mLanguage);
        const bool waiting = mPanel.capturing() && static_cast<int>(i) == mPanel.selected();
        if (line.row == frontend::SettingsPanel::Row::Key && !waiting) value = keyLabel(value);
        out += std::to_string(i) + '\t' + kindOf(line.row) + '\t' + field(frontend::text(mPanel.label(line), mLanguage)) +
               '\t' + field(value) + '\n';
    }
    return out;
}

void WebSession::panel(int index, int direction) {
    if (index < 0 || index >= static_cast<int>(mPanel.lines().size())) return;
    mPanel.select(index);
    frontend::Settings& s = mSettings.values();
    settingsChanged(direction == 0 ? mPanel.activate(s) : mPanel.step(s, direction < 0 ? -1 : +1));
}

void WebSession::captureKey(const std::string& code) {
    if (code == "Escape") mPanel.cancelCapture();
    else if (browserKeyNames().isKey(code)) settingsChanged(mPanel.capture(mSettings.values(), code));
    else return; // no key the settings can keep: still waiting
    rf_page_settings_changed();
}

void WebSession::settingsChanged(frontend::SettingsPanel::Change c) {
    using Change = frontend::SettingsPanel::Change;
    frontend::Settings& s = mSettings.values();
    switch (c) {
    case Change::None: case Change::Back: return;
    case Change::Volume: mPlay.input().volume().apply(); break;
    case Change::Fullscreen: setFullscreen(s.fullscreen); break;
    case Change::Language: applyLanguage(); break;
    case Change::Keys:
        mKeys = KeyMap(s);
        setHintLabels();
        break;
    case Change::Other:
        // Hints turned on again show every hint once more.
        mHints.restore(s.hintsUsed);
        mSentHints = "-";
        break;
    }
    mSettings.save();
}

// The page asks the browser; it grants fullscreen only in a click's or a key's handler.
void WebSession::setFullscreen(bool on) {
    mSettings.values().fullscreen = on;
    rf_page_fullscreen(on ? 1 : 0);
}

} // namespace web
