// The compiled-in tables against the published figures, column by column: a
// slip in any cell of any row names the table, the column and the row.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HeliCatalog.h"
#include "HeliInfo.h"
#include "HeliRes.h"

namespace {

// player table, one column per line, rows 0..39.
const int32_t kPlayerLife[40] = {
    6, 10, 18, 22, 30, 34, 38, 42, 46, 50, 54, 58, 62, 68, 70, 80, 90, 100, 120, 140, 180, 220,
    260, 300, 340, 380, 420, 460, 480, 500, 550, 600, 650, 680, 700, 750, 780, 800, 850, 900,
};
// The declared size doesn't guard against a short list: C++ fills missing trailing values with
// zero and still compiles. A dropped value therefore shows up as mismatches from that row on, not
// as a build error.
const int32_t kPlayerMissleNumber[40] = {
    2, 2, 3, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 9, 9, 9,
    9, 9, 9, 9, 10, 10, 10, 10, 10,
};
// Never falls from one row to the next, though it rests at 3000 for rows 17 to 21.
const int32_t kPlayerMisslePayload[40] = {
    150, 200, 250, 300, 350, 400, 500, 600, 700, 800, 1000, 1200, 1400, 1600, 1800, 2000, 2500,
    3000, 3000, 3000, 3000, 3000, 3500, 3500, 3500, 3500, 4000, 4000, 4000, 5000, 5000, 5000,
    5100, 5200, 5400, 5600, 5800, 6000, 6500, 7000,
};
// Row 0 costs nothing, and each later row costs more than the one before, up to 6000000 in row 39.
const int32_t kPlayerUpgradePrice[40] = {
    0, 1000, 3000, 5000, 10000, 20000, 30000, 40000, 50000, 60000, 80000, 100000, 150000, 200000,
    250000, 300000, 350000, 400000, 450000, 500000, 550000, 600000, 650000, 700000, 800000,
    900000, 1000000, 1100000, 1200000, 1300000, 1400000, 1500000, 2000000, 2500000, 3000000,
    3500000, 4000000, 4500000, 5000000, 6000000,
};
// Climbs to 490 at row 31 and stays there. Even that top value is below the smallest shieldCDTime,
// 960.
const int32_t kPlayerShieldTime[40] = {
    225, 240, 255, 270, 285, 300, 315, 330, 360, 370, 380, 385, 390, 395, 400, 405, 410, 415, 420,
    425, 430, 435, 440, 445, 450, 455, 460, 465, 470, 475, 480, 490, 490, 490, 490, 490, 490, 490,
    490, 490,
};
// Runs the other way from shieldTime: it falls from 4500 to 960 at row 20 and is flat from there
// on.
const int32_t kPlayerShieldCDTime[40] = {
    4500, 4200, 3900, 3600, 3300, 3000, 2700, 2400, 2160, 1920, 1680, 1560, 1440, 1380, 1320,
    1260, 1200, 1140, 1080, 1020, 960, 960, 960, 960, 960, 960, 960, 960, 960, 960, 960, 960, 960,
    960, 960, 960, 960, 960, 960, 960,
};
// Falls in steps from 960 and settles at 480 from row 31.
const int32_t kPlayerBigFireCDTime[40] = {
    960, 960, 960, 900, 900, 900, 900, 900, 840, 840, 840, 840, 840, 780, 780, 780, 780, 720, 720,
    720, 660, 660, 660, 600, 600, 600, 600, 600, 540, 540, 540, 480, 480, 480, 480, 480, 480, 480,
    480, 480,
};
// Serves as the expected column for bigFire3CDTime as well. If the two cooldowns are ever to
// differ, the third attack needs a column of its own in allFigures.
const int32_t kPlayerBigFire2CDTime[40] = {
    1320, 1320, 1320, 1320, 1320, 1260, 1260, 1260, 1260, 1260, 1200, 1200, 1200, 1140, 1140,
    1080, 1020, 960, 960, 900, 900, 840, 780, 720, 660, 660, 660, 600, 600, 540, 540, 540, 540,
    540, 540, 540, 540, 540, 540, 540,
};
// Belongs to the first attack alone in the player's table, whereas the boss table uses a single
// power column for all three attacks.
const int32_t kPlayerBigFirePower[40] = {
    4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 7, 7, 7, 8, 9, 10, 12, 14, 16, 20, 24, 28, 32, 36, 40, 44,
    48, 52, 56, 60, 65, 80, 90, 100, 120, 140, 150, 180,
};
// Also checked against bigFire3Power. Neighbouring rows may be equal, as 25 and 26 are at 240 and
// 34 and 35 at 640, so a repeated value here is not a typing slip.
const int32_t kPlayerBigFire2Power[40] = {
    12, 14, 16, 18, 20, 24, 25, 28, 32, 35, 40, 45, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140,
    160, 180, 200, 240, 240, 280, 300, 320, 360, 400, 480, 560, 640, 640, 660, 700, 750, 800,
};
// Reaches 60 in the last row, while the enemy table holds this field at 1 throughout and the boss
// table goes no higher than 3.
const int32_t kPlayerMisslePower[40] = {
    1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15,
    16, 18, 20, 24, 28, 32, 36, 40, 45, 50, 60,
};

// enemy table, one column per line, rows 0..39.
const int32_t kEnemyHeliResId[40] = {
    101, 118, 119, 113, 112, 120, 103, 115, 122, 110, 104, 105, 124, 125, 106, 114, 100, 102, 127,
    128, 107, 113, 3, 121, 129, 126, 3, 1, 112, 110, 109, 2, 132, 137, 133, 108, 134, 1, 139, 136,
};
// Doesn't fall steadily with the row: 25 and 30 alternate early on, and 25 returns among the 18s
// from row 23. Sorting or smoothing these values would break the match.
const int32_t kEnemyFireInterval[40] = {
    30, 30, 25, 30, 25, 30, 25, 30, 25, 30, 18, 18, 18, 18, 20, 20, 20, 20, 20, 20, 20, 20, 18,
    25, 18, 25, 18, 25, 18, 25, 18, 25, 18, 18, 18, 25, 18, 18, 18, 18,
};
// Goes hand in hand with fireInterval in every row: an interval of 30 has 2 here, 25 has 4, and 18
// or 20 has 5. Row 2, for instance, pairs 25 with 4. A changed interval that breaks the pairing is
// worth a second look.
const int32_t kEnemySpare1[40] = {
    2, 2, 4, 2, 4, 2, 4, 2, 4, 2, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 4, 5, 4, 5, 4, 5, 4, 5,
    4, 5, 5, 5, 4, 5, 5, 5, 5,
};
// Rises overall but not row by row. Rows 28 to 30 drop back to 4, 5 and 4 after a 7, and those
// same rows dive and have the three highest track speeds.
const int32_t kEnemyLife[40] = {
    1, 1, 2, 2, 2, 3, 3, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 6, 7, 6, 7, 4, 5, 4,
    8, 6, 10, 8, 12, 12, 15, 15, 20,
};
// Has real dips, such as 1500 to 1000 at row 4 and 30000 to 15000 at row 34, so a lower value
// after a higher one is not in itself a slip.
const int32_t kEnemyScore[40] = {
    100, 500, 1000, 1500, 1000, 1500, 2000, 2500, 1000, 1500, 3000, 3500, 3000, 3500, 4000, 4500,
    4000, 4500, 5000, 5500, 5000, 5500, 6000, 6500, 7000, 7500, 7000, 7500, 8000, 9000, 10000,
    11000, 25000, 30000, 15000, 20000, 25000, 30000, 25000, 30000,
};
// Stays between 1 and 4, against as many as 10 for the player and 8 for a boss.
const int32_t kEnemyMissleNumber[40] = {
    1, 1, 2, 1, 2, 1, 3, 1, 2, 1, 3, 3, 3, 3, 3, 2, 3, 2, 3, 2, 3, 2, 3, 4, 3, 4, 3, 4, 2, 2, 2,
    4, 4, 4, 3, 4, 4, 4, 4, 4,
};
// Mostly 1.1, the value the player's table holds in every row; the exceptions run from 1.8 to 2.8.
const float kEnemyTrackSpeed[40] = {
    1.1f, 1.1f, 1.1f, 1.8f, 1.1f, 1.8f, 1.1f, 1.8f, 1.1f, 1.8f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f,
    2.0f, 1.1f, 2.0f, 1.1f, 2.2f, 1.1f, 2.2f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f, 2.5f, 2.5f,
    2.8f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f,
};
// Checked against both dive and spare10, which are equal in every enemy row. In the other two
// tables both flags are constantly true.
const bool kEnemyDive[40] = {
    false, true, false, true, true, false, false, true, false, true, false, false, false, true,
    false, true, false, false, false, true, false, true, false, false, true, false, false, false,
    true, true, true, false, true, false, true, false, true, false, true, false,
};

// boss table, one column per line, rows 0..39.
const int32_t kBossHeliResId[40] = {
    101, 0, 0, 8, 8, 121, 121, 1, 1, 123, 123, 2, 2, 126, 126, 3, 3, 135, 135, 130, 130, 115, 115,
    4, 4, 137, 137, 5, 5, 131, 131, 6, 6, 7, 7, 138, 138, 136, 139, 140,
};
// Boss rows go in pairs, an even row and the stronger odd row after it. The odd one has the
// shorter interval in every pair: 75 then 70 at the start, 52 then 42 at the end.
const int32_t kBossFireInterval[40] = {
    75, 70, 75, 70, 70, 65, 70, 60, 75, 60, 65, 55, 65, 55, 60, 50, 60, 50, 60, 50, 60, 50, 55,
    45, 55, 45, 55, 45, 55, 45, 55, 45, 55, 45, 55, 45, 55, 45, 52, 42,
};
// The odd row of each pair has far more life, 10 against 45 in the first pair and 70 against 280
// in the last. Values shifted by one row would therefore fail nearly everywhere.
const int32_t kBossLife[40] = {
    10, 45, 20, 60, 25, 70, 30, 80, 35, 90, 40, 100, 40, 110, 40, 120, 42, 130, 45, 140, 45, 150,
    45, 160, 50, 160, 50, 170, 50, 180, 55, 200, 60, 220, 60, 240, 70, 280, 70, 280,
};
// The odd row of a pair also scores more, from 10000 against 30000 up to 120000 against 550000.
const int32_t kBossScore[40] = {
    10000, 30000, 20000, 40000, 30000, 50000, 30000, 60000, 30000, 70000, 30000, 80000, 40000,
    100000, 45000, 120000, 50000, 120000, 50000, 140000, 50000, 160000, 60000, 200000, 60000,
    200000, 70000, 250000, 80000, 300000, 90000, 350000, 100000, 400000, 100000, 450000, 100000,
    500000, 120000, 550000,
};
// Grows from 2 to 8; the two rows of a pair differ only in the first two pairs.
const int32_t kBossMissleNumber[40] = {
    2, 3, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7,
    7, 8, 8, 8, 8, 8, 8, 8, 8,
};
// Is 0.1 up to row 22, then 0.0 in each odd row from 23 on, while the even rows keep 0.1.
const float kBossSpare6[40] = {
    0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f,
    0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.0f, 0.1f, 0.0f, 0.1f, 0.0f, 0.1f, 0.0f,
    0.1f, 0.0f, 0.1f, 0.0f, 0.1f, 0.0f, 0.1f, 0.0f, 0.1f, 0.0f,
};
// Starts at 1.4 and ends at 3.0. The odd row of a pair is the faster one except in the first pair
// and in rows 12 and 13, where the two are equal.
const float kBossTrackSpeed[40] = {
    1.4f, 1.4f, 1.4f, 1.6f, 1.4f, 1.6f, 1.4f, 1.6f, 1.4f, 1.6f, 1.6f, 1.9f, 1.6f, 1.6f, 1.6f,
    2.2f, 1.8f, 2.2f, 1.8f, 2.2f, 1.8f, 2.2f, 2.0f, 2.4f, 2.0f, 2.4f, 2.0f, 2.6f, 2.0f, 2.6f,
    2.2f, 2.8f, 2.4f, 3.0f, 2.4f, 3.0f, 2.4f, 3.0f, 2.4f, 3.0f,
};
// Alternates between two values, 50000000 in even rows and 100000000 in odd ones. Both fit easily
// in 32 bits, whose signed limit is a little over two thousand million.
const int32_t kBossMisslePayload[40] = {
    50000000, 100000000, 50000000, 100000000, 50000000, 100000000, 50000000, 100000000, 50000000,
    100000000, 50000000, 100000000, 50000000, 100000000, 50000000, 100000000, 50000000, 100000000,
    50000000, 100000000, 50000000, 100000000, 50000000, 100000000, 50000000, 100000000, 50000000,
    100000000, 50000000, 100000000, 50000000, 100000000, 50000000, 100000000, 50000000, 100000000,
    50000000, 100000000, 50000000, 100000000,
};
// Even rows all have 600. The odd rows start above that at 660, meet it at row 7 and come down to
// 420, so the odd boss is the slower of the pair only in the first three pairs.
const int32_t kBossBigFireCDTime[40] = {
    600, 660, 600, 630, 600, 620, 600, 600, 600, 590, 600, 590, 600, 560, 600, 545, 600, 520, 600,
    500, 600, 500, 600, 480, 600, 480, 600, 480, 600, 480, 600, 460, 600, 460, 600, 460, 600, 420,
    600, 420,
};
// One column stands for bigFirePower, bigFire2Power and bigFire3Power of a boss, so a change to
// one of the three alone needs a separate column.
const int32_t kBossBigFirePower[40] = {
    5, 9, 5, 12, 6, 14, 6, 16, 8, 20, 8, 22, 10, 23, 12, 23, 12, 23, 12, 24, 12, 24, 13, 25, 13,
    30, 13, 35, 13, 40, 14, 45, 14, 50, 18, 55, 25, 70, 25, 70,
};
// Holds 1 up to row 30; after that it is 2 or 3, with 3 only in odd rows from 35.
const int32_t kBossMisslePower[40] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    2, 2, 2, 2, 3, 2, 3, 2, 3,
};

