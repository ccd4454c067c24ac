/*
 * Decides from the saved time of the last opening whether a day has passed, and saves the new time
 * when the chest opens.
 */
#include "DailyChest.h"

#include <algorithm>
#include <cstdio>

namespace frontend {

int64_t DailyChest::secondsUntilOpen(const Settings& s, int64_t now) {
    if (s.lastChest <= 0) return 0;
    // With the last opening at 1000 and now at 87000, 400 seconds remain. The upper bound holds
    // the wait to a day when the clock reads earlier than the opening.
    return std::clamp<int64_t>(s.lastChest + kDay - now, 0, kDay);
}

bool DailyChest::open(SettingsKeeper& settings, int64_t now) {
    Settings& s = settings.values();
    if (s.lastChest > now) {
        // The clock was set back past the last opening: the day counts from now.
        s.lastChest = now;
        settings.save();
        return false;
    }
    if (secondsUntilOpen(s, now) > 0) return false;
    settings.values().lastChest = now;
    settings.save();
    return true;
}

std::string DailyChest::waitText(int64_t seconds, Language language) {
    // Rounds up, so 61 seconds show as 2 minutes and a wait never reads as zero before it ends.
    const int64_t minutes = (seconds + 59) / 60, h = minutes / 60, m = minutes % 60;
    char out[48];
    if (h > 0)
        std::snprintf(out, sizeof out, text(Text::WaitHoursMinutes, language), static_cast<long long>(h),
                      static_cast<long long>(m));
    else
        std::snprintf(out, sizeof out, text(Text::WaitMinutes, language), static_cast<long long>(m));
    return out;
}

} // namespace frontend
