#include "HeliCatalog.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"

namespace {

// Integer products and sums of the scaling wrap at 32 bits, as the game's
// arithmetic always has; done on unsigned values so a far-off index cannot
// trip undefined behaviour.
int32_t mul32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int32_t add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Truncation toward zero of a sum formed in double precision; values beyond
// the 32-bit range saturate instead of being undefined (deliberate).
int32_t trunc32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

struct BossFactors {
    double life;       // a: on the reference life
    int32_t perPower;  // k: on the player's missile power
    double power;      // b: on the reference missile power
};

BossFactors bossFactors(int cycle) {
    if (cycle <= 1) return {1.2, 10, 1.2};
    if (cycle <= 3) return {1.3, 13, 1.3};
    if (cycle <= 6) return {1.5, 15, 1.4};
    if (cycle <= 9) return {1.7, 17, 1.5};
    return {1.8, 19, 1.6};
}

_heliInfo scaledEnemy(int cycle, int row) {
    _heliInfo hi = enemyHeliInfo[row];
    const _heliInfo& ref = enemyHeliInfo[HELI_INFO_ROWS - 1];
    const int32_t extraLife = mul32(ref.life, cycle);
    if (cycle <= 3) {
        hi.life = add32(hi.life, extraLife);
    } else if (cycle <= 6) {
        hi.life = trunc32(hi.life + extraLife * 1.2);
    } else {
        hi.life = trunc32(hi.life + extraLife * 1.4);
    }
    hi.score = add32(hi.score, mul32(ref.score, cycle));
    return hi;
}

_heliInfo scaledBoss(int index, int cycle, int row, int playerMisslePower) {
    engine::log("index: %d, time: %d, len: %d", index, cycle, HELI_INFO_ROWS);
    _heliInfo hi = bossHeliInfo[row];
    // Lesser bosses grow after the last lesser row, real bosses after the last real one.
    const _heliInfo& ref = bossHeliInfo[HeliCatalog::isRealBoss(hi.misslePayload) ? 39 : 38];
    engine::log("hi.life:    %d, hi.misslePower:    %d", hi.life, hi.misslePower);
    engine::log("hiMax.life: %d, hiMax.misslePower: %d", ref.life, ref.misslePower);

    const BossFactors f = bossFactors(cycle);
    const int32_t refLife = mul32(ref.life, cycle);
    const int32_t playerTerm = mul32(mul32(f.perPower, playerMisslePower), cycle);
    hi.life = trunc32(hi.life + (refLife * f.life + playerTerm));
    hi.misslePower = trunc32(hi.misslePower + mul32(ref.misslePower, cycle) * f.power);
    hi.score = add32(hi.score, mul32(ref.score, cycle));
    hi.bigFirePower = add32(hi.bigFirePower, mul32(ref.bigFirePower, cycle));
    engine::log("hi.life: %d, hi.misslePower: %d", hi.life, hi.misslePower);

    if (cycle > 0) {
        hi.missleNumber = ref.missleNumber;
        hi.trackSpeed = ref.trackSpeed;
        hi.bigFireCDTime = add32(ref.bigFireCDTime, -mul32(20, cycle));
        if (hi.bigFireCDTime <= 280) hi.bigFireCDTime = 280;
        hi.fireInterval = add32(ref.fireInterval, -mul32(2, cycle));
        if (hi.fireInterval <= 30) hi.fireInterval = 30;
    }
    return hi;
}

} // namespace

_heliInfo HeliCatalog::getHeliInfo(int index, bool isBoss, int playerMisslePower) {
    // Deliberate: indexes only grow from 0 in play; a negative one would read before the
    // table, so it counts as the first row.
    if (index < 0) index = 0;
    const int cycle = index / HELI_INFO_ROWS;
    const int row = index % HELI_INFO_ROWS;
    return isBoss ? scaledBoss(index, cycle, row, playerMisslePower) : scaledEnemy(cycle, row);
}

_heliRes HeliCatalog::getHeliRes(int id) {
    for (const _heliRes& res : heliResTable) {
        if (res.id == id) return res;
    }
    return heliResTable[0];
}

bool HeliCatalog::isRealBoss(int payload) { return payload != LESSER_BOSS_PAYLOAD; }
