// How a battle advances and ends: the boss sequence of a stage, the saved
// mission progress, the results written at the end, score and gold limits.
#include <climits>
#include <vector>

#include "BattleTestSupport.h"
#include "HostBridge.h"

namespace {

using battletest::BattleStart;

class BattleProgressTest : public battletest::BattleTest {
protected:
    int32_t saved(const char* key) { return MyUtil::getInt(key, -1); }

    // Shoots the player down at once and runs until the result screen.
    void loseBattle() {
        battle->gameOver();
        ASSERT_TRUE(stepUntilBattleLeft(200));
    }
};

TEST_F(BattleProgressTest, BossRowsComeTwiceThenTheRealBossBelowIndex80) {
    startBattle();
    std::vector<int> rows{rec().mBoss->mBossNumber};
    std::vector<int> completed{saved(SavedKeys::COMPLETED_MISSION_COUNT)};
    for (int i = 0; i < 6; ++i) {
        battle->bossDown();
        rows.push_back(rec().mBoss->mBossNumber);
        completed.push_back(saved(SavedKeys::COMPLETED_MISSION_COUNT));
    }
    EXPECT_EQ(rows, (std::vector<int>{0, 0, 1, 2, 2, 3, 4}));
    // Raised after each real (odd) boss only.
    EXPECT_EQ(completed, (std::vector<int>{-1, 0, 0, 1, 1, 1, 2}));
    EXPECT_EQ(rec().mEnemyIndex, 4);
}

TEST_F(BattleProgressTest, FromIndex80AStageHasThreeLesserAppearances) {
    startBattle({.mission = 40});
    std::vector<int> rows{rec().mBoss->mBossNumber};
    for (int i = 0; i < 4; ++i) {
        battle->bossDown();
        rows.push_back(rec().mBoss->mBossNumber);
    }
    EXPECT_EQ(rec().mBossRounds, 4);
    EXPECT_EQ(rows, (std::vector<int>{80, 80, 80, 81, 82}));
    EXPECT_EQ(saved(SavedKeys::COMPLETED_MISSION_COUNT), 41);
}

// A stage's lesser boss comes mBossIndex / 80 + 2 times, then its real boss
// once: below 80 twice, from 80 three times, from 160 four times.
TEST_F(BattleProgressTest, LesserBossAppearancesGrowEveryEightyRows) {
    struct Case { int32_t mission; std::vector<int> rows; };
    const Case cases[] = {
        {30, {60, 60, 61, 62}},            // boss index 60: still two
        {39, {78, 78, 79, 80}},            // 78
        {79, {158, 158, 158, 159, 160}},   // 158: three
        {80, {160, 160, 160, 160, 161, 162}}, // 160: four
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        startBattle({.mission = c.mission});
        std::vector<int> rows{rec().mBoss->mBossNumber};
        while (rows.size() < c.rows.size()) {
            battle->bossDown();
            rows.push_back(rec().mBoss->mBossNumber);
        }
        EXPECT_EQ(rows, c.rows);
    }
}

// A kind whose level was never saved flies at its default level: kind 7 at 6,
// kind 15 at 12 (the stats of those rows).
TEST_F(BattleProgressTest, AnUnsavedLevelFliesTheKindsDefault) {
    struct Case { int32_t kind, level, life; };
    for (const Case& c : {Case{7, 6, 38}, Case{15, 12, 62}, Case{0, 0, 6}}) {
        SCOPED_TRACE(c.kind);
        env.store().clear();
        MyUtil::setInt(SavedKeys::SELECT_HELI, c.kind);
        scene = GameScene::createScene();
        battle = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
        ASSERT_NE(battle, nullptr);
        EXPECT_EQ(rec().mManLevel, c.level);
        EXPECT_EQ(rec().mPlayer->mMaxLife, c.life);
    }
}

TEST_F(BattleProgressTest, StageBuiltAfterBossRowOneShows16And15) {
    startBattle();
    for (int i = 0; i < 3; ++i) battle->bossDown();
    EXPECT_EQ(rec().mBossIndex, 2);
    EXPECT_EQ(visibleCount(rec().mEnemyWave1, GameScene::kWave1Slots), 16);
    EXPECT_EQ(visibleCount(rec().mEnemyWave2, GameScene::kWave2Slots), 15);
    // Recycled waves start further right than the first ones.
    for (auto* e : rec().mEnemyWave1)
        EXPECT_GE(e->getPositionX(), static_cast<int>(1.8 * rec().mVisibleSize.width));
    EXPECT_TRUE(env.logged("mEnemyIndex 2"));
}

TEST_F(BattleProgressTest, LoneBossReturnsFromTheRightWithoutTouchingTheWaves) {
    startBattle();
    engine::Vec2 wave1 = rec().mEnemyWave1[0]->getPosition();
    rec().mBoss->mCrashed = true;
    rec().mBoss->setVisible(false);
    battle->bossDown();
    SpriteHelicopter* boss = rec().mBoss;
    EXPECT_EQ(rec().mBossRound, 1);
    EXPECT_EQ(boss->getPositionX(), static_cast<int>(1.5 * rec().mVisibleSize.width));
    EXPECT_EQ(boss->mSpeedX, -5 * rec().mSpeedUnit);
    EXPECT_FALSE(boss->mCrashed);
    EXPECT_TRUE(boss->isVisible());
    // A lone return charges at the row's own pace.
    EXPECT_EQ(boss->mBigFireCDTime, bossHeliInfo[0].bigFireCDTime);
    EXPECT_EQ(rec().mEnemyWave1[0]->getPosition(), wave1);
}

TEST_F(BattleProgressTest, CompletedMissionsNeverFall) {
    MyUtil::setInt(SavedKeys::COMPLETED_MISSION_COUNT, 5);
    startBattle();
    uint64_t flushes = env.store().flushCount();
    for (int i = 0; i < 3; ++i) battle->bossDown();
    EXPECT_EQ(saved(SavedKeys::COMPLETED_MISSION_COUNT), 5);
    EXPECT_EQ(env.store().flushCount(), flushes);
}

TEST_F(BattleProgressTest, ResultsAreSavedWhenThePlayersCrashEnds) {
    struct Case {
        const char* name;
        int32_t total, best, score; // stored before, scored in battle
        int32_t wantTotal, wantBest, wantNewBest;
        bool emptyStore;
    };
    const Case cases[] = {
        {"no kills", 500, 900, 0, 500, 900, 0, false},
        {"first battle", 0, 0, 120, 120, 120, 1, true},
        {"equal to best", 1000, 120, 120, 1120, 120, 0, false},
        {"new best", 1000, 119, 120, 1120, 120, 1, false},
        {"total overflows", 2147483000, 5, 1000, 2147483647, 1000, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.store().clear();
        if (!c.emptyStore) {
            MyUtil::setInt(SavedKeys::KEY_TOTAL, c.total);
            MyUtil::setInt(SavedKeys::KEY_BEST, c.best);
            MyUtil::setInt(SavedKeys::KEY_NEW_BEST, 1);
        }
        startBattle({.gold = 321});
        setScore(c.score);
        setGold(654);
        loseBattle();
        EXPECT_EQ(saved(SavedKeys::KEY_SCORE), c.score);
        EXPECT_EQ(saved(SavedKeys::KEY_TOTAL), c.wantTotal);
        EXPECT_EQ(saved(SavedKeys::KEY_BEST), c.wantBest);
        EXPECT_EQ(saved(SavedKeys::KEY_NEW_BEST), c.wantNewBest);
        EXPECT_EQ(saved(SavedKeys::GOLD_NUM), 654);
    }
}

// A host grant during a battle lands in the store at once; the battle's
// end, which writes the gold it has counted since its start, keeps it.
TEST_F(BattleProgressTest, AGrantDuringTheBattleSurvivesItsEnd) {
    startBattle({.gold = 321});
    stepFrames(1);
    requestGoldGrant();
    stepFrames(1);
    EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, -1), 1000321);
    setGold(654); // 333 collected
    loseBattle();
    EXPECT_EQ(saved(SavedKeys::GOLD_NUM), 1000654);

