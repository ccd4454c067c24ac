/*
 * Keeps the state of the pause menu and of the settings panel inside it, and turns presses into
 * results for the caller. PauseMenu answers with a Choice; once Settings is chosen its activate
 * does nothing, and the panel is worked through settings(). The panel holds no settings itself:
 * step, activate and capture edit the Settings passed in and return a Change naming what must be
 * applied. Waiting for a key is a mode that activate starts and capture, select or a cancel ends.
 */
#include "PauseMenu.h"

#include <algorithm>
#include <cstdio>

namespace frontend {

namespace {

// For an empty list the upper bound is -1 and the outer max still gives 0, so code that indexes
// with the result needs at least one entry.
int clampIndex(int i, size_t size) { return std::max(0, std::min(i, static_cast<int>(size) - 1)); }

int stepped(int v, int direction) { return std::max(0, std::min(Settings::kSteps, v + direction)); }

// Indexed by the value of an Action, so the order here must follow that enum.
constexpr Text kActionTexts[kActionCount] = {
    Text::ActionFire,   Text::ActionShield,     Text::ActionSpecial1, Text::ActionSpecial2, Text::ActionSpecial3,
    Text::ActionPause,  Text::ActionMute,       Text::ActionVolumeDown, Text::ActionVolumeUp,
    Text::ActionFullscreen, Text::ActionUp,     Text::ActionDown,     Text::ActionLeft,     Text::ActionRight};

std::string formatted(const char* format, const char* value) {
    char out[96];
    std::snprintf(out, sizeof out, format, value);
    return out;
}

} // namespace

SettingsPanel::SettingsPanel() {
    for (Row r : {Row::Master, Row::Music, Row::Effects, Row::Mute, Row::Fullscreen, Row::Language, Row::KeyHints,
                  Row::HoldToFire})
        mLines.push_back({r});
    for (int a = 0; a < kActionCount; ++a) mLines.push_back({Row::Key, static_cast<Action>(a)});
    mLines.push_back({Row::Back});
}

void SettingsPanel::select(int index) {
    // A new selection ends the wait for a key, because capture binds the key to whichever row is
    // selected when it comes.
    mCapturing = false;
    mSelected = clampIndex(index, mLines.size());
}

SettingsPanel::Change SettingsPanel::step(Settings& s, int direction) {
    switch (mLines[static_cast<size_t>(mSelected)].row) {
    case Row::Master: s.master = stepped(s.master, direction); s.muted = false; return Change::Volume;
    case Row::Music: s.music = stepped(s.music, direction); return Change::Volume;
    case Row::Effects: s.effects = stepped(s.effects, direction); return Change::Volume;
    case Row::Language: {
        // auto, English, Chinese, round.
        static const char* const kOrder[] = {"auto", "en", "zh"};
        int i = 0;
        while (i < 3 && s.language != kOrder[i]) ++i;
        // Adding 2 modulo 3 steps back without a negative number: left from auto (0) gives 2,
        // "zh", and right from "zh" (2) gives 0, auto. A language not in the list leaves i at 3,
        // which counts as auto.
        s.language = kOrder[((i % 3) + (direction < 0 ? 2 : 1)) % 3];
        return Change::Language;
    }
    case Row::Key: case Row::Back: return Change::None;
    default: return activate(s); // the on/off rows flip either way
    }
}

SettingsPanel::Change SettingsPanel::activate(Settings& s) {
    switch (mLines[static_cast<size_t>(mSelected)].row) {
    case Row::Mute: s.muted = !s.muted; return Change::Volume;
    case Row::Fullscreen: s.fullscreen = !s.fullscreen; return Change::Fullscreen;
    case Row::KeyHints:
        s.keyHints = !s.keyHints;
        if (s.keyHints) s.hintsUsed = 0; // turned on again: every hint once more
        return Change::Other;
    case Row::HoldToFire: s.holdToFire = !s.holdToFire; return Change::Other;
    // step handles Language itself and hands only other rows to activate, so the two calls can't
    // circle.
    case Row::Language: return step(s, +1);
    case Row::Key: mCapturing = true; return Change::None;
    case Row::Back: return Change::Back;
    default: return Change::None;
    }
}

SettingsPanel::Change SettingsPanel::capture(Settings& s, const std::string& keyName) {
    if (!mCapturing) return Change::None;
    mCapturing = false;
    // mCapturing is set only on a Key row and cleared by select, so the selected line has a real
    // action here.
    const auto own = static_cast<size_t>(mLines[static_cast<size_t>(mSelected)].action);
    // With fire on "Space" and shield on "E", pressing "Space" for shield gives fire "E". The old
    // key must be handed over before the new one is written, or both actions would end on the same
    // key.
    for (size_t i = 0; i < s.keys.size(); ++i)
        if (i != own && s.keys[i] == keyName) s.keys[i] = s.keys[own];
    s.keys[own] = keyName;
    return Change::Keys;
}

Text SettingsPanel::label(const Line& line) const {
    switch (line.row) {
    case Row::Master: return Text::MasterVolume;
    case Row::Music: return Text::MusicVolume;
    case Row::Effects: return Text::EffectsVolume;
    case Row::Mute: return Text::Mute;
    case Row::Fullscreen: return Text::Fullscreen;
    case Row::Language: return Text::Language;
    case Row::KeyHints: return Text::KeyHints;
    case Row::HoldToFire: return Text::HoldToFire;
    case Row::Key: return kActionTexts[static_cast<size_t>(line.action)];
    case Row::Back: return Text::Back;
    }
    return Text::Back;
}

std::string SettingsPanel::value(const Settings& s, const Line& line, Language language) const {
    const auto onOff = [&](bool b) { return std::string(text(b ? Text::On : Text::Off, language)); };
    const auto percent = [](int step) { return std::to_string(step * 10) + "%"; };
    switch (line.row) {
    case Row::Master: return percent(s.master);
    case Row::Music: return percent(s.music);
    case Row::Effects: return percent(s.effects);
    case Row::Mute: return onOff(s.muted);
    case Row::Fullscreen: return onOff(s.fullscreen);
    case Row::Language:
        if (s.language == "zh") return "中文";
        if (s.language == "en") return "English";
        return formatted(text(Text::LanguageAuto, language), language == Language::Chinese ? "中文" : "English");
    case Row::KeyHints: return onOff(s.keyHints);
    case Row::HoldToFire: return onOff(s.holdToFire);
    case Row::Key:
        // Compared by address, so line must be an element of lines(); a copy would show the bound
        // key instead of the prompt.
        if (mCapturing && &line == &mLines[static_cast<size_t>(mSelected)]) return text(Text::PressAKey, language);
        return s.keys[static_cast<size_t>(line.action)];
    case Row::Back: return {};
    }
    return {};
}

void PauseMenu::open(bool inBattle) {
    mItems = {Item::Resume, Item::Settings};
    if (inBattle) mItems.push_back(Item::LeaveBattle);
    mItems.push_back(Item::Quit);
    mSelected = 0;
    mInSettings = false;
    mSaveInUse = false;
    mOpen = true;
}

void PauseMenu::openSaveInUse() {
    mItems = {Item::PlayWithoutSaving, Item::Quit};
    mSelected = 0;
    mInSettings = false;
    mSaveInUse = true;
    mOpen = true;
}

void PauseMenu::close() {
    mOpen = false;
    mInSettings = false;
    // Otherwise the panel would still be waiting for a key when the menu opens again.
    mPanel.cancelCapture();
}

void PauseMenu::select(int index) { mSelected = clampIndex(index, mItems.size()); }

PauseMenu::Choice PauseMenu::activate() {
    if (!mOpen || mInSettings) return Choice::None;
    switch (mItems[static_cast<size_t>(mSelected)]) {
    case Item::Resume:
    case Item::PlayWithoutSaving: close(); return Choice::Resume;
    case Item::Settings:
        mInSettings = true;
        mPanel.select(0);
        return Choice::None;
    case Item::LeaveBattle: close(); return Choice::LeaveBattle;
    case Item::Quit: close(); return Choice::Quit;
    }
    return Choice::None;
}

// Goes up one level a call: a wait for a key is dropped first, then the settings are left, then
// the menu closes. In the save-in-use menu that last step gives the same result as
// PlayWithoutSaving.
PauseMenu::Choice PauseMenu::back() {
    if (!mOpen) return Choice::None;
    if (mInSettings) {
        if (mPanel.capturing()) {
            mPanel.cancelCapture();
            return Choice::None;
        }
        mInSettings = false;
        return Choice::None;
    }
    close();
    return Choice::Resume;
}

Text PauseMenu::label(Item item) {
    switch (item) {
    case Item::Resume: return Text::Resume;
    case Item::Settings: return Text::Settings;
    case Item::LeaveBattle: return Text::LeaveBattle;
    case Item::Quit: return Text::QuitGame;
    case Item::PlayWithoutSaving: return Text::PlayWithoutSaving;
    }
    return Text::Resume;
}

} // namespace frontend
