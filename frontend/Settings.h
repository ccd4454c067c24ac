// The player's settings, kept by the shell outside the game's store: on the
// desktop in $XDG_CONFIG_HOME/rotorfall/settings.ini, in the browser in its
// local storage. Both keep the same text:
//
//   [sound]  master = 0..10, music = 0..10, effects = 0..10, mute = on|off
//   [screen] fullscreen = on|off, width = W, height = H (the window's, 0: none),
//            language = auto|en|zh
//   [play]   key_hints = on|off, hold_to_fire = on|off,
//            hints_used = the actions whose key hint has gone (fire shield ...)
//   [keys]   one key name per action (fire = Space); the shell's own names
//   [chest]  last_grant = seconds since 1970 of the last daily chest (0: never)
//
// A damaged or unknown entry is left at its default and reported; the rest
// of the file still counts.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "Command.h"

namespace frontend {

// What a key of the keyboard can be bound to.
enum class Action { Fire, Shield, Special1, Special2, Special3, Pause, Mute, VolumeDown, VolumeUp, Fullscreen,
                    Up, Down, Left, Right, Count };
constexpr int kActionCount = static_cast<int>(Action::Count);
// "fire", "shield", "special1" ... as the file writes them.
const char* actionName(Action a);
// What a key bound to `a` asks for: None for the flight directions, which
// are held, not pressed.
Command commandFor(Action a);

struct Settings {
    static constexpr int kSteps = 10;
    int master = kSteps, music = kSteps, effects = kSteps;
    bool muted = false;
    bool fullscreen = false;
    int windowWidth = 0, windowHeight = 0;
    std::string language = "auto";
    bool keyHints = true, holdToFire = true;
    uint32_t hintsUsed = 0; // a bit per Action
    std::array<std::string, kActionCount> keys;
    int64_t lastChest = 0;

    // The language the shell shows: the setting, or `fallback` (the command
    // line's or the environment's) when it is "auto".
    std::string languageOr(const std::string& fallback) const {
        return language == "auto" ? fallback : language;
    }
};

// The shell's names of keys: its default for every action, and whether a
// name read from the file is one of its keys.
struct KeyNames {
    std::function<std::string(Action)> defaultKey;
    std::function<bool(const std::string&)> isKey;
};

Settings defaultSettings(const KeyNames& names);
std::string settingsText(const Settings& s);
// Reads `text` over the defaults. `problem` is one line naming the first bad
// entry (and how many there were), empty when all was well.
Settings parseSettings(const std::string& text, const KeyNames& names, std::string& problem);

// Where a program keeps its settings. save() writes them now; a keeper that
// cannot says so itself, once.
class SettingsKeeper {
public:
    virtual ~SettingsKeeper() = default;
    Settings& values() { return mValues; }
    const Settings& values() const { return mValues; }
    virtual void save() {}

protected:
    Settings mValues;
};

} // namespace frontend
