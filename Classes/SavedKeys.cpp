#include "SavedKeys.h"

#include "HeliRes.h"

std::string SavedKeys::levelOf(int heli) { return "level_of_" + std::to_string(heli); }

int32_t SavedKeys::defaultLevelOf(int heli) {
    if (heli < 0 || heli >= PLAYER_APPERANCE_COUNT) return 0;
    return playerApperanceTable[heli].defaultLevel;
}

std::string SavedKeys::ownItem(int heli) { return "#" + std::to_string(heli) + ","; }

bool SavedKeys::ownListHas(const std::string& list, int heli) {
    if (heli == 0) return true;
    return list.find(ownItem(heli)) != std::string::npos;
}