// Sprite sets as "id: frame frame ...", in table order.
const char* const kSpriteSets[74] = {
    "0: boss_medium_red_1.png boss_medium_red_3.png boss_medium_red_5.png",
    "1: boss_orange_2.png boss_orange_3.png boss_orange_5.png",
    "2: boss_yellow2.png boss_yellow3.png boss_yellow5.png",
    "3: boss_black_1.png boss_black_2.png boss_black_3.png boss_black_4.png boss_black_5.png",
    "4: boss_big_red3.png boss_big_red4.png boss_big_red5.png",
    "5: boss_big_blue2.png boss_big_blue3.png boss_big_blue4.png",
    "6: boss_big_black2.png boss_big_black3.png boss_big_black4.png",
    "7: boss_big_yellow1.png boss_big_yellow2.png boss_big_yellow3.png",
    "8: heli_yellow_big_1.png heli_yellow_big_2.png heli_yellow_big_3.png",
    "100: enemy_silver1.png enemy_silver2.png enemy_silver3.png",
    "101: enemy_red_1.png enemy_red_2.png enemy_red_3.png enemy_red_4.png enemy_red_5.png",
    "102: enemy_silver11.png enemy_silver22.png enemy_silver33.png",
    "103: enemy_orange_1.png enemy_orange_2.png enemy_orange_3.png enemy_orange_4.png enemy_orange_5.png",
    "104: enemy_blue1.png enemy_blue2.png enemy_blue3.png enemy_blue4.png enemy_blue5.png",
    "105: enemy_yellow1.png enemy_yellow2.png enemy_yellow3.png enemy_yellow4.png enemy_yellow5.png",
    "106: enemy_green1.png enemy_green2.png enemy_green3.png enemy_green4.png enemy_green5.png",
    "107: enemy_purple1.png enemy_purple2.png enemy_purple3.png enemy_purple4.png enemy_purple5.png",
    "108: enemy_dark_yellow1.png enemy_dark_yellow2.png enemy_dark_yellow3.png enemy_dark_yellow4.png enemy_dark_yellow5.png",
    "109: heli_smart_green11.png heli_smart_green22.png heli_smart_green33.png",
    "110: heli_smart_litegreen1.png heli_smart_litegreen2.png heli_smart_litegreen3.png",
    "111: heli_smart_litepurple1.png heli_smart_litepurple2.png heli_smart_litepurple3.png",
    "112: heli_smart_pink1.png heli_smart_pink2.png heli_smart_pink3.png",
    "113: heli_smart_yellow1.png heli_smart_yellow2.png heli_smart_yellow3.png",
    "114: heli_smart_black1.png heli_smart_black2.png heli_smart_black2.png",
    "115: heli_smart_orange1.png heli_smart_orange2.png heli_smart_orange3.png",
    "117: heli_smart_purple1.png heli_smart_purple2.png heli_smart_purple3.png",
    "118: tiny_red_s1.png tiny_red_s2.png tiny_red_s3.png",
    "119: heli_yellow3_1.png heli_yellow3_2.png heli_yellow3_3.png",
    "120: heli_white3_1.png heli_white3_2.png heli_white3_3.png",
    "121: heli_white4_1.png heli_white4_2.png heli_white4_3.png",
    "122: heli_green3_1.png heli_green3_2.png heli_green3_3.png",
    "123: heli_green4_1.png heli_green4_2.png heli_green4_3.png",
    "124: heli_blue2_1.png heli_blue2_2.png heli_blue2_3.png",
    "125: heli_brown1_1.png heli_brown1_2.png heli_brown1_3.png",
    "126: heli_orange3_1.png heli_orange3_2.png heli_orange3_3.png",
    "127: heli_pink1_1.png heli_pink1_2.png heli_pink1_3.png",
    "128: mine1.png mine2.png mine3.png",
    "130: heli_orange4_1.png heli_orange4_2.png heli_orange4_3.png",
    "129: mine2_1.png mine2_2.png mine2_3.png mine2_4.png mine2_5.png mine2_6.png",
    "132: mine3_1.png mine3_2.png mine3_3.png mine3_4.png mine3_5.png mine3_6.png",
    "133: mine4_1.png mine4_2.png mine4_3.png",
    "134: mine5_1.png mine5_2.png mine5_3.png",
    "131: boss_green1.png boss_green2.png boss_green3.png",
    "135: heli_boss_silver4_1.png heli_boss_silver4_2.png heli_boss_silver4_3.png heli_boss_silver4_4.png heli_boss_silver4_5.png",
    "136: hema1.png hema2.png hema3.png",
    "138: raza1.png raza2.png raza3.png",
    "137: snake1.png snake2.png snake3.png",
    "139: heli_smart_blue1.png heli_smart_blue2.png heli_smart_blue3.png",
    "140: heli_car1_1.png heli_car1_2.png heli_car1_3.png heli_car1_4.png",
    "10008: man_big_blue2.png man_big_blue3.png man_big_blue4.png",
    "10009: man_silver_big_sample.png",
    "10010: man_big_red1.png man_big_red2.png man_big_red3.png",
    "10011: man_red_big_sample.png",
    "10012: man_big_yellow1.png man_big_yellow2.png man_big_yellow3.png",
    "10013: man_big_yellow_sample.png",
    "10002: man_green1.png man_green2.png man_green3.png",
    "10003: man_green_sample.png",
    "10004: man_red1.png man_red2.png man_red3.png man_red4.png man_red5.png",
    "10005: man_red_sample.png",
    "10000: man_white2.png man_white3.png man_white4.png man_white5.png",
    "10001: man_white_sample.png",
    "10006: man_yellow5.png man_yellow1.png man_yellow3.png",
    "10007: man_yellow_sample.png",
    "10014: man_heli_smart_green11.png man_heli_smart_green22.png man_heli_smart_green33.png",
    "10015: man_heli_smart_green_icon.png",
    "10016: man_heli_smart_orange1.png man_heli_smart_orange2.png man_heli_smart_orange3.png",
    "10017: man_heli_smart_orange_icon.png",
    "10018: man_snake1.png man_snake2.png man_snake3.png",
    "10019: man_hema1.png man_hema2.png man_hema3.png",
    "10020: man_orange_2.png man_orange_3.png man_orange_5.png",
    "10021: man_heli_black1.png man_heli_black2.png man_heli_black3.png",
    "10022: car1_1.png car1_2.png car1_3.png car1_4.png car1_5.png",
    "10023: car2_1.png car2_2.png car2_3.png car2_4.png car2_5.png",
    "10024: man_heli_smart_blue1.png man_heli_smart_blue2.png man_heli_smart_blue3.png",
};