    // Near the top, the sum stops there.
    startBattle({.gold = 2147000000});
    stepFrames(1);
    requestGoldGrant();
    stepFrames(1);
    loseBattle();
    EXPECT_EQ(saved(SavedKeys::GOLD_NUM), 2147483647);
}

TEST_F(BattleProgressTest, BattleEndsOnlyWhenTheCrashAnimationHasHiddenThePlayer) {
    // Stored results, so that reading them back does not reset (and flush) them.
    MyUtil::setInt(SavedKeys::KEY_TOTAL, 10);
    MyUtil::setInt(SavedKeys::KEY_BEST, 10);
    startBattle();
    uint64_t flushes = env.store().flushCount();
    battle->gameOver();
    EXPECT_TRUE(rec().mPlayer->mCrashed);
    // Frames run on through the crash animation (eleven frames at 0.05 s)
    // without a write; the results come in the frame after it hid the player.
    int frames = 0;
    while (engine::sceneManager().pendingScene() == nullptr && frames < 60) {
        EXPECT_TRUE(rec().mPlayer->isVisible() || frames >= 33);
        EXPECT_EQ(env.store().flushCount(), flushes);
        stepFrames(1);
        ++frames;
    }
    EXPECT_GE(frames, 34);
    EXPECT_LE(frames, 36);
    EXPECT_EQ(env.store().flushCount(), flushes + 1);
    // Exactly one flush for the results, and nothing more from this battle.
    stepFrames(5);
    EXPECT_EQ(env.store().flushCount(), flushes + 1);
    EXPECT_NE(engine::sceneManager().runningScene(), scene.get());
}

