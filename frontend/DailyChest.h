// The crystal chest of the desktop and the browser: what stands for the
// phone's rewarded advertisement. It opens once a day of the player's clock
// (24 hours after the last opening; a clock set back past it makes the day
// count from the first try after), and what it gives goes through the game's own gold grant.
// The time of the last opening is kept in the settings.
#pragma once
#include <cstdint>
#include <string>

#include "Settings.h"
#include "ShellText.h"

namespace frontend {

class DailyChest {
public:
    static constexpr int64_t kDay = 24 * 60 * 60;

    // Seconds from `now` until the chest opens again (0: it opens now).
    static int64_t secondsUntilOpen(const Settings& s, int64_t now);
    // Opens the chest when it may: the time is kept (and saved); true.
    static bool open(SettingsKeeper& settings, int64_t now);
    // "5 h 03 min", "42 min", "under a minute" style, for the panel.
    static std::string waitText(int64_t seconds, Language language);
};

} // namespace frontend
