// The battle as it stands right after it was created: buttons and locks, the
// mission it starts at, its waves, boss and escorts, and the HUD.
#include <cmath>

#include "BattleTestSupport.h"
#include "EnemyFormations.h"

namespace {

using battletest::BattleStart;

class BattleSetupTest : public battletest::BattleTest {
protected:
    std::string buttonImage(size_t index) {
        const auto& items = battle->mHudMenu->getChildren();
        auto* item = dynamic_cast<engine::MenuItem*>(items.at(index).get());
        return item && item->normalLook() ? item->normalLook()->shownImage() : "";
    }
};

TEST_F(BattleSetupTest, LocksFollowTheUpgradeLevel) {
    struct Case { int level; const char* bigFire1; const char* bigFire3; };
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
        ASSERT_EQ(battle->mHudMenu->getChildren().size(), 5u);
        EXPECT_EQ(buttonImage(0), "btn_fire.png");
        EXPECT_EQ(buttonImage(1), "btn_shield.png");
        EXPECT_EQ(buttonImage(2), c.bigFire1);
        EXPECT_EQ(buttonImage(3), "btn_bigfire2.png"); // never locked
        EXPECT_EQ(buttonImage(4), c.bigFire3);
    }
}

TEST_F(BattleSetupTest, ButtonRowReadsFireShieldBigFire2BigFire1BigFire3FromTheRight) {
    startBattle({.level = 4});
    const auto& items = battle->mHudMenu->getChildren();
    float previousX = 1e9f;
    for (size_t index : {0u, 1u, 3u, 2u, 4u}) {
        float x = items[index]->getPositionX();
        EXPECT_LT(x, previousX) << "button " << index;
        previousX = x;
    }
    // Each overlay sits on its button: shield, big fire 1, 2, 3.
    EXPECT_EQ(battle->mShieldCDTimer->getPosition(), items[1]->getPosition());
    EXPECT_EQ(battle->mBigFire1CDTimer->getPosition(), items[2]->getPosition());
    EXPECT_EQ(battle->mBigFire2CDTimer->getPosition(), items[3]->getPosition());
    EXPECT_EQ(battle->mBigFire3CDTimer->getPosition(), items[4]->getPosition());
    for (auto* overlay : {battle->mShieldCDTimer, battle->mBigFire1CDTimer,
                          battle->mBigFire2CDTimer, battle->mBigFire3CDTimer}) {
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_EQ(overlay->getPercentage(), 100);
    }
}