// Helicopter kinds 0..15, one column per line.
const int32_t kKindPrice[16] = {
    0, 500, 1000, 2000, 5000, 10000, 20000, 40000, 80000, 100000, 200000, 200000, 250000, 300000,
    350000, 400000,
};
// Never falls as the kinds go up, but neighbours can share a level, as kinds 1 to 3 do at 2.
const int32_t kKindDefaultLevel[16] = {0, 2, 2, 2, 3, 4, 5, 6, 7, 7, 8, 8, 9, 10, 11, 12};
// These ids don't follow numeric order: 10021 stands between 10012 and 10014, and 10024 before
// 10020. The position in the list is the kind, so sorting it would give kinds the wrong looks.
const int32_t kKindHeliResId[16] = {
    10000, 10002, 10004, 10006, 10008, 10010, 10012, 10021, 10014, 10016, 10024, 10020, 10018,
    10019, 10022, 10023,
};
// Names an image directly, not through a sprite set. Some of them, such as the one for kind 7, are
// in none of the sets above.
const char* const kKindSample[16] = {
    "man_white_sample.png", "man_green_sample.png", "man_red_sample.png", "man_yellow_sample.png",
    "man_silver_big_sample.png", "man_red_big_sample.png", "man_big_yellow_sample.png",
    "man_heli_black_sample.png", "man_heli_smart_green_icon.png",
    "man_heli_smart_orange_icon.png", "man_heli_smart_blue_icon.png", "man_orange_sample.png",
    "man_snake_sample.png", "man_hema_sample.png", "car1_5_sample.png", "car2_1_sample.png",
};

