// The battle as it stands right after it was created: buttons and locks, the
// mission it starts at, its waves, boss and escorts, and the HUD.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "EnemyFormations.h"

namespace {

using battletest::BattleStart;

// Starts a battle from chosen saved values and reads its record directly, checking what the player
// would see before the first move. The later tests rebuild whole stages instead: they set the boss
// index and round, seed the generator and call updateEnemyListAndBossAfterBossDown. To judge the
// result they keep the formations as text, parsed by pairsOf. That text is first compared with the
// game's own tables, then used to recognise a wave by its heights and to work the column spacing
// back out of its positions.
class BattleSetupTest : public battletest::BattleTest {
protected:
    // Gives the image a menu child shows in its normal state. A child that is not a menu item, or
    // has no normal look, gives an empty string, so the caller's comparison fails with a readable
    // message instead of the test dereferencing null.
    std::string buttonImage(size_t index) {
        const auto& items = rec().mHudMenu->getChildren();
        auto* item = dynamic_cast<engine::MenuItem*>(items.at(index).get());
        return item && item->normalLook() ? item->normalLook()->shownImage() : "";
    }
};

TEST_F(BattleSetupTest, LocksFollowTheUpgradeLevel) {
    struct Case { int level; const char* bigFire1; const char* bigFire3; };
    // The levels stand on both sides of each unlock: 0 and 1 around big fire 1, 3 and 4 around big
    // fire 3. Level 39 is the last row of the table and shows that nothing locks again further up.
    const Case cases[] = {
        {0, "btn_lock.png", "btn_lock.png"},
        {1, "btn_bigfire1.png", "btn_lock.png"},
        {3, "btn_bigfire1.png", "btn_lock.png"},
        {4, "btn_bigfire1.png", "btn_big_fire3.png"},
        {39, "btn_bigfire1.png", "btn_big_fire3.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        startBattle({.level = c.level});
        // Fatal on purpose: the checks below index children 0 to 4, which is only valid when all
        // five buttons exist.
        ASSERT_EQ(rec().mHudMenu->getChildren().size(), 5u);
        EXPECT_EQ(buttonImage(0), "btn_fire.png");
        EXPECT_EQ(buttonImage(1), "btn_shield.png");
        EXPECT_EQ(buttonImage(2), c.bigFire1);
        EXPECT_EQ(buttonImage(3), "btn_bigfire2.png"); // never locked
        EXPECT_EQ(buttonImage(4), c.bigFire3);
    }
}

TEST_F(BattleSetupTest, ButtonRowReadsFireShieldBigFire2BigFire1BigFire3FromTheRight) {
    startBattle({.level = 4});
    const auto& items = rec().mHudMenu->getChildren();
    // Larger than any screen position, so the first button passes and every later one must stand
    // left of the one before it.
    float previousX = 1e9f;
    // Child order is not screen order: big fire 2 is child 3 but stands to the right of big fire
    // 1, which is child 2. Code that finds a button by its index has to follow the child order.
    for (size_t index : {0u, 1u, 3u, 2u, 4u}) {
        float x = items[index]->getPositionX();
        EXPECT_LT(x, previousX) << "button " << index;
        previousX = x;
    }
    // Each overlay sits on its button: shield, big fire 1, 2, 3.
    EXPECT_EQ(rec().mShieldCDTimer->getPosition(), items[1]->getPosition());
    EXPECT_EQ(rec().mBigFire1CDTimer->getPosition(), items[2]->getPosition());
    EXPECT_EQ(rec().mBigFire2CDTimer->getPosition(), items[3]->getPosition());
    EXPECT_EQ(rec().mBigFire3CDTimer->getPosition(), items[4]->getPosition());
    for (auto* overlay : {rec().mShieldCDTimer, rec().mBigFire1CDTimer,
                          rec().mBigFire2CDTimer, rec().mBigFire3CDTimer}) {
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_EQ(overlay->getPercentage(), 100);
    }
}

TEST_F(BattleSetupTest, MissionStartSetsBothIndexesAndTheWaveSizes) {
    struct Case { int mission; int index; int wave1; int wave2; };
    // The starting index is twice the mission number, so mission 3 starts at 6. The wave sizes
    // grow with it, and the second wave is already at 20 by mission 1.
    const Case cases[] = {
        {0, 0, 8, 10},
        {1, 2, 12, 20},
        {3, 6, 16, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        startBattle({.mission = c.mission});
        EXPECT_EQ(rec().mEnemyIndex, c.index);
        EXPECT_EQ(rec().mBossIndex, c.index);
        EXPECT_TRUE(env.logged("smi " + std::to_string(c.mission)));
        EXPECT_TRUE(env.logged("mBossIndex " + std::to_string(c.index)));
        EXPECT_TRUE(env.logged("mEnemyIndex " + std::to_string(c.index)));
        // Counts shown enemies, not slots: the arrays keep their full length at every mission, and
        // a small wave leaves the remaining slots hidden.
        EXPECT_EQ(visibleCount(rec().mEnemyWave1, GameScene::kWave1Slots), c.wave1);
        EXPECT_EQ(visibleCount(rec().mEnemyWave2, GameScene::kWave2Slots), c.wave2);
        EXPECT_EQ(rec().mBoss->mBossNumber, c.index);
        EXPECT_EQ(rec().mBossRound, 0);
        EXPECT_EQ(rec().mBossRounds, 3);
    }
}

TEST_F(BattleSetupTest, MissionZeroUsesEnemyRowsZeroAndOneAndBossRowZero) {
    startBattle();
    // Row 0 scores 100 and never dives; row 1 scores 500 and dives.
    for (auto* e : rec().mEnemyWave1) {
        EXPECT_EQ(e->mKillScore, 100);
        EXPECT_FALSE(e->mDive);
        EXPECT_EQ(e->mMoveType, 1);
        EXPECT_EQ(e->mSpeedX, -rec().mSpeedUnit);
    }
    // This loop and the one above run over every slot, hidden ones included, so unused enemies
    // must carry their row's values too.
    for (auto* e : rec().mEnemyWave2) {
        EXPECT_EQ(e->mKillScore, 500);
        EXPECT_TRUE(e->mDive);
    }
    EXPECT_EQ(rec().mBoss->mMaxLife, bossHeliInfo[0].life);
    EXPECT_EQ(rec().mBoss->mMoveType, 3);
    // The boss that comes with the waves charges half again as slowly.
    EXPECT_EQ(rec().mBoss->mBigFireCDTime, static_cast<int>(1.5 * bossHeliInfo[0].bigFireCDTime));
    // One and a half screen widths, cut to a whole number: on a screen 1136 points wide the boss
    // waits at 1704, half a screen beyond the right edge.
    EXPECT_EQ(rec().mBoss->getPositionX(), static_cast<int>(1.5 * rec().mVisibleSize.width));
    EXPECT_EQ(rec().mBoss->getPositionY(), rec().mVisibleSize.height / 2);
}

TEST_F(BattleSetupTest, WavesStartRightOfTheScreenInFormationOrder) {
    startBattle();
    const float W = rec().mVisibleSize.width;
    // Not a strict comparison, because a slot in column 0 stands exactly at the wave's start.
    for (auto* e : rec().mEnemyWave1) EXPECT_GE(e->getPositionX(), static_cast<int>(W));
    // Wave 2 starts two enemy widths beyond the last visible wave-1 enemy.
    SpriteHelicopter* last = rec().mEnemyWave1[7];
    // Slot 7 is the last visible one because mission 0 shows eight enemies. The sum is cut to
    // whole points before the comparison; without the cast a column-0 enemy could seem to stand a
    // fraction of a point too far left.
    float startX2 = static_cast<int>(last->getPositionX() + 2 * last->getContentSize().width * rec().mScale);
    for (auto* e : rec().mEnemyWave2) EXPECT_GE(e->getPositionX(), startX2);
    // Every height is one of the formation fractions of the screen.
    for (auto* e : rec().mEnemyWave1) {
        float fraction = e->getPositionY() / rec().mVisibleSize.height;
        // The outermost formation heights are 0.11 and 0.89, so these bounds sit just outside them
        // and leave room for float rounding.
        EXPECT_GT(fraction, 0.1f);
        EXPECT_LT(fraction, 0.9f);
    }
}

TEST_F(BattleSetupTest, EscortsWaitParkedWithTheirDiveSet) {
    startBattle();
    for (auto* g : rec().mBossGuards) {
        // The parked height matters more than the x position: the battle rules tests count an
        // escort as out as soon as its y differs from kParkedY.
        EXPECT_EQ(g->getPosition(), engine::Vec2(-1000, GameScene::kParkedY));
        EXPECT_FALSE(g->isVisible());
        EXPECT_TRUE(g->mDive);
        EXPECT_EQ(g->mKillScore, enemyHeliInfo[1].score);
    }
}

TEST_F(BattleSetupTest, PlayerTakesItsStatsFromTheLevelRowAndStandsLeftOfCentre) {
    // Level and helicopter are given different numbers so that a mix-up shows: the stats must come
    // from row 5, the level, and not from row 3.
    startBattle({.level = 5, .heli = 3});
    SpriteHelicopter* p = rec().mPlayer;
    const _heliInfo& row = playerHeliInfo[5];
    EXPECT_EQ(p->mLife, row.life);
    EXPECT_EQ(p->mMaxLife, row.life);
    EXPECT_EQ(p->mMisslePayload, row.misslePayload);
    EXPECT_EQ(p->mMissleNumber, row.missleNumber);
    EXPECT_EQ(p->mShieldTime, row.shieldTime);
    EXPECT_EQ(p->mBigFire2Power, row.bigFire2Power);
    EXPECT_EQ(p->mMoveType, 0);
    EXPECT_EQ(p->getPosition(), engine::Vec2(static_cast<float>(rec().mVisibleWidth / 5),
                                              static_cast<float>(rec().mVisibleHeight / 2)));
    EXPECT_EQ(rec().mBulletNum, row.misslePayload);
    EXPECT_EQ(rec().mBulletLabel->getText(), std::to_string(row.misslePayload));
    // Shield: its inner five sixths span 1.3 helicopter widths.
    float inner = p->mShield->getContentSize().width * 5 / 6 * rec().mShieldScale;
    // The shield scale is derived from the helicopter's width. For a helicopter 100 points wide at
    // scale 1 the inner part must span 130, so a shield image 156 wide needs a scale of 1, since
    // 156 * 5 / 6 is 130.
    EXPECT_NEAR(inner, 1.3f * p->getContentSize().width * rec().mScale, 0.01f);
}

TEST_F(BattleSetupTest, HudConstantsFollowTheScale) {
    startBattle({.gold = 777});
    const float s = rec().mScale;
    // Scaled constants are cut, not rounded: at a scale of 1.7 the speed unit is 6 (from 6.8) and
    // the hit inset is 3 (from 3.4).
    EXPECT_EQ(rec().mSpeedUnit, static_cast<int>(4 * s));
    EXPECT_EQ(rec().mHitInsetX, static_cast<int>(2 * s));
    EXPECT_EQ(rec().mEnemyDiveX, static_cast<int>(0.8 * rec().mVisibleSize.width));
    // 2.5 player widths, at least 160 points at the scale (BattleMagnet has both sides).
    EXPECT_EQ(rec().mTokenAutoMoveMinDis,
              std::max(static_cast<int>(2.5 * rec().mPlayer->getContentSize().width), static_cast<int>(160 * s)));
    EXPECT_EQ(rec().mTokenMoveTime, 0.5f);
    EXPECT_EQ(rec().mGold, 777);
    EXPECT_EQ(rec().mGoldLabel->getText(), "777");
    EXPECT_EQ(rec().mScoreLabel->getText(), "0");
    EXPECT_EQ(env.audio().currentMusic(), "bg.mp3");
    EXPECT_TRUE(env.logged("===game scene init=="));
    EXPECT_TRUE(env.logged("===reset game==="));
    EXPECT_EQ(scene->getChildByTag(GameScene::kLayerTag), battle);
}

// The saved values are not all corrected the same way. A helicopter number outside its range falls
// back to 0, while a level is moved to the nearest end of its table, 39 or 0, and a negative
// mission starts at index 0.
TEST_F(BattleSetupTest, SavedIndexesOutsideTheTablesAreHeldToThemInsteadOfCrashing) {
    // Values written together with a valid checksum, as an edited save would be.
    MyUtil::setInt(SavedKeys::SELECT_HELI, 99);
    // The scene reference has to stay in scope while b1 is used, because b1 is a plain pointer to
    // a child of that scene.
    engine::RefPtr<engine::Scene> s1 = GameScene::createScene();
    auto* b1 = dynamic_cast<GameScene*>(s1->getChildByTag(GameScene::kLayerTag));
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->record().mSelectHeli, 0);

    // A level above the table flies the last row, as the store and the
    // upgrade screen show it: level 40 with 7000 missiles.
    startBattle({.mission = -4, .level = 45});
    EXPECT_EQ(rec().mManLevel, 39);
    EXPECT_EQ(rec().mBulletNum, 7000);
    EXPECT_EQ(rec().mBossIndex, 0);
    startBattle({.level = 400});
    EXPECT_EQ(rec().mManLevel, 39);
    // Below the table, the first row: 150 missiles.
    startBattle({.level = -3});
    EXPECT_EQ(rec().mManLevel, 0);
    EXPECT_EQ(rec().mBulletNum, 150);
}

// The fifteen formations, pairs 0..19 as column:height.
const char* const kFormations[15] = {
    "0:0.5, 1:0.37, 1:0.63, 2:0.24, 2:0.5, 2:0.76, 3:0.11, 3:0.5, 3:0.89, 4:0.11, 4:0.5, 4:0.89, 5:0.24, 5:0.5, 5:0.76, 6:0.5, 7:0.24, 7:0.5, 7:0.76, 8:0.5",  // 0
    "0:0.11, 0:0.5, 0:0.89, 1:0.24, 1:0.76, 2:0.11, 2:0.5, 2:0.89, 3:0.24, 3:0.76, 4:0.11, 4:0.5, 4:0.89, 5:0.24, 5:0.76, 6:0.5, 7:0.11, 7:0.5, 7:0.89, 8:0.5",  // 1
    "0:0.11, 0:0.89, 1:0.24, 1:0.76, 2:0.37, 2:0.63, 3:0.11, 3:0.89, 4:0.24, 4:0.76, 5:0.37, 5:0.63, 6:0.11, 6:0.89, 7:0.37, 7:0.63, 8:0.11, 8:0.89, 9:0.37, 9:0.63",  // 2
    "0:0.37, 0:0.63, 1:0.24, 1:0.5, 1:0.76, 2:0.11, 2:0.89, 2:0.37, 2:0.63, 3:0.11, 3:0.89, 3:0.37, 3:0.63, 4:0.24, 4:0.5, 4:0.76, 5:0.11, 5:0.89, 5:0.37, 5:0.63",  // 3
    "0:0.11, 0:0.89, 0:0.37, 0:0.63, 1:0.11, 1:0.89, 1:0.37, 1:0.63, 2:0.11, 2:0.89, 2:0.37, 2:0.63, 3:0.11, 3:0.89, 3:0.37, 3:0.63, 4:0.11, 4:0.89, 4:0.37, 4:0.63",  // 4
    "0:0.11, 0:0.89, 0:0.37, 0:0.63, 1:0.24, 1:0.5, 1:0.76, 2:0.11, 2:0.89, 2:0.37, 2:0.63, 3:0.24, 3:0.5, 3:0.76, 4:0.37, 4:0.63, 5:0.24, 5:0.76, 6:0.37, 6:0.63",  // 5
    "0:0.89, 1:0.63, 1:0.89, 2:0.37, 2:0.63, 2:0.89, 3:0.11, 3:0.37, 3:0.63, 3:0.89, 4:0.11, 4:0.37, 4:0.63, 5:0.11, 5:0.37, 6:0.11, 7:0.11, 7:0.37, 7:0.63, 8:0.11",  // 6
    "0:0.24, 0:0.5, 0:0.76, 1:0.11, 1:0.89, 1:0.37, 1:0.63, 2:0.24, 2:0.5, 2:0.76, 3:0.11, 3:0.89, 3:0.37, 3:0.63, 4:0.37, 4:0.63, 5:0.11, 5:0.89, 5:0.37, 5:0.63",  // 7
    "0:0.11, 0:0.89, 0:0.37, 0:0.63, 1:0.24, 1:0.5, 1:0.76, 2:0.24, 2:0.5, 2:0.76, 3:0.11, 3:0.89, 3:0.37, 3:0.63, 4:0.37, 4:0.63, 5:0.11, 5:0.89, 5:0.37, 5:0.63",  // 8
    "0:0.37, 0:0.63, 1:0.24, 1:0.76, 2:0.11, 2:0.89, 3:0.37, 3:0.63, 4:0.24, 4:0.76, 5:0.11, 5:0.89, 6:0.11, 6:0.89, 6:0.37, 6:0.63, 7:0.11, 7:0.89, 7:0.37, 7:0.63",  // 9
    "0:0.37, 0:0.63, 1:0.24, 1:0.76, 2:0.11, 2:0.89, 3:0.37, 3:0.63, 4:0.24, 4:0.76, 5:0.11, 5:0.89, 6:0.37, 6:0.63, 7:0.24, 7:0.76, 8:0.24, 8:0.76, 9:0.11, 9:0.89",  // 10
    "0:0.11, 0:0.89, 0:0.63, 1:0.11, 1:0.89, 1:0.37, 2:0.11, 2:0.89, 2:0.63, 3:0.11, 3:0.89, 3:0.37, 4:0.11, 4:0.89, 4:0.37, 4:0.63, 5:0.11, 5:0.89, 5:0.37, 5:0.63",  // 11
    "0:0.24, 0:0.5, 0:0.76, 1:0.11, 1:0.5, 1:0.89, 2:0.24, 2:0.5, 2:0.76, 3:0.11, 3:0.5, 3:0.89, 4:0.37, 4:0.63, 5:0.11, 5:0.89, 6:0.37, 6:0.63, 7:0.11, 7:0.89",  // 12
    "0:0.24, 0:0.76, 1:0.11, 1:0.89, 2:0.37, 2:0.63, 3:0.11, 3:0.89, 4:0.37, 4:0.63, 5:0.11, 5:0.89, 6:0.37, 6:0.63, 7:0.11, 7:0.89, 8:0.37, 8:0.63, 9:0.11, 9:0.89",  // 13
    "0:0.37, 0:0.63, 1:0.24, 1:0.76, 2:0.37, 2:0.63, 3:0.11, 3:0.89, 4:0.37, 4:0.63, 5:0.24, 5:0.76, 6:0.11, 6:0.89, 7:0.24, 7:0.76, 8:0.11, 8:0.89, 9:0.24, 9:0.76",  // 14
};
// Nine pairs although at most eight escorts fly: the last escort of a group may take the height of
// the pair after its own, so a full group needs a ninth to look at.
const char* const kEscortFormation =
    "0:0.11, 0:0.89, 6:0.175, 6:0.825, 12:0.11, 12:0.89, 18:0.175, 18:0.825, 24:0.11";

// A place relative to the wave: the column is multiplied by a spacing and added to the start x,
// the height is a fraction of the screen. On a screen 640 high, {2, 0.24} stands two spacings
// right of the start at y 153.6.
struct Pair { float column, height; };

// Splits the text at commas and each item at its colon; the blank after a comma does no harm
// because std::stof skips leading white space. Every item needs its colon: without one, npos + 1
// wraps to 0 and the same number would be read as both column and height.
std::vector<Pair> pairsOf(const char* text) {
    std::vector<Pair> pairs;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const size_t colon = item.find(':');
        pairs.push_back({std::stof(item.substr(0, colon)), std::stof(item.substr(colon + 1))});
    }
    return pairs;
}

TEST(EnemyFormationsTest, SeventeenDrawsOverFifteenFormationsAndTheEscortPairs) {
    // Checked first and fatally, since the loop below indexes the table up to entry 16.
    ASSERT_EQ(enemyFormationCount(), 17);
    for (int f = 0; f < 17; ++f) {
        // The last two entries draw formations 13 and 14 a second time.
        const std::vector<Pair> want = pairsOf(kFormations[f < 15 ? f : f - 2]);
        // The inner loop runs over the pairs of the text, so a text that lost a pair would
        // otherwise just compare fewer places and still pass.
        ASSERT_EQ(want.size(), 20u);
        for (size_t i = 0; i < want.size(); ++i) {
            // Exact equality works here because std::stof yields the same float as a literal with
            // the same digits.
            EXPECT_EQ(enemyFormations[f][i].column, want[i].column) << "formation " << f << " pair " << i;
            EXPECT_EQ(enemyFormations[f][i].height, want[i].height) << "formation " << f << " pair " << i;
        }
    }
    const std::vector<Pair> escorts = pairsOf(kEscortFormation);
    for (size_t i = 0; i < escorts.size(); ++i) {
        EXPECT_EQ(escortFormation[i].column, escorts[i].column) << "escort pair " << i;
        EXPECT_EQ(escortFormation[i].height, escorts[i].height) << "escort pair " << i;
    }
}

// Formations whose heights match a wave's, slot by slot.
std::vector<int> formationsMatching(SpriteHelicopter* const* slots, int count, float H) {
    std::vector<int> found;
    // Only the fifteen distinct formations are tried, so one that fills two table entries is
    // reported once.
    for (int f = 0; f < 15; ++f) {
        const std::vector<Pair> pairs = pairsOf(kFormations[f]);
        bool all = true;
        // Compares heights only, never columns, and exactly, because the position is expected to
        // be this same float product. Few slots can fit several formations: 9 and 10 share their
        // first twelve heights, so a count of 12 would return both.
        for (int i = 0; i < count && all; ++i) all = slots[i]->getPositionY() == H * pairs[i].height;
        if (all) found.push_back(f);
    }
    return found;
}

// The spacing of each slot of a wave standing in `pairs` from `startX`, or -1
// for a slot in column 0 (which must stand at the start).
std::vector<double> spacingsOf(SpriteHelicopter* const* slots, int count, const std::vector<Pair>& pairs, float startX) {
    std::vector<double> spacings;
    for (int i = 0; i < count; ++i) {
        const double offset = slots[i]->getPositionX() - startX;
        if (pairs[i].column == 0) {
            EXPECT_EQ(offset, 0) << "slot " << i;
            // The marker keeps the result aligned with the slots, so callers can index both with
            // the same i, and it avoids a division by column 0.
            spacings.push_back(-1);
        } else {
            // An enemy in column 3 that stands 300 points right of the start has a spacing of 100.
            // Slots of one wave may have different spacings.
            spacings.push_back(offset / pairs[i].column);
        }
    }
    return spacings;
}

// Every slot sits its column times a spacing right of the start, the spacing
// a whole number of points from 1.5 to 1.7 enemy widths.
void expectSpacings(SpriteHelicopter* const* slots, int count, const std::vector<Pair>& pairs, float startX, float s) {
    const std::vector<double> spacings = spacingsOf(slots, count, pairs, startX);
    for (int i = 0; i < count; ++i) {
        const double spacing = spacings[static_cast<size_t>(i)];
        if (spacing < 0) continue;
        // The scaled width is cut before it is multiplied and the products are cut again, so the
        // order matters for the limits. A width of 95 allows spacings from 142 (142.5 cut) to 161
        // (161.5 cut).
        const int w = static_cast<int>(slots[i]->getContentSize().width * s);
        // The tolerance covers the rounding of float positions, which the division carries into
        // the spacing.
        EXPECT_NEAR(spacing, std::round(spacing), 1e-3) << "slot " << i;
        EXPECT_GE(spacing, static_cast<int>(1.5 * w)) << "slot " << i;
        EXPECT_LE(spacing, static_cast<int>(1.7 * w)) << "slot " << i;
    }
}

// Each wave of a rebuilt stage takes its formation by a full unsigned 32-bit
// draw modulo 17 (the stage's first draw is wave 1's) and stands in it.
TEST_F(BattleSetupTest, RebuiltWavesStandInTheirDrawnFormations) {
    startBattle();
    freezeLoop();
    const float W = rec().mVisibleSize.width;
    const float H = rec().mVisibleSize.height;
    const float s = rec().mScale;
    int discriminating = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Past the first stages every slot is shown; the next call rebuilds the stage.
        setBossIndex(10);
        // Rounds count from 0, so with three rounds this is round 2, the last. Index and round are
        // set again on each pass, so that every seed starts from the same stage.
        setBossRound(rec().mBossRounds - 1);
        // The generator is seeded twice: once to look at the first number, then again so that the
        // rebuild receives that same number. A draw added to the rebuild ahead of wave 1's
        // formation would break this prediction.
        engine::seedRandom(seed);
        const uint32_t bits = engine::randomBits();
        const int drawn = static_cast<int>(bits % 17);
        // The formation that would result if the lowest bit were dropped. With bits equal to 35
        // the full draw gives 35 % 17 = 1, the shortened one 17 % 17 = 0.
        const int drawn31 = static_cast<int>((bits >> 1) % 17);
        engine::seedRandom(seed);
        battle->updateEnemyListAndBossAfterBossDown(false);

        // Turns a table entry into a formation of the text list: entries 15 and 16 become 13 and
        // 14.
        const int f1 = drawn < 15 ? drawn : drawn - 2;
        const std::vector<Pair> pairs = pairsOf(kFormations[f1]);
        for (int i = 0; i < GameScene::kWave1Slots; ++i)
            EXPECT_EQ(rec().mEnemyWave1[i]->getPositionY(), H * pairs[static_cast<size_t>(i)].height)
                << "wave 1 slot " << i;
        expectSpacings(rec().mEnemyWave1, GameScene::kWave1Slots, pairs,
                       static_cast<float>(static_cast<int>(1.8 * W)), s);
        const std::vector<int> wave1 = formationsMatching(rec().mEnemyWave1, GameScene::kWave1Slots, H);
        const int other = drawn31 < 15 ? drawn31 : drawn31 - 2;
        // Counts a seed only when the shortened draw's formation does not fit the heights wave 1
        // really has. Seeds where both draws agree cannot tell the two apart.
        discriminating += std::find(wave1.begin(), wave1.end(), other) == wave1.end() ? 1 : 0;

        // The second wave starts two widths right of the last shown first-wave enemy.
        SpriteHelicopter* last = rec().mEnemyWave1[GameScene::kWave1Slots - 1];
        // Correct only because every slot is shown at this stage, which makes the last slot the
        // last shown enemy as well.
        const auto startX2 = static_cast<float>(
            static_cast<int>(last->getPositionX() + 2 * last->getContentSize().width * s));
        const std::vector<int> wave2 = formationsMatching(rec().mEnemyWave2, GameScene::kWave2Slots, H);
        // Wave 2's draw is not predicted; its formation is read back from the heights. It must be
        // unique, because its columns are used for the spacing check on the next line.
        ASSERT_EQ(wave2.size(), 1u) << "wave 2 stands in no formation";
        expectSpacings(rec().mEnemyWave2, GameScene::kWave2Slots, pairsOf(kFormations[wave2[0]]), startX2, s);
        EXPECT_EQ(visibleCount(rec().mEnemyWave2, GameScene::kWave2Slots), 20);
    }
    // Most of these seeds would have picked another formation from 31 bits.
    EXPECT_GE(discriminating, 8);
}

