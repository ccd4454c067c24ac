// Battle rules a player feels: how hard the boss is for the player's weapon,
// the escorts' number, life and places, how fast dives get, the boss's odds
// of an extra life, the pickup magnet's reach and the background's pace.
#include <cmath>
#include <string>
#include <vector>

#include "BattleTestSupport.h"

namespace {

using battletest::BattleStart;

class BattleRulesTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        startBattle();
        freezeLoop();
        makePlayerTough();
    }

    void parkEscorts() {
        for (SpriteHelicopter* g : rec().mBossGuards) g->setPosition(-1000, GameScene::kParkedY);
    }
    int escortsOut() {
        int n = 0;
        for (SpriteHelicopter* g : rec().mBossGuards) n += g->getPositionY() != GameScene::kParkedY;
        return n;
    }
    int visibleTokens(SpriteToken::TokenType type) {
        int n = 0;
        for (const auto& t : rec().mTokenList) n += t->isVisible() && t->mType == type;
        return n;
    }
    void hideTokens() {
        for (const auto& t : rec().mTokenList) t->setVisible(false);
    }
};

// The boss grows with the player's missile power: boss 41 (cycle 1, real) is
// 45 + 280 * 1.2 + 10 * power * 1.
TEST_F(BattleRulesTest, BossRecordsOfABattleUseThePlayersMisslePower) {
    struct Case { int32_t power; int32_t life; };
    for (const Case& c : {Case{1, 391}, Case{60, 981}, Case{7, 451}}) {
        rec().mPlayer->mMisslePower = c.power;
        EXPECT_EQ(battle->getHeliInfo(41, true).life, c.life) << "power " << c.power;
    }
    // Regular enemies do not depend on it: enemy 45 is 3 + 20.
    EXPECT_EQ(battle->getHeliInfo(45, false).life, 23);
}

// One escort per two boss rows, from one up to eight, each with three tenths of
// the player's full life, streaming in from 3.5 screens to the right at 1.5
// speed units in the escort formation.
TEST_F(BattleRulesTest, EscortCountLifeAndPlaces) {
    struct Case { int32_t bossIndex; int escorts; };
    const Case cases[] = {{0, 1}, {1, 1}, {3, 1}, {4, 2}, {7, 3}, {10, 5}, {15, 7}, {16, 8}, {40, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bossIndex);
        parkEscorts();
        setBossIndex(c.bossIndex);
        battle->updateBossGuards();
        EXPECT_EQ(escortsOut(), c.escorts);
    }

    const float s = rec().mScale;
    const double W = rec().mVisibleWidth, H = rec().mVisibleHeight;
    struct Pair { float column, height; };
    const Pair formation[] = {{0, 0.11f}, {0, 0.89f}, {6, 0.175f}, {6, 0.825f}, {12, 0.11f},
                              {12, 0.89f}, {18, 0.175f}, {18, 0.825f}, {24, 0.11f}};
    for (int32_t maxLife : {37, 1000}) {
        SCOPED_TRACE(maxLife);
        parkEscorts();
        rec().mPlayer->mMaxLife = maxLife;
        setBossIndex(16);
        battle->updateBossGuards();
        for (int i = 0; i < 8; ++i) {
            SpriteHelicopter* g = rec().mBossGuards[i];
            const float gw = g->getContentSize().width;
            EXPECT_EQ(g->mLife, maxLife == 37 ? 11 : 300) << i;
            EXPECT_EQ(g->mMaxLife, g->mLife);
            EXPECT_EQ(g->mKillScore, enemyHeliInfo[1].score);
            // The step of the first frame is already taken.
            EXPECT_FLOAT_EQ(g->mSpeedX, -1.5f * static_cast<float>(rec().mSpeedUnit));
            EXPECT_NEAR(g->getPositionX() - g->mSpeedX, 3.5 * W + formation[i].column * gw * s, 0.01)
                << i;
            if (i < 7) {
                EXPECT_NEAR(g->getPositionY(), formation[i].height * H, 0.01) << i;
            } else { // the last one takes its own height or the next pair's
                const bool own = std::abs(g->getPositionY() - formation[7].height * H) < 0.01;
                const bool next = std::abs(g->getPositionY() - formation[8].height * H) < 0.01;
                EXPECT_TRUE(own || next) << g->getPositionY();
            }
        }
    }
}