// Ties one field to the value it must have in each row. The member pointer lets a single loop read
// any field of the same type, and the name is there only for the failure message. The array is
// borrowed and its length is lost in the pointer, so it must hold a value for every row the test
// walks.
template <class T>
struct Column {
    const char* name;
    T _heliInfo::*field;
    const T* rows; // 40 values
};
// The counterpart for a field that has the same value in all rows, which saves writing out forty
// equal figures.
template <class T>
struct Constant {
    const char* name;
    T _heliInfo::*field;
    T value;
};

// Everything expected of one table. The lists are split by field type because a member pointer
// carries its type, so int, float and bool fields can't share a vector.
struct TableFigures {
    const char* table;
    const _heliInfo* rows;
    std::vector<Column<int32_t>> ints;
    std::vector<Column<float>> floats;
    std::vector<Column<bool>> flags;
    std::vector<Constant<int32_t>> constInts;
    std::vector<Constant<float>> constFloats;
    std::vector<Constant<bool>> constFlags;
};

// Every field of the record appears once per table, as a column or a constant.
// Where one field always equals another, it is checked against the other's column.
std::vector<TableFigures> allFigures() {
    using H = _heliInfo;
    // Braces are matched to the lists by position: int, float and bool columns, then int, float
    // and bool constants. An empty pair holds the place of a list with no entries and must stay.
    // The player's table, for example, has 13 columns, two empty lists, then 4 + 2 + 2 constants,
    // which makes 21.
    return {
        {"playerHeliInfo", playerHeliInfo,
         {{"life", &H::life, kPlayerLife},
          {"missleNumber", &H::missleNumber, kPlayerMissleNumber},
          {"misslePayload", &H::misslePayload, kPlayerMisslePayload},
          {"upgradePrice", &H::upgradePrice, kPlayerUpgradePrice},
          {"shieldTime", &H::shieldTime, kPlayerShieldTime},
          {"shieldCDTime", &H::shieldCDTime, kPlayerShieldCDTime},
          {"bigFireCDTime", &H::bigFireCDTime, kPlayerBigFireCDTime},
          {"bigFire2CDTime", &H::bigFire2CDTime, kPlayerBigFire2CDTime},
          {"bigFire3CDTime", &H::bigFire3CDTime, kPlayerBigFire2CDTime},
          {"bigFirePower", &H::bigFirePower, kPlayerBigFirePower},
          {"bigFire2Power", &H::bigFire2Power, kPlayerBigFire2Power},
          {"bigFire3Power", &H::bigFire3Power, kPlayerBigFire2Power},
          {"misslePower", &H::misslePower, kPlayerMisslePower}},
         {},
         {},
         {{"fireInterval", &H::fireInterval, 0},
          {"spare1", &H::spare1, 0},
          {"score", &H::score, 0},
          {"heliResId", &H::heliResId, 0}},
         {{"spare6", &H::spare6, 0.0f}, {"trackSpeed", &H::trackSpeed, 1.1f}},
         {{"spare10", &H::spare10, true}, {"dive", &H::dive, true}}},
        {"enemyHeliInfo", enemyHeliInfo,
         {{"heliResId", &H::heliResId, kEnemyHeliResId},
          {"fireInterval", &H::fireInterval, kEnemyFireInterval},
          {"spare1", &H::spare1, kEnemySpare1},
          {"life", &H::life, kEnemyLife},
          {"score", &H::score, kEnemyScore},
          {"missleNumber", &H::missleNumber, kEnemyMissleNumber}},
         {{"trackSpeed", &H::trackSpeed, kEnemyTrackSpeed}},
         {{"dive", &H::dive, kEnemyDive}, {"spare10", &H::spare10, kEnemyDive}},
         {{"misslePayload", &H::misslePayload, 100000000},
          {"upgradePrice", &H::upgradePrice, 0},
          {"shieldTime", &H::shieldTime, 200},
          {"shieldCDTime", &H::shieldCDTime, 10800},
          {"bigFireCDTime", &H::bigFireCDTime, 7200},
          {"bigFire2CDTime", &H::bigFire2CDTime, 7200},
          {"bigFire3CDTime", &H::bigFire3CDTime, 7200},
          {"bigFirePower", &H::bigFirePower, 4},
          {"bigFire2Power", &H::bigFire2Power, 25},
          {"bigFire3Power", &H::bigFire3Power, 25},
          {"misslePower", &H::misslePower, 1}},
         {{"spare6", &H::spare6, 0.1f}},
         {}},
        {"bossHeliInfo", bossHeliInfo,
         {{"heliResId", &H::heliResId, kBossHeliResId},
          {"fireInterval", &H::fireInterval, kBossFireInterval},
          {"life", &H::life, kBossLife},
          {"score", &H::score, kBossScore},
          {"missleNumber", &H::missleNumber, kBossMissleNumber},
          {"misslePayload", &H::misslePayload, kBossMisslePayload},
          {"bigFireCDTime", &H::bigFireCDTime, kBossBigFireCDTime},
          {"bigFirePower", &H::bigFirePower, kBossBigFirePower},
          {"bigFire2Power", &H::bigFire2Power, kBossBigFirePower},
          {"bigFire3Power", &H::bigFire3Power, kBossBigFirePower},
          {"misslePower", &H::misslePower, kBossMisslePower}},
         {{"spare6", &H::spare6, kBossSpare6}, {"trackSpeed", &H::trackSpeed, kBossTrackSpeed}},
         {},
         {{"spare1", &H::spare1, 2},
          {"upgradePrice", &H::upgradePrice, 0},
          {"shieldTime", &H::shieldTime, 200},
          {"shieldCDTime", &H::shieldCDTime, 10800},
          {"bigFire2CDTime", &H::bigFire2CDTime, 7200},
          {"bigFire3CDTime", &H::bigFire3CDTime, 7200}},
         {},
         {{"spare10", &H::spare10, true}, {"dive", &H::dive, true}}},
    };
}

