// Enemy and boss records for later missions, and the sprite-set lookup.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "HeliCatalog.h"

namespace {

// Checks how HeliCatalog turns a mission index into a helicopter record and a sprite id into a
// frame list. index % 40 picks the table row and index / 40 gives the cycle, the number of full
// passes already made; cycle 0 returns the row unchanged. Later enemies gain only life and score,
// while bosses also grow by a reference row and the player's power, with lower limits on their two
// delays. sameExcept compares the remaining fields with the table, so a change that leaks into
// another field is caught. Boss records also log their computation, enemy records do not.
class HeliScaling : public gametest::GameTest {};

// Whether two records agree in every field except the ones listed.
bool sameExcept(const _heliInfo& a, const _heliInfo& b, std::vector<size_t> skip) {
    auto skipped = [&](size_t off) {
        for (size_t s : skip) if (s == off) return true;
        return false;
    };
#define FIELD(f)                                                              \
    if (!skipped(offsetof(_heliInfo, f)) && !(a.f == b.f)) {                  \
        ADD_FAILURE() << "field " #f " differs: " << a.f << " vs " << b.f;    \
        return false;                                                         \
    }
    FIELD(fireInterval) FIELD(spare1) FIELD(life) FIELD(score) FIELD(missleNumber)
    FIELD(heliResId) FIELD(spare6) FIELD(trackSpeed) FIELD(misslePayload) FIELD(upgradePrice)
    FIELD(spare10) FIELD(dive) FIELD(shieldTime) FIELD(shieldCDTime) FIELD(bigFireCDTime)
    FIELD(bigFire2CDTime) FIELD(bigFire3CDTime) FIELD(bigFirePower) FIELD(bigFire2Power)
    FIELD(bigFire3Power) FIELD(misslePower)
#undef FIELD
    return true;
}

struct EnemyCase {
    int index;
    int32_t life, score;
};

TEST_F(HeliScaling, EnemyRecordsGrowWithEachPassThroughTheTable) {
    // Score grows by 30000 a cycle: index 170 is row 10 in cycle 4, so 3000 + 120000 = 123000.
    // Life grows by 20 a cycle, times 1.2 at cycles 4 and 6 and 1.4 at cycle 7; the cases sit on
    // both sides of these changes.
    const EnemyCase cases[] = {
        {0, 1, 100},          // first row unchanged
        {39, 20, 30000},      // last row unchanged
        {45, 23, 31500},      // cycle 1: plain integer sum
        {159, 80, 120000},    // cycle 3: still plain (20 + 20*3)
        {170, 99, 123000},    // cycle 4: trunc(3 + 80 * 1.2)
        {279, 164, 210000},   // cycle 6: trunc(20 + 120 * 1.2)
        {300, 200, 215000},   // cycle 7: trunc(4 + 140 * 1.4)
    };
    for (const EnemyCase& c : cases) {
        const _heliInfo hi = HeliCatalog::getHeliInfo(c.index, false, 1);
        const _heliInfo& row = enemyHeliInfo[c.index % 40];
        EXPECT_EQ(hi.life, c.life) << "index " << c.index;
        EXPECT_EQ(hi.score, c.score) << "index " << c.index;
        EXPECT_TRUE(sameExcept(hi, row, {offsetof(_heliInfo, life), offsetof(_heliInfo, score)}))
            << "index " << c.index;
    }
    EXPECT_TRUE(env.logLines().empty()) << "enemy records log nothing";
}

TEST_F(HeliScaling, BossRecordsOfTheFirstPassAreTheTableRows) {
    // Both ends of the table, with an even and an odd row at each. The high player power of 60
    // must have no effect before the first full pass.
    for (int index : {0, 1, 38, 39}) {
        const _heliInfo hi = HeliCatalog::getHeliInfo(index, true, 60);
        EXPECT_TRUE(sameExcept(hi, bossHeliInfo[index], {})) << "index " << index;
    }
    EXPECT_EQ(HeliCatalog::getHeliInfo(0, true, 1).life, 10);
    EXPECT_EQ(HeliCatalog::getHeliInfo(1, true, 1).life, 45);
}

// index and playerPower are the inputs, the rest is the expected record. The cases are filled in
// by position, so the order of the fields matters.
struct BossCase {
    int index, playerPower;
    int32_t life, misslePower, score, bigFirePower, missleNumber;
    float trackSpeed;
    int32_t bigFireCDTime, fireInterval;
};

TEST_F(HeliScaling, BossRecordsScaleByCycleAgainstTheirReferenceRow) {
    // Life is row life + reference life * cycle * factor + bonus * power * cycle. At index 41 that
    // is 45 + 280 * 1.2 + 10 * 1 * 1 = 391; power 60 adds 10 * 59 more, 981. Per cycle a real boss
    // gains 550000 score and 70 bigFirePower, a lesser one 120000 and 25. bigFireCDTime drops by
    // 20 a cycle and fireInterval by 2, down to 280 and 30: at cycle 9, 420 - 180 = 240 is raised
    // to 280, and 42 - 18 = 24 to 30.
    const BossCase cases[] = {
        // real boss, reference row 39
        {41, 1, 391, 4, 580000, 79, 8, 3.0f, 400, 40},
        {41, 60, 981, 4, 580000, 79, 8, 3.0f, 400, 40},
        // lesser boss, reference row 38
        {40, 1, 104, 3, 130000, 30, 8, 2.4f, 580, 50},
        // One case per band of factors, player power 7 (rows 0 and 1 of the boss
        // table: life 10 / 45, power 1, score 10000 / 30000, special 5 / 9).
        // cycle 2, 1.3 / 13 / 1.3: 10 + 140*1.3 + 13*7*2 and 1 + 4*1.3
        {80, 7, 374, 6, 250000, 55, 8, 2.4f, 560, 48},
        {81, 7, 955, 8, 1130000, 149, 8, 3.0f, 380, 38}, // 45 + 560*1.3 + 182; 1 + 6*1.3
        // cycle 3, the band's end: 45 + 840*1.3 + 13*7*3; 1 + 9*1.3
        {121, 7, 1410, 12, 1680000, 219, 8, 3.0f, 360, 36},
        // cycle 4, 1.5 / 15 / 1.4: 10 + 280*1.5 + 15*7*4; 1 + 8*1.4
        {160, 7, 850, 12, 490000, 105, 8, 2.4f, 520, 44},
        // cycle 6, the band's end: 45 + 1680*1.5 + 15*7*6; 1 + 18*1.4; 420 - 120; 42 - 12
        {241, 7, 3195, 26, 3330000, 429, 8, 3.0f, 300, 30},
        {241, 1, 2655, 26, 3330000, 429, 8, 3.0f, 300, 30},
        // cycle 7, 1.7 / 17 / 1.5: 10 + 490*1.7 + 17*7*7; 1 + 14*1.5
        {280, 7, 1676, 22, 850000, 180, 8, 2.4f, 460, 38},
        // cycle 9, the band's end: 45 + 2520*1.7 + 17*7*9; 1 + 27*1.5 (41.5)
        {361, 7, 5400, 41, 4980000, 639, 8, 3.0f, 280, 30},
        // row 39 is its own reference: 280 + 2520*1.7 + 17*7*9; 3 + 27*1.5 (43.5)
        {399, 7, 5635, 43, 5500000, 700, 8, 3.0f, 280, 30},
        // cycle 10: the 1.8 / 19 / 1.6 factors; lesser: 10 + 700*1.8 + 190, 1 + 20*1.6
        {400, 1, 1460, 33, 1210000, 255, 8, 2.4f, 400, 32},
        // cycle 25: both floors
        {1001, 1, 45 + 7000 * 18 / 10 + 19 * 25, 1 + 75 * 16 / 10, 30000 + 25 * 550000,
         9 + 25 * 70, 8, 3.0f, 280, 30},
    };
    for (const BossCase& c : cases) {
        const _heliInfo hi = HeliCatalog::getHeliInfo(c.index, true, c.playerPower);
        const std::string at = "index " + std::to_string(c.index) + " power " +
                               std::to_string(c.playerPower);
        EXPECT_EQ(hi.life, c.life) << at;
        EXPECT_EQ(hi.misslePower, c.misslePower) << at;
        EXPECT_EQ(hi.score, c.score) << at;
        EXPECT_EQ(hi.bigFirePower, c.bigFirePower) << at;
        EXPECT_EQ(hi.missleNumber, c.missleNumber) << at;
        // trackSpeed depends on the kind of boss and not on the cycle: 3.0 for real, 2.4 for
        // lesser ones, from cycle 1 to 25.
        EXPECT_FLOAT_EQ(hi.trackSpeed, c.trackSpeed) << at;
        EXPECT_EQ(hi.bigFireCDTime, c.bigFireCDTime) << at;
        EXPECT_EQ(hi.fireInterval, c.fireInterval) << at;
        // Payload, shields, the other special attacks and the flags never scale.
        using H = _heliInfo;
        EXPECT_TRUE(sameExcept(hi, bossHeliInfo[c.index % 40],
                               {offsetof(H, life), offsetof(H, misslePower), offsetof(H, score),
                                offsetof(H, bigFirePower), offsetof(H, missleNumber),
                                offsetof(H, trackSpeed), offsetof(H, bigFireCDTime),
                                offsetof(H, fireInterval)}))
            << at;
    }
}

TEST_F(HeliScaling, BossComputationIsLogged) {
    // The returned record is dropped; this test looks only at the log. Index 41 is row 1 in cycle
    // 1, measured against row 39, whose life 280 and misslePower 3 appear in the hiMax line.
    HeliCatalog::getHeliInfo(41, true, 1);
    const std::vector<std::string> expected = {
        "index: 41, time: 1, len: 40",
        "hi.life:    45, hi.misslePower:    1",
        "hiMax.life: 280, hiMax.misslePower: 3",
        "hi.life: 391, hi.misslePower: 4",
    };
    EXPECT_EQ(env.logLines(), expected);
}

TEST_F(HeliScaling, OutOfPlayIndexesStayInsideTheTable) {
    // Never produced by play, but must not read outside the table or overflow.
    const _heliInfo negative = HeliCatalog::getHeliInfo(-7, false, 1);
    EXPECT_TRUE(sameExcept(negative, enemyHeliInfo[0], {}));
    // INT_MAX is row 7 in cycle 53687091, so without the lower limits both delays would fall far
    // below zero. Only the limited fields are checked here; the life such a boss gets is left
    // open.
    const _heliInfo far = HeliCatalog::getHeliInfo(INT_MAX, true, INT_MAX);
    EXPECT_EQ(far.fireInterval, 30);
    EXPECT_EQ(far.bigFireCDTime, 280);
    const _heliInfo farEnemy = HeliCatalog::getHeliInfo(INT_MAX, false, 1);
    EXPECT_EQ(farEnemy.heliResId, enemyHeliInfo[INT_MAX % 40].heliResId);
}

// The payload must equal 50000000 exactly to mean a lesser boss: one more or one less already
// counts as real, and so do zero and negative values.
TEST(HeliCatalog, LesserBossIsExactlyTheHalfPayload) {
    EXPECT_FALSE(HeliCatalog::isRealBoss(50000000));
    for (int payload : {100000000, 0, 49999999, 50000001, -50000000})
        EXPECT_TRUE(HeliCatalog::isRealBoss(payload)) << payload;
    // Odd rows are real bosses and even rows lesser ones, which matches the use of rows 39 and 38
    // as references.
    for (int row = 0; row < HELI_INFO_ROWS; ++row)
        EXPECT_EQ(HeliCatalog::isRealBoss(bossHeliInfo[row].misslePayload), row % 2 == 1) << row;
}

std::vector<std::string> framesOf(const _heliRes& set) {
    std::vector<std::string> names;
    // A set has no stored length; its list ends at the first empty name, so a set without that end
    // mark would be read past its last frame.
    for (int i = 0; set.frames[i][0] != '\0'; ++i) names.emplace_back(set.frames[i]);
    return names;
}

// An unknown id gets the entry with id 0 and not an empty set, so callers always have frames to
// draw. The closing loop also catches two entries that share an id but not their frames, since the
// lookup can return only one of them.
TEST(HeliCatalog, SpriteSetLookupFallsBackToTheFirstEntry) {
    using Names = std::vector<std::string>;
    const Names entry0 = {"boss_medium_red_1.png", "boss_medium_red_3.png", "boss_medium_red_5.png"};
    for (int unknown : {116, -1, 9, 99999}) {
        const _heliRes set = HeliCatalog::getHeliRes(unknown);
        // The returned id is 0 and not the one asked for, so a caller can tell that the fallback
        // was used.
        EXPECT_EQ(set.id, 0) << unknown;
        EXPECT_EQ(framesOf(set), entry0) << unknown;
    }
    EXPECT_EQ(framesOf(HeliCatalog::getHeliRes(10000)),
              (Names{"man_white2.png", "man_white3.png", "man_white4.png", "man_white5.png"}));
    // Lists are followed exactly, repeats and odd orders included.
    EXPECT_EQ(framesOf(HeliCatalog::getHeliRes(114)),
              (Names{"heli_smart_black1.png", "heli_smart_black2.png", "heli_smart_black2.png"}));
    EXPECT_EQ(framesOf(HeliCatalog::getHeliRes(10006)),
              (Names{"man_yellow5.png", "man_yellow1.png", "man_yellow3.png"}));
    // Every id finds its own entry.
    for (const _heliRes& set : heliResTable)
        EXPECT_EQ(HeliCatalog::getHeliRes(set.id).frames, set.frames) << set.id;
}

} // namespace