TEST_F(BattleProgressTest, ScoreAndGoldStopAtTheLargest32BitValue) {
    startBattle();
    freezeLoop();
    // A row-0 enemy (score 100) rammed at the player's position.
    SpriteHelicopter* e = rec().mEnemyWave1[0];
    e->setPosition(rec().mPlayer->getPosition() + engine::Vec2(rec().mSpeedUnit, 0));
    setScore(INT32_MAX - 50);
    battle->updateEnemyList(rec().mEnemyWave1, 1);
    EXPECT_TRUE(e->mCrashed);
    EXPECT_EQ(rec().mScore, INT32_MAX);

    setGold(INT32_MAX - 10);
    battle->hitToken(SpriteToken::TOKEN_GOLD);
    EXPECT_EQ(rec().mGold, INT32_MAX);

    // Both stay put on further kills and pickups, and end up stored as they are.
    battle->hitToken(SpriteToken::TOKEN_GOLD);
    EXPECT_EQ(rec().mGold, INT32_MAX);
    battle->scheduleUpdate();
    loseBattle();
    EXPECT_EQ(saved(SavedKeys::KEY_SCORE), INT32_MAX);
    EXPECT_EQ(saved(SavedKeys::GOLD_NUM), INT32_MAX);
}

TEST_F(BattleProgressTest, BossPhaseStartsWhenTheLastUsedWave2SlotPassesThreeTenths) {
    struct Case { int mission; int slot; };
    for (const Case& c : {Case{0, 9}, Case{1, 19}}) {
        SCOPED_TRACE(c.mission);
        startBattle({.mission = c.mission});
        makePlayerTough();
        const float W = rec().mVisibleSize.width;
        SpriteHelicopter* boss = rec().mBoss;
        engine::Vec2 parked = boss->getPosition();
        stepFrames(3);
        EXPECT_EQ(boss->getPosition(), parked); // the boss waits
        EXPECT_FALSE(boss->mEnergyBarBack->isVisible());
        rec().mEnemyWave2[c.slot]->setPositionX(0.3f * W - 1);
        stepFrames(1);
        EXPECT_EQ(boss->getPositionX(), parked.x - 5 * rec().mSpeedUnit);
    }
}

} // namespace