TEST(CatalogueTables, EveryCellOfTheStatTablesMatchesTheFigures) {
    for (const TableFigures& t : allFigures()) {
        // 21 fields: a table that forgets one fails here.
        const size_t covered = t.ints.size() + t.floats.size() + t.flags.size() +
                               t.constInts.size() + t.constFloats.size() + t.constFlags.size();
        // Counts entries, not distinct fields, so a field must be listed just once for the total
        // to mean full cover. A new field in the record needs this number raised and an entry in
        // all three tables. A mismatch doesn't stop the test; the cells are still compared.
        EXPECT_EQ(covered, 21u) << t.table;
        // The expected columns hold 40 values, so they must be lengthened before the row count
        // goes up, or the reads below would run past their ends.
        for (int row = 0; row < HELI_INFO_ROWS; ++row) {
            const _heliInfo& r = t.rows[row];
            for (const auto& c : t.ints)
                EXPECT_EQ(r.*c.field, c.rows[row]) << t.table << " row " << row << " " << c.name;
            // Floats are compared with a small tolerance, ints and flags exactly.
            for (const auto& c : t.floats)
                EXPECT_FLOAT_EQ(r.*c.field, c.rows[row]) << t.table << " row " << row << " " << c.name;
            for (const auto& c : t.flags)
                EXPECT_EQ(r.*c.field, c.rows[row]) << t.table << " row " << row << " " << c.name;
            for (const auto& c : t.constInts)
                EXPECT_EQ(r.*c.field, c.value) << t.table << " row " << row << " " << c.name;
            for (const auto& c : t.constFloats)
                EXPECT_FLOAT_EQ(r.*c.field, c.value) << t.table << " row " << row << " " << c.name;
            for (const auto& c : t.constFlags)
                EXPECT_EQ(r.*c.field, c.value) << t.table << " row " << row << " " << c.name;
        }
    }
}