TEST_F(BattleSetupTest, MissionStartSetsBothIndexesAndTheWaveSizes) {
    struct Case { int mission; int index; int wave1; int wave2; };
    const Case cases[] = {
        {0, 0, 8, 10},
        {1, 2, 12, 20},
        {3, 6, 16, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        startBattle({.mission = c.mission});
        EXPECT_EQ(battle->mEnemyIndex, c.index);
        EXPECT_EQ(battle->mBossIndex, c.index);
        EXPECT_TRUE(env.logged("smi " + std::to_string(c.mission)));
        EXPECT_TRUE(env.logged("mBossIndex " + std::to_string(c.index)));
        EXPECT_TRUE(env.logged("mEnemyIndex " + std::to_string(c.index)));
        EXPECT_EQ(visibleCount(battle->mEnemyWave1, GameScene::kWave1Slots), c.wave1);
        EXPECT_EQ(visibleCount(battle->mEnemyWave2, GameScene::kWave2Slots), c.wave2);
        EXPECT_EQ(battle->mBoss->mBossNumber, c.index);
        EXPECT_EQ(battle->mBossRound, 0);
        EXPECT_EQ(battle->mBossRounds, 3);
    }
}

TEST_F(BattleSetupTest, MissionZeroUsesEnemyRowsZeroAndOneAndBossRowZero) {
    startBattle();
    // Row 0 scores 100 and never dives; row 1 scores 500 and dives.
    for (auto* e : battle->mEnemyWave1) {
        EXPECT_EQ(e->mKillScore, 100);
        EXPECT_FALSE(e->mDive);
        EXPECT_EQ(e->mMoveType, 1);
        EXPECT_EQ(e->mSpeedX, -battle->mSpeedUnit);
    }
    for (auto* e : battle->mEnemyWave2) {
        EXPECT_EQ(e->mKillScore, 500);
        EXPECT_TRUE(e->mDive);
    }
    EXPECT_EQ(battle->mBoss->mMaxLife, bossHeliInfo[0].life);
    EXPECT_EQ(battle->mBoss->mMoveType, 3);
    // The boss that comes with the waves charges half again as slowly.
    EXPECT_EQ(battle->mBoss->mBigFireCDTime, static_cast<int>(1.5 * bossHeliInfo[0].bigFireCDTime));
    EXPECT_EQ(battle->mBoss->getPositionX(), static_cast<int>(1.5 * battle->mVisibleSize.width));
    EXPECT_EQ(battle->mBoss->getPositionY(), battle->mVisibleSize.height / 2);
}

TEST_F(BattleSetupTest, WavesStartRightOfTheScreenInFormationOrder) {
    startBattle();
    const float W = battle->mVisibleSize.width;
    for (auto* e : battle->mEnemyWave1) EXPECT_GE(e->getPositionX(), static_cast<int>(W));
    // Wave 2 starts two enemy widths beyond the last visible wave-1 enemy.
    SpriteHelicopter* last = battle->mEnemyWave1[7];
    float startX2 = static_cast<int>(last->getPositionX() + 2 * last->getContentSize().width * battle->mScale);
    for (auto* e : battle->mEnemyWave2) EXPECT_GE(e->getPositionX(), startX2);
    // Every height is one of the formation fractions of the screen.
    for (auto* e : battle->mEnemyWave1) {
        float fraction = e->getPositionY() / battle->mVisibleSize.height;
        EXPECT_GT(fraction, 0.1f);
        EXPECT_LT(fraction, 0.9f);
    }
}

TEST_F(BattleSetupTest, EscortsWaitParkedWithTheirDiveSet) {
    startBattle();
    for (auto* g : battle->mBossGuards) {
        EXPECT_EQ(g->getPosition(), engine::Vec2(-1000, GameScene::kParkedY));
        EXPECT_FALSE(g->isVisible());
        EXPECT_TRUE(g->mDive);
        EXPECT_EQ(g->mKillScore, enemyHeliInfo[1].score);
    }
}

TEST_F(BattleSetupTest, PlayerTakesItsStatsFromTheLevelRowAndStandsLeftOfCentre) {
    startBattle({.level = 5, .heli = 3});
    SpriteHelicopter* p = battle->mPlayer;
    const _heliInfo& row = playerHeliInfo[5];
    EXPECT_EQ(p->mLife, row.life);
    EXPECT_EQ(p->mMaxLife, row.life);
    EXPECT_EQ(p->mMisslePayload, row.misslePayload);
    EXPECT_EQ(p->mMissleNumber, row.missleNumber);
    EXPECT_EQ(p->mShieldTime, row.shieldTime);
    EXPECT_EQ(p->mBigFire2Power, row.bigFire2Power);
    EXPECT_EQ(p->mMoveType, 0);
    EXPECT_EQ(p->getPosition(), engine::Vec2(static_cast<float>(battle->mVisibleWidth / 5),
                                              static_cast<float>(battle->mVisibleHeight / 2)));
    EXPECT_EQ(battle->mBulletNum, row.misslePayload);
    EXPECT_EQ(battle->mBulletLabel->getText(), std::to_string(row.misslePayload));
    // Shield: its inner five sixths span 1.3 helicopter widths.
    float inner = p->mShield->getContentSize().width * 5 / 6 * battle->mShieldScale;
    EXPECT_NEAR(inner, 1.3f * p->getContentSize().width * battle->mScale, 0.01f);
}

TEST_F(BattleSetupTest, HudConstantsFollowTheScale) {
    startBattle({.gold = 777});
    const float s = battle->mScale;
    EXPECT_EQ(battle->mSpeedUnit, static_cast<int>(4 * s));
    EXPECT_EQ(battle->mHitInsetX, static_cast<int>(2 * s));
    EXPECT_EQ(battle->mEnemyDiveX, static_cast<int>(0.8 * battle->mVisibleSize.width));
    EXPECT_GE(battle->mTokenAutoMoveMinDis, static_cast<int>(160 * s));
    EXPECT_EQ(battle->mTokenMoveTime, 0.5f);
    EXPECT_EQ(battle->mGold, 777);
    EXPECT_EQ(battle->mGoldLabel->getText(), "777");
    EXPECT_EQ(battle->mScoreLabel->getText(), "0");
    EXPECT_EQ(env.audio().currentMusic(), "bg.mp3");
    EXPECT_TRUE(env.logged("===game scene init=="));
    EXPECT_TRUE(env.logged("===reset game==="));
    EXPECT_EQ(scene->getChildByTag(GameScene::kLayerTag), battle);
}

TEST_F(BattleSetupTest, SavedIndexesOutsideTheTablesFallBackInsteadOfCrashing) {
    // Values written together with a valid checksum, as an edited save would be.
    MyUtil::setInt(SavedKeys::SELECT_HELI, 99);
    engine::RefPtr<engine::Scene> s1 = GameScene::createScene();
    auto* b1 = dynamic_cast<GameScene*>(s1->getChildByTag(GameScene::kLayerTag));
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->mSelectHeli, 0);

    startBattle({.mission = -4, .level = 400});
    EXPECT_EQ(battle->mManLevel, SavedKeys::defaultLevelOf(0));
    EXPECT_EQ(battle->mBossIndex, 0);
}

