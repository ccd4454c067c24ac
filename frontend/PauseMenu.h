// The shell's pause menu and its settings panel, as a model every front-end
// draws its own way. The menu opens over the frozen game (Esc, P, a lost
// focus, a gamepad's Start, a page's pause button) and offers Resume,
// Settings, Leave battle (in a battle) and Quit game; the settings panel
// changes the player's settings (Settings.h) row by row.
#pragma once
#include <string>
#include <vector>

#include "Settings.h"
#include "ShellText.h"

namespace frontend {

class SettingsPanel {
public:
    enum class Row { Master, Music, Effects, Mute, Fullscreen, Language, KeyHints, HoldToFire, Key, Back };
    struct Line {
        Row row;
        Action action = Action::Count; // a Key row's
    };
    // What a change asks of the shell besides keeping the settings.
    enum class Change { None, Volume, Fullscreen, Language, Keys, Other, Back };

    SettingsPanel();
    const std::vector<Line>& lines() const { return mLines; }
    int selected() const { return mSelected; }
    void select(int index);
    void up() { select(mSelected - 1); }
    void down() { select(mSelected + 1); }

    // Left (-1) or right (+1) on the selected row.
    Change step(Settings& s, int direction);
    // Enter (or a click) on the selected row: toggles, starts waiting for a
    // key on a key row, leaves on Back.
    Change activate(Settings& s);
    bool capturing() const { return mCapturing; }
    // The key pressed while capturing: bound to the row's action; an action
    // that had it takes the row's old key, so no key does two things.
    Change capture(Settings& s, const std::string& keyName);
    void cancelCapture() { mCapturing = false; }

    Text label(const Line& line) const;
    // The value shown on the right of the row ("70%", "On", "English", a key).
    std::string value(const Settings& s, const Line& line, Language language) const;

private:
    std::vector<Line> mLines;
    int mSelected = 0;
    bool mCapturing = false;
};

class PauseMenu {
public:
    enum class Item { Resume, Settings, LeaveBattle, Quit, PlayWithoutSaving };
    // What the shell must do after a press.
    enum class Choice { None, Resume, LeaveBattle, Quit };

    void open(bool inBattle);
    // The choice a window offers when another running game holds the save:
    // play on without saving, or quit.
    void openSaveInUse();
    // The heading over the items.
    Text title() const { return mSaveInUse ? Text::SaveInUse : Text::Paused; }
    void close();
    bool isOpen() const { return mOpen; }
    bool inSettings() const { return mInSettings; }
    const std::vector<Item>& items() const { return mItems; }
    int selected() const { return mSelected; }
    void select(int index);
    void up() { select(mSelected - 1); }
    void down() { select(mSelected + 1); }
    // Enter or a click on the selected item.
    Choice activate();
    // Esc or P: out of the settings back to the menu, out of the menu back to the game.
    Choice back();
    static Text label(Item item);

    SettingsPanel& settings() { return mPanel; }

private:
    bool mOpen = false, mInSettings = false, mSaveInUse = false;
    std::vector<Item> mItems;
    int mSelected = 0;
    SettingsPanel mPanel;
};

} // namespace frontend