TEST(CatalogueTables, RecordKeepsTheFieldOrderAndWidths) {
    // The two flags are single bytes side by side; everything else is 32 bits.
    static_assert(sizeof(bool) == 1);
    // Names the members without an object, which sizeof allows because it doesn't evaluate its
    // operand. One int and one float stand for the rest.
    static_assert(sizeof(_heliInfo::spare6) == 4 && sizeof(_heliInfo::life) == 4);
    EXPECT_LT(offsetof(_heliInfo, fireInterval), offsetof(_heliInfo, spare1));
    EXPECT_LT(offsetof(_heliInfo, heliResId), offsetof(_heliInfo, spare6));
    EXPECT_LT(offsetof(_heliInfo, upgradePrice), offsetof(_heliInfo, spare10));
    // The second flag must sit in the very next byte, while the other checks only ask which field
    // comes first. Together they place the pair after upgradePrice and before shieldTime.
    EXPECT_EQ(offsetof(_heliInfo, dive), offsetof(_heliInfo, spare10) + 1);
    EXPECT_LT(offsetof(_heliInfo, dive), offsetof(_heliInfo, shieldTime));
    EXPECT_LT(offsetof(_heliInfo, bigFire3Power), offsetof(_heliInfo, misslePower));
}

std::string describe(const _heliRes& set) {
    std::ostringstream text;
    text << set.id << ":";
    // An empty name ends the list, so each set needs one after its last frame.
    for (int i = 0; set.frames[i][0] != '\0'; ++i) text << " " << set.frames[i];
    return text.str();
}