// The last escort of a group takes the next pair's height on a draw above one
// half: about half of 600 seeded groups of one (heights 0.11 and 0.89).
TEST_F(BattleRulesTest, LastEscortTakesTheNextPairHalfTheTime) {
    setBossIndex(2);
    const float H = static_cast<float>(rec().mVisibleHeight);
    int next = 0;
    const int groups = 600;
    engine::seedRandom(7);
    for (int i = 0; i < groups; ++i) {
        parkEscorts();
        battle->updateBossGuards();
        const float y = rec().mBossGuards[0]->getPositionY();
        const bool high = std::abs(y - 0.89f * H) < 0.01f;
        ASSERT_TRUE(high || std::abs(y - 0.11f * H) < 0.01f) << y;
        next += high;
    }
    // Binomial(600, 0.5): 300 +- 37 is more than three deviations; a threshold
    // of 0.6 or 0.4 moves the mean by 60.
    EXPECT_NEAR(next, groups / 2, 37);
}

// A diving enemy rushes through the player for a time that falls with the
// enemy index: 1.9 s up to 6, then a tenth less every four indexes, 1.4 s
// from 23 on. The move ends on frame 60 * duration.
TEST_F(BattleRulesTest, DivesGetFasterWithTheEnemyIndex) {
    struct Case { int32_t enemyIndex; int frames; };
    const Case cases[] = {{0, 114},  {6, 114},  {7, 108},  {10, 108}, {11, 102}, {14, 102},
                          {15, 96},  {18, 96},  {19, 90},  {22, 90},  {23, 84},  {300, 84}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemyIndex);
        setEnemyIndex(c.enemyIndex);
        SpriteHelicopter* e = rec().mEnemyWave1[0];
        e->stopAllActions();
        e->setVisible(true);
        e->mCrashed = false;
        e->mDive = true;
        e->setPosition(static_cast<float>(rec().mEnemyDiveX - 10), rec().mVisibleHeight * 0.8f);
        battle->updateEnemyList(rec().mEnemyWave1, 1);
        ASSERT_FALSE(e->mDive);
        std::vector<engine::Vec2> path;
        for (int f = 0; f < 140; ++f) {
            stepFrames(1);
            path.push_back(e->getPosition());
        }
        int arrived = 140;
        while (arrived > 1 && path[static_cast<size_t>(arrived - 2)] == path.back()) --arrived;
        EXPECT_EQ(arrived, c.frames);
    }
}

// After the boss's scattered pickups one more draw gives an extra life
// pickup on 0.9 or above. With nothing scattered (kill score under 3500) the
// draws are known: the pool is grown first so no pickup is created.
TEST_F(BattleRulesTest, BossAddsAnExtraLifeOnADrawOfNineTenthsOrMore) {
    for (int i = 0; i < 4; ++i) battle->addLifeToken(400, 300);
    rec().mBoss->setPosition(800, 300);
    rec().mBoss->mKillScore = 3499;
    int lucky = 0, unlucky = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        for (int32_t payload : {50000000, 100000000}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " payload " << payload);
            engine::seedRandom(seed);
            const bool extra = engine::random01() >= 0.9;
            (extra ? lucky : unlucky) += 1;
            hideTokens();
            rec().mBoss->mInitMisslePayload = payload;
            engine::seedRandom(seed);
            battle->addTokenAfterEnemyBossCrash();
            const int real = payload == 100000000 ? 1 : 0;
            EXPECT_EQ(visibleTokens(SpriteToken::TOKEN_LIFE), real + (extra ? 1 : 0));
            EXPECT_EQ(visibleTokens(SpriteToken::TOKEN_GOLD) + visibleTokens(SpriteToken::TOKEN_MISSLE), 0);
        }
    }
    ASSERT_GT(lucky, 0);
    ASSERT_GT(unlucky, 0);

    // And the rate over many crashes: 10 % of 1500 is 150; +- 35 is about three
    // deviations, while 0.8 or 0.95 as the threshold moves it by 75 or more.
    engine::seedRandom(99);
    rec().mBoss->mInitMisslePayload = 50000000;
    int extras = 0;
    for (int i = 0; i < 1500; ++i) {
        hideTokens();
        battle->addTokenAfterEnemyBossCrash();
        extras += visibleTokens(SpriteToken::TOKEN_LIFE);
    }
    EXPECT_NEAR(extras, 150, 35);
}

