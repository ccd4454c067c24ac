// The looks of every helicopter: sprite sets of frame names, and the sixteen
// kinds the player can own.
#pragma once
#include <cstdint>
#include <string>

// A sprite set: frame names in animation order, ended by "" (the empty string
// is the terminator, not a frame). The lists are shared, never copied.
struct _heliRes {
    int32_t id;
    const char* const* frames;
};

// One helicopter kind of the hangar; the index into playerApperanceTable is the
// kind used by "SELECT_HELI", "OWN_HELI" and "level_of_%d".
struct _playerApperance {
    int32_t price;          // crystals in the store; 0 for the first kind
    int32_t defaultLevel;   // upgrade level while "level_of_%d" is absent
    int32_t heliResId;      // the _heliRes set that animates it in battle
    std::string sampleImage; // preview frame in the store and upgrade screens
};

constexpr int HELI_RES_COUNT = 74;
constexpr int PLAYER_APPERANCE_COUNT = 16;

// In their fixed order: lookups fall back to entry 0, and the battle loads the
// sets in this order.
extern const _heliRes heliResTable[HELI_RES_COUNT];
extern const _playerApperance playerApperanceTable[PLAYER_APPERANCE_COUNT];

// Number of frames of a set (up to its terminator).
int heliResFrameCount(const _heliRes& res);