TEST(CatalogueTables, SpriteSetsMatchInOrderWithUniqueIds) {
    std::set<int> ids;
    // Compared place by place, so order counts even where ids are out of sequence, as with 130
    // ahead of 129. A set added to the table needs its line at the same index in the expected
    // list.
    for (int e = 0; e < HELI_RES_COUNT; ++e) {
        EXPECT_EQ(describe(heliResTable[e]), kSpriteSets[e]) << "entry " << e;
        // The second part of the insert result is false when the id was already there, which
        // catches a repeat anywhere in the table.
        EXPECT_TRUE(ids.insert(heliResTable[e].id).second) << "duplicate id " << heliResTable[e].id;
    }
    // The ids skip from 115 to 117, and this keeps the gap from being filled unnoticed.
    EXPECT_EQ(ids.count(116), 0u);
    // The odd player ids up to 10017 are one-image preview sets.
    for (int id = 10001; id <= 10017; id += 2) {
        // Covers nine ids. A missing one would fail as well, because the lookup would fall back to
        // entry 0, which has three frames. The loop ends at 10017 since 10019 is a full set of
        // three.
        EXPECT_EQ(heliResFrameCount(HeliCatalog::getHeliRes(id)), 1) << id;
    }
}

TEST(CatalogueTables, HelicopterKindsMatch) {
    // The loop index is both the kind and the row in all four columns, so a new kind needs a value
    // in each of them.
    for (int k = 0; k < PLAYER_APPERANCE_COUNT; ++k) {
        const _playerApperance& kind = playerApperanceTable[k];
        EXPECT_EQ(kind.price, kKindPrice[k]) << "kind " << k;
        EXPECT_EQ(kind.defaultLevel, kKindDefaultLevel[k]) << "kind " << k;
        EXPECT_EQ(kind.heliResId, kKindHeliResId[k]) << "kind " << k;
        EXPECT_EQ(kind.sampleImage, kKindSample[k]) << "kind " << k;
        // Every kind flies a set that exists (no silent fallback to entry 0).
        EXPECT_EQ(HeliCatalog::getHeliRes(kind.heliResId).id, kind.heliResId) << "kind " << k;
    }
}

// Every enemy and boss row must point at a set that exists, or it would fly
// with the looks of entry 0 by accident.
TEST(CatalogueTables, EveryEnemyAndBossLookExists) {
    // The player's table is left out because its heliResId is 0 in every row; the player's looks
    // are checked through the helicopter kinds instead.
    for (const _heliInfo* table : {enemyHeliInfo, bossHeliInfo}) {
        for (int row = 0; row < HELI_INFO_ROWS; ++row) {
            // Looks the id up and expects the same id back. An unknown one would return entry 0
            // with id 0 and fail, while boss rows 1 and 2, which do ask for set 0, pass as they
            // should.
            EXPECT_EQ(HeliCatalog::getHeliRes(table[row].heliResId).id, table[row].heliResId)
                << "row " << row;
        }
    }
}

} // namespace