// Three waves in ten are wide: their spacings start from 1.7 widths and some
// slots keep exactly that; the others start from 1.5 and never reach 1.7.
TEST_F(BattleSetupTest, ThreeWavesInTenAreWide) {
    startBattle();
    freezeLoop();
    const float s = rec().mScale;
    const float H = rec().mVisibleSize.height;
    // Seeded once for the whole run: the stages continue one sequence and so differ from each
    // other, while the total stays repeatable.
    engine::seedRandom(11);
    int wide = 0;
    const int stages = 150;
    for (int stage = 0; stage < stages; ++stage) {
        setBossIndex(10);
        setBossRound(rec().mBossRounds - 1);
        battle->updateEnemyListAndBossAfterBossDown(false);
        for (int wave = 0; wave < 2; ++wave) {
            SpriteHelicopter* const* slots = wave == 0 ? rec().mEnemyWave1 : rec().mEnemyWave2;
            const int count = wave == 0 ? GameScene::kWave1Slots : GameScene::kWave2Slots;
            const std::vector<int> f = formationsMatching(slots, count, H);
            ASSERT_FALSE(f.empty());
            const std::vector<Pair> pairs = pairsOf(kFormations[f[0]]);
            // A column-0 slot stands at the wave's start.
            float startX = 0;
            // Every formation has at least one slot in column 0, so the start is always found. If
            // there are several, spacingsOf checks that they all stand at the same x.
            for (int i = 0; i < count; ++i)
                if (pairs[static_cast<size_t>(i)].column == 0) startX = slots[i]->getPositionX();
            const std::vector<double> spacings = spacingsOf(slots, count, pairs, startX);
            bool full = false;
            for (int i = 0; i < count; ++i) {
                const int w = static_cast<int>(slots[i]->getContentSize().width * s);
                // One slot at exactly the cut 1.7 widths marks the wave as wide: for a width of 95
                // that is 161. The -1 of a column-0 slot can never match.
                full = full || std::abs(spacings[static_cast<size_t>(i)] - static_cast<int>(1.7 * w)) < 1e-3;
            }
            wide += full ? 1 : 0;
        }
    }
    // 300 waves, 30 in a hundred wide: 90 +- 24 (three deviations); a flag
    // drawn above 0.5 instead of 0.7 makes it 150.
    EXPECT_NEAR(wide, 90, 24);
}

} // namespace
