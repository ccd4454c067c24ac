// Lookups into the helicopter tables: records scaled by mission, sprite sets
// by id, and the lesser-boss mark.
#pragma once
#include "HeliInfo.h"
#include "HeliRes.h"

class HeliCatalog {
public:
    // The record for an enemy or boss index: row index % 40, made stronger for
    // each full pass (index / 40) through the table. For bosses the player's
    // current missile power raises the life. Logs the boss computation.
    static _heliInfo getHeliInfo(int index, bool isBoss, int playerMisslePower);
    // The set with this id; entry 0 when no set has it.
    static _heliRes getHeliRes(int id);
    // False exactly for the lesser bosses' payload, 50000000.
    static bool isRealBoss(int payload);

    static constexpr int32_t LESSER_BOSS_PAYLOAD = 50000000;
};
