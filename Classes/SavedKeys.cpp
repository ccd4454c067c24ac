#include "SavedKeys.h"

#include <algorithm>

#include "HeliInfo.h"
#include "HeliRes.h"
#include "MyUtil.h"

std::string SavedKeys::levelOf(int heli) { return "level_of_" + std::to_string(heli); }

int32_t SavedKeys::defaultLevelOf(int heli) {
    if (heli < 0 || heli >= PLAYER_APPERANCE_COUNT) return 0;
    return playerApperanceTable[heli].defaultLevel;
}

int32_t SavedKeys::tableLevelOf(int heli) {
    const int32_t level = MyUtil::getInt(levelOf(heli), defaultLevelOf(heli));
    // Deliberate: held below as well as above, so a negative level reads as 0.
    return std::clamp<int32_t>(level, 0, MAX_PLAYER_LEVEL);
}

std::string SavedKeys::ownItem(int heli) { return "#" + std::to_string(heli) + ","; }