// Replays the draws of a rebuilt stage: each wave takes a formation by a full
// unsigned 32-bit draw modulo 17, then its wide flag, then per slot the draws of
// its spacing; the second wave's draws follow the first wave's.
TEST_F(BattleSetupTest, RebuiltWavesFollowTheirFormationDrawsExactly) {
    startBattle();
    freezeLoop();
    const float W = battle->mVisibleSize.width;
    const float H = battle->mVisibleSize.height;
    const float s = battle->mScale;
    int discriminating = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Past the first stages every slot is shown; the next call rebuilds the stage.
        battle->mBossIndex = 10;
        battle->mBossRound = battle->mBossRounds - 1;
        engine::seedRandom(seed);
        battle->updateEnemyListAndBossAfterBossDown(false);

        engine::seedRandom(seed);
        // The second wave starts two widths right of the last shown first-wave enemy.
        SpriteHelicopter* last = battle->mEnemyWave1[GameScene::kWave1Slots - 1];
        for (int wave = 0; wave < 2; ++wave) {
            uint32_t bits = engine::randomBits();
            const FormationSlot* f = enemyFormations[bits % 17];
            const FormationSlot* f31 = enemyFormations[(bits >> 1) % 17];
            bool wide = engine::random01() > 0.7;
            SpriteHelicopter** slots = wave == 0 ? battle->mEnemyWave1 : battle->mEnemyWave2;
            const int count = wave == 0 ? GameScene::kWave1Slots : GameScene::kWave2Slots;
            const float startX =
                wave == 0 ? static_cast<float>(static_cast<int>(1.8 * W))
                          : static_cast<float>(static_cast<int>(
                                last->getPositionX() + 2 * last->getContentSize().width * s));
            bool heightsTellApart = false;
            for (int i = 0; i < count; ++i) {
                SpriteHelicopter* e = slots[i];
                const int w = static_cast<int>(e->getContentSize().width * s);
                int spacing = static_cast<int>(1.5 * w);
                if (wide) {
                    spacing = static_cast<int>(1.7 * w);
                    if (engine::random01() > 0.6)
                        spacing = static_cast<int>(static_cast<float>(spacing) -
                                                   static_cast<float>(engine::random01()) *
                                                       static_cast<float>(w / 5));
                } else if (engine::random01() > 0.3) {
                    spacing = static_cast<int>(static_cast<float>(spacing) +
                                               static_cast<float>(engine::random01()) *
                                                   static_cast<float>(w / 5));
                }
                EXPECT_EQ(e->getPositionX(), startX + static_cast<float>(spacing) * f[i].column)
                    << "wave " << wave << " slot " << i;
                EXPECT_EQ(e->getPositionY(), H * f[i].height) << "wave " << wave << " slot " << i;
                heightsTellApart = heightsTellApart || f[i].height != f31[i].height;
            }
            discriminating += heightsTellApart ? 1 : 0;
        }
        EXPECT_EQ(visibleCount(battle->mEnemyWave2, GameScene::kWave2Slots), 20);
    }
    // Most draws would have picked another formation from 31 bits.
    EXPECT_GE(discriminating, 12);
}

TEST(EnemyFormationsTest, SeventeenReferencesWithTheLastTwoRepeated) {
    ASSERT_EQ(enemyFormationCount(), 17);
    EXPECT_EQ(enemyFormations[15], enemyFormations[13]);
    EXPECT_EQ(enemyFormations[16], enemyFormations[14]);
    for (int i = 0; i < 15; ++i)
        for (int j = i + 1; j < 15; ++j) EXPECT_NE(enemyFormations[i], enemyFormations[j]);
}

} // namespace
