// The stat record of every helicopter and its three compiled-in tables.
//
// Durations are frames of the fixed 60-per-second game loop. The tables are
// constant for the life of the program; helicopters receive copies.
#pragma once
#include <cstdint>

struct _heliInfo {
    int32_t fireInterval;   // frames between two volleys (bosses only fire on their own)
    int32_t spare1;         // carried, read by nothing
    int32_t life;
    int32_t score;          // added to the battle score when destroyed
    int32_t missleNumber;   // missiles per volley
    int32_t heliResId;      // looks (_heliRes id); 0 in player rows
    float spare6;           // carried, read by nothing
    float trackSpeed;       // a boss's vertical speed factor while tracking the player
    int32_t misslePayload;  // total missiles; 50000000 marks a lesser boss
    int32_t upgradePrice;   // player rows: crystals to buy this level
    bool spare10;           // carried, read by nothing
    bool dive;              // a regular enemy dives through the player once
    int32_t shieldTime;
    int32_t shieldCDTime;
    int32_t bigFireCDTime;
    int32_t bigFire2CDTime;
    int32_t bigFire3CDTime;
    int32_t bigFirePower;
    int32_t bigFire2Power;
    int32_t bigFire3Power;
    int32_t misslePower;
};

// Rows in each table; the player's upgrade level runs 0..HELI_INFO_ROWS-1.
constexpr int HELI_INFO_ROWS = 40;
constexpr int MAX_PLAYER_LEVEL = HELI_INFO_ROWS - 1;

// Indexed by the player's upgrade level (the same for every helicopter kind).
extern const _heliInfo playerHeliInfo[HELI_INFO_ROWS];
// Indexed by enemy or boss index % 40; read them through HeliCatalog::getHeliInfo,
// which also scales them for later missions.
extern const _heliInfo enemyHeliInfo[HELI_INFO_ROWS];
extern const _heliInfo bossHeliInfo[HELI_INFO_ROWS];