// The boss's scattered pickups are missiles on a draw of 0.7 or more, gold
// otherwise: three in ten of 40 crashes of 24 pickups (288 of 960).
TEST_F(BattleRulesTest, BossScattersThreeMisslesInTen) {
    rec().mBoss->setPosition(800, 300);
    rec().mBoss->mKillScore = 200000;
    rec().mBoss->mInitMisslePayload = 50000000;
    engine::seedRandom(3);
    int missles = 0, gold = 0;
    for (int i = 0; i < 40; ++i) {
        hideTokens();
        battle->addTokenAfterEnemyBossCrash();
        missles += visibleTokens(SpriteToken::TOKEN_MISSLE);
        gold += visibleTokens(SpriteToken::TOKEN_GOLD);
    }
    EXPECT_EQ(missles + gold, 960);
    // sd = sqrt(960 * 0.3 * 0.7) = 14; a threshold of 0.6 or 0.8 moves it by 96.
    EXPECT_NEAR(missles, 288, 45);
}

// The background moves one point a frame whatever the scale, and a copy that
// has left on the left is put behind the other.
TEST(BattleBackground, ScrollsOnePointAFrameAtEveryScale) {
    for (engine::Size size : {engine::Size{1136, 640}, engine::Size{1920, 1080}, engine::Size{800, 480}}) {
        SCOPED_TRACE(size.width);
        engine::PlatformOptions options = gametest::TestPlatform::defaultOptions();
        options.visibleSize = size;
        gametest::TestPlatform env(options);
        auto scene = GameScene::createScene();
        auto* battle = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
        ASSERT_NE(battle, nullptr);
        battle->record().mPlayer->mLife = battle->record().mPlayer->mMaxLife = 1000000000;
        engine::Sprite* bg1 = battle->record().mBg1;
        engine::Sprite* bg2 = battle->record().mBg2;
        const float width = bg1->getContentSize().width * bg1->getScaleX();
        const float x1 = bg1->getPositionX(), x2 = bg2->getPositionX();
        EXPECT_FLOAT_EQ(x2 - x1, width);
        for (int f = 1; f <= 3; ++f) {
            battle->update(0);
            EXPECT_FLOAT_EQ(bg1->getPositionX(), x1 - static_cast<float>(f));
            EXPECT_FLOAT_EQ(bg2->getPositionX(), x2 - static_cast<float>(f));
        }
        // The first copy's right edge half a point from the left edge: one more
        // frame takes it past, and it goes behind the second.
        bg1->setPositionX(-width / 2 + 0.5f);
        battle->update(0);
        EXPECT_FLOAT_EQ(bg1->getPositionX(), bg2->getPositionX() + width);
    }
}

// Pickups fly to the player from within 2.5 of its widths, but never from
// less than 160 points at the battle's scale.
TEST(BattleMagnet, ReachIsTwoAndAHalfWidthsWithA160PointFloor) {
    struct Case { engine::Size size; bool floored; };
    // At 1136x640 the scale is 1 and 2.5 widths exceed 160 points; on the tall
    // screens 160 points at the scale (over 2) are the larger.
    const Case cases[] = {{{1136, 640}, false}, {{2960, 1440}, true}, {{1024, 1536}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.height);
        engine::PlatformOptions options = gametest::TestPlatform::defaultOptions();
        options.visibleSize = c.size;
        gametest::TestPlatform env(options);
        auto scene = GameScene::createScene();
        auto* battle = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
        ASSERT_NE(battle, nullptr);
        const float s = battle->record().mScale;
        const auto widths = static_cast<int32_t>(2.5 * battle->record().mPlayer->getContentSize().width);
        const auto floor = static_cast<int32_t>(160 * s);
        ASSERT_EQ(widths < 160 * s, c.floored);
        EXPECT_EQ(battle->record().mTokenAutoMoveMinDis, c.floored ? floor : widths);
        EXPECT_TRUE(env.logged("TOKEN_AUTO_MOVE_MIN_DIS " + std::to_string(widths)));
    }
}

} // namespace
