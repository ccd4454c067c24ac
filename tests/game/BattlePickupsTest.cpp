// Pickups: what drops, how a token drifts, the pool, and what collecting gives.
#include "BattleTestSupport.h"

namespace {

class BattlePickupsTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        startBattle();
        freezeLoop();
    }
    int visibleTokens() {
        int n = 0;
        for (const auto& t : rec().mTokenList) n += t->isVisible() ? 1 : 0;
        return n;
    }
    int visibleTokens(SpriteToken::TokenType type) {
        int n = 0;
        for (const auto& t : rec().mTokenList) n += (t->isVisible() && t->mType == type) ? 1 : 0;
        return n;
    }
};

TEST(EnemyDropTest, DropTableByDraw) {
    struct Case { double r; bool hurt; int missles, gold, life; };
    const Case cases[] = {
        {0.0, true, 0, 0, 0},    {0.5999, true, 0, 0, 0},  {0.6, false, 1, 1, 0},
        {0.6999, true, 1, 1, 0}, {0.7, true, 1, 2, 0},     {0.8, true, 1, 3, 0},
        {0.9499, true, 1, 3, 0}, {0.95, true, 1, 4, 1},    {0.95, false, 1, 4, 0},
        {0.9999, true, 1, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r=" << c.r << " hurt=" << c.hurt);
        GameScene::EnemyDrop drop = GameScene::enemyDropFor(c.r, c.hurt);
        EXPECT_EQ(drop.missles, c.missles);
        EXPECT_EQ(drop.gold, c.gold);
        EXPECT_EQ(drop.life, c.life);
    }
}

TEST(EnemyDropTest, BossDropsAreCappedByKind) {
    struct Case { int score; bool real; int count; };
    for (const Case& c : {Case{200000, false, 24}, Case{200000, true, 36}, Case{10000, false, 2},
                          Case{3499, true, 0}, Case{84000, false, 24}, Case{83999, false, 23}}) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(GameScene::bossDropCount(c.score, c.real), c.count);
    }
}

TEST(EnemyDropTest, GoldPerPickupGrowsWithTheEnemyIndex) {
    struct Case { int index; int gold; };
    for (const Case& c : {Case{0, 50}, Case{3, 50}, Case{4, 60}, Case{40, 150}, Case{120, 350},
                          Case{127, 350}, Case{128, 360}, Case{200, 450}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GameScene::goldPerToken(c.index), c.gold);
    }
}

TEST(TokenDriftTest, StepsUnderOnePointBecomeTwoAndAHalf) {
    struct Case { double r; float step; };
    for (const Case& c : {Case{0.5, 2.5f}, Case{0.1, -2.0f}, Case{0.0, -2.5f}, Case{0.35, 2.5f},
                          Case{0.55, 2.5f}, Case{0.25, -1.25f}, Case{0.8, 1.5f},
                          Case{0.99, 2.45f}}) {
        SCOPED_TRACE(c.r);
        EXPECT_NEAR(SpriteToken::driftStep(c.r), c.step, 1e-5);
    }
}

TEST_F(BattlePickupsTest, TokenBouncesOffRightTopAndBottomButNotLeft) {
    battle->addGoldToken(100, 100);
    SpriteToken* t = rec().mTokenList.back().get();
    const float s = rec().mScale;
    const float w = t->getContentSize().width * s;
    const float h = t->getContentSize().height * s;
    t->mSpeedScaled = true;
    struct Case { engine::Vec2 at, speed, wantAt, wantSpeed; };
    const float W = t->mBoundWidth, H = t->mBoundHeight;
    const Case cases[] = {
        {{W - w / 2 - 1, 300}, {2.5f, 0}, {W - w / 2, 300}, {-2.5f, 0}},
        {{300, h / 2 + 1}, {0, -2.5f}, {300, h / 2}, {0, 2.5f}},
        {{300, H - h / 2 - 1}, {0, 2.5f}, {300, H - h / 2}, {0, -2.5f}},
        {{-500, 300}, {-2.5f, 0}, {-502.5f, 300}, {-2.5f, 0}},
    };
    for (const Case& c : cases) {
        t->setPosition(c.at);
        t->mSpeedX = c.speed.x;
        t->mSpeedY = c.speed.y;
        t->update();
        EXPECT_EQ(t->getPosition(), c.wantAt);
        EXPECT_EQ(engine::Vec2(t->mSpeedX, t->mSpeedY), c.wantSpeed);
    }
}

TEST_F(BattlePickupsTest, FirstStepScalesTheDriftOnce) {
    battle->addMissleToken(300, 300);
    SpriteToken* t = rec().mTokenList.back().get();
    float sx = t->mSpeedX;
    t->update();
    EXPECT_FLOAT_EQ(t->mSpeedX, sx * rec().mScale);
    t->update();
    EXPECT_FLOAT_EQ(t->mSpeedX, sx * rec().mScale);
}

TEST_F(BattlePickupsTest, PoolReusesHiddenAndLostTokens) {
    for (int i = 0; i < 3; ++i) battle->addGoldToken(400, 300);
    ASSERT_EQ(rec().mTokenList.size(), 3u);
    rec().mTokenList[1]->setVisible(false);
    rec().mTokenList[2]->setPosition(-5000, 300); // drifted away on the left
    battle->addLifeToken(500, 200);
    battle->addMissleToken(600, 200);
    ASSERT_EQ(rec().mTokenList.size(), 3u);
    EXPECT_EQ(rec().mTokenList[1]->mType, SpriteToken::TOKEN_LIFE);
    EXPECT_EQ(rec().mTokenList[1]->getPosition(), engine::Vec2(500, 200));
    EXPECT_TRUE(rec().mTokenList[1]->isVisible());
    EXPECT_EQ(rec().mTokenList[2]->mType, SpriteToken::TOKEN_MISSLE);
    battle->addGoldToken(1, 1);
    EXPECT_EQ(rec().mTokenList.size(), 4u);
    EXPECT_EQ(rec().mTokenList[3]->getScale(), rec().mScale);
}

// Drops made together from outside the frame take the free tokens in list
// order just as single drops do, one placed off screen staying free for the
// next, and the pool grows only when none is free.
TEST_F(BattlePickupsTest, DropsMadeTogetherTakeTheFreeTokensInListOrder) {
    for (int i = 0; i < 4; ++i) battle->addGoldToken(400, 300);
    rec().mTokenList[1]->setVisible(false);
    rec().mTokenList[3]->setPosition(-5000, 300);
    battle->beginDrops();
    battle->addLifeToken(500, 200);
    battle->addMissleToken(-6000, 200); // off screen: still free
    battle->addMissleToken(600, 200);
    battle->addGoldToken(700, 200);
    battle->endDrops();
    ASSERT_EQ(rec().mTokenList.size(), 5u);
    EXPECT_EQ(rec().mTokenList[1]->mType, SpriteToken::TOKEN_LIFE);
    EXPECT_EQ(rec().mTokenList[1]->getPosition(), engine::Vec2(500, 200));
    EXPECT_EQ(rec().mTokenList[3]->mType, SpriteToken::TOKEN_MISSLE);
    EXPECT_EQ(rec().mTokenList[3]->getPosition(), engine::Vec2(600, 200));
    EXPECT_EQ(rec().mTokenList[4]->getPosition(), engine::Vec2(700, 200));
    // Afterwards a single drop looks from the start again.
    rec().mTokenList[0]->setVisible(false);
    battle->addLifeToken(800, 200);
    EXPECT_EQ(rec().mTokenList[0]->getPosition(), engine::Vec2(800, 200));
}

// A boss worth 200000 scatters 200000 / 3500 = 57 pickups, capped at 24 for a
// lesser boss and 36 for a real one, which adds a life pickup; one more comes
// on a last draw of 0.9 or above. With the pool grown beforehand no pickup is
// created, so the seeded draws are known: per pickup one draw (missile at 0.7
// or above) and for gold one more for its colour, then the extra-life draw.
TEST_F(BattlePickupsTest, BossDropsFollowTheirDraws) {
    for (int i = 0; i < 40; ++i) battle->addGoldToken(400, 300);
    struct Case { int32_t payload; int scattered; int life; };
    int extraLives = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        for (const Case& c : {Case{50000000, 24, 0}, Case{100000000, 36, 1}}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " payload " << c.payload);
            engine::seedRandom(seed);
            int missles = 0;
            for (int i = 0; i < c.scattered; ++i) {
                if (engine::random01() >= 0.7) {
                    ++missles;
                } else {
                    engine::random01(); // the gold colour
                }
            }
            const int extra = engine::random01() >= 0.9 ? 1 : 0;
            extraLives += extra;

            for (const auto& t : rec().mTokenList) t->setVisible(false);
            rec().mBoss->mInitMisslePayload = c.payload;
            rec().mBoss->mKillScore = 200000;
            rec().mBoss->setPosition(800, 300);
            engine::seedRandom(seed);
            battle->addTokenAfterEnemyBossCrash();
            EXPECT_EQ(rec().mTokenList.size(), 40u);
            EXPECT_EQ(visibleTokens(SpriteToken::TOKEN_MISSLE), missles);
            EXPECT_EQ(visibleTokens(SpriteToken::TOKEN_GOLD), c.scattered - missles);
            EXPECT_EQ(visibleTokens(SpriteToken::TOKEN_LIFE), c.life + extra);
        }
    }
    EXPECT_GT(extraLives, 0) << "no seed drew the extra life";
}

TEST_F(BattlePickupsTest, CollectingEachKind) {
    SpriteHelicopter* p = rec().mPlayer;
    int sounds = effectCount("add_life.mp3");

    p->mMisslePayload = p->mInitMisslePayload;
    battle->hitToken(SpriteToken::TOKEN_MISSLE);
    EXPECT_EQ(p->mMisslePayload, p->mInitMisslePayload); // full: unchanged
    p->mMisslePayload = 3;
    battle->hitToken(SpriteToken::TOKEN_MISSLE);
    EXPECT_EQ(p->mMisslePayload, 13);

    p->mLife = 1;
    battle->hitToken(SpriteToken::TOKEN_LIFE);
    EXPECT_EQ(p->mLife, 1 + p->mMaxLife / 2);
    battle->hitToken(SpriteToken::TOKEN_LIFE);
    EXPECT_EQ(p->mLife, p->mMaxLife);

    struct Case { int index; int gold; };
    for (const Case& c : {Case{0, 50}, Case{40, 150}, Case{128, 360}}) {
        setEnemyIndex(c.index);
        int before = rec().mGold;
        battle->hitToken(SpriteToken::TOKEN_GOLD);
        EXPECT_EQ(rec().mGold - before, c.gold);
    }
    EXPECT_EQ(effectCount("add_life.mp3"), sounds + 7);
}

TEST_F(BattlePickupsTest, TokenTouchingThePlayerIsCollectedAndNearOnesFlyToIt) {
    SpriteHelicopter* p = rec().mPlayer;
    battle->addGoldToken(p->getPositionX(), p->getPositionY());
    SpriteToken* touching = rec().mTokenList.back().get();
    touching->mSpeedX = touching->mSpeedY = 0;
    float near = static_cast<float>(rec().mTokenAutoMoveMinDis) - 5;
    battle->addMissleToken(p->getPositionX() + near, p->getPositionY() - near);
    SpriteToken* close = rec().mTokenList.back().get();
    close->mSpeedX = close->mSpeedY = 0;
    battle->addMissleToken(p->getPositionX() + rec().mTokenAutoMoveMinDis + 40, p->getPositionY());
    SpriteToken* far = rec().mTokenList.back().get();
    far->mSpeedX = far->mSpeedY = 0;
    int gold = rec().mGold;

    battle->updateToken();
    EXPECT_FALSE(touching->isVisible());
    EXPECT_EQ(rec().mGold, gold + 50);
    EXPECT_EQ(close->runningActionCount(), 2); // its animation and the flight
    EXPECT_EQ(far->runningActionCount(), 1);
    stepFrames(30);
    EXPECT_EQ(close->getPosition(), p->getPosition());
    battle->updateToken();
    EXPECT_FALSE(close->isVisible());
}

// The magnet pulls a token whose distances to the player, each truncated to
// whole points, are both under mTokenAutoMoveMinDis (D); a token touching the
// player by the hit test is collected however far that is, as a token larger
// than the magnet's reach is.
TEST_F(BattlePickupsTest, TheMagnetAndCollectionAtTheirEdges) {
    SpriteHelicopter* p = rec().mPlayer;
    p->setPosition(500, 300);
    const float D = static_cast<float>(rec().mTokenAutoMoveMinDis);
    struct Case {
        float dx, dy;
        float size; // the token's content size, 0: as dropped
        bool collected, pulled;
    };
    const Case cases[] = {
        {D - 0.5f, 0, 0, false, true},        {-(D - 0.5f), D - 0.5f, 0, false, true},
        {D, 0, 0, false, false},              {0, -D, 0, false, false},
        {D + 0.5f, 0, 0, false, false},       {-(D - 0.5f), -(D + 0.25f), 0, false, false},
        {0, D + 10, 4 * D / rec().mScale, true, false}, {-(D + 10), 0, 4 * D / rec().mScale, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy << " size " << c.size);
        for (const auto& t : rec().mTokenList) t->setVisible(false);
        battle->addGoldToken(p->getPositionX() + c.dx, p->getPositionY() + c.dy);
        SpriteToken* t = rec().mTokenList.back().get();
        for (const auto& other : rec().mTokenList)
            if (other->isVisible()) t = other.get();
        t->mSpeedX = t->mSpeedY = 0;
        t->mSpeedScaled = true;
        if (c.size > 0) t->setContentSize({c.size, c.size});
        battle->updateToken();
        EXPECT_EQ(!t->isVisible(), c.collected);
        EXPECT_EQ(t->runningActionCount(), c.pulled ? 2 : 1) << "its animation, and a flight when pulled";
    }
}

// Pulled again before every frame, a token near the player keeps one flight,
// as a new one of the same length would hide the older ones; half a second
// after the last pull it sits where the player was then.
TEST_F(BattlePickupsTest, ATokenPulledEveryFrameKeepsOneFlightTowardsThePlayer) {
    SpriteHelicopter* p = rec().mPlayer;
    const float near = static_cast<float>(rec().mTokenAutoMoveMinDis) - 5;
    battle->addMissleToken(p->getPositionX() + near, p->getPositionY() + near);
    SpriteToken* t = rec().mTokenList.back().get();
    t->mSpeedX = t->mSpeedY = 0;
    for (int i = 0; i < 10; ++i) {
        battle->updateToken();
        EXPECT_EQ(t->runningActionCount(), 2) << "its animation and one flight, after pull " << i;
        stepFrames(1);
    }
    const engine::Vec2 pulledTo = p->getPosition();
    stepFrames(28); // the last pull's flight took its first step with the last frame
    EXPECT_EQ(t->runningActionCount(), 2);
    stepFrames(1);
    EXPECT_EQ(t->getPosition(), pulledTo);
    EXPECT_EQ(t->runningActionCount(), 1);
}

TEST_F(BattlePickupsTest, GoldTokensAnimateOneOfThreeColours) {
    for (int i = 0; i < 12; ++i) battle->addGoldToken(300, 300);
    stepFrames(1);
    for (const auto& t : rec().mTokenList) {
        std::string shown = t->shownImage() ? t->shownImage() : "";
        EXPECT_TRUE(shown == "gold_token11.png" || shown == "gold_token21.png" ||
                    shown == "gold_token31.png")
            << shown;
    }
    EXPECT_FALSE(env.logged("sf null"));
}

// Each kind of pickup loops its own eight frames, 0.1 s each: "<look>1.png"
// at once, "<look>2.png" 0.15 s later, the first again 0.85 s after the drop.
// A frame added anew under one of those names is what the next drop of that
// look shows; a pickup dropped before keeps the frames it was given.
TEST_F(BattlePickupsTest, EachDropShowsItsLooksFramesAsTheFrameCacheHasThemNow) {
    struct Case {
        const char* look;
        void (*drop)(GameScene& battle);
    };
    const Case cases[] = {
        {"bullet_missle", [](GameScene& b) { b.addMissleToken(300, 300); }},
        {"life_token", [](GameScene& b) { b.addLifeToken(300, 300); }},
    };
    const auto named = [](const char* look, int n) { return std::string(look) + std::to_string(n) + ".png"; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        c.drop(*battle);
        SpriteToken* before = rec().mTokenList.back().get();
        ASSERT_NE(before->shownImage(), nullptr);
        EXPECT_EQ(before->shownImage(), named(c.look, 1));
        stepFrames(9);
        EXPECT_EQ(before->shownImage(), named(c.look, 2));

        auto& cache = engine::frameCache();
        engine::SpriteFrame* old = cache.frame(named(c.look, 1));
        auto replaced = engine::SpriteFrame::create(old->texture(), engine::Rect(0, 0, 3, 5), named(c.look, 1));
        cache.addFrame(named(c.look, 1), replaced);
        c.drop(*battle);
        SpriteToken* after = rec().mTokenList.back().get();
        ASSERT_NE(after, before);
        EXPECT_EQ(after->getFrame(), replaced.get()) << "the frame the cache has now";
        EXPECT_EQ(after->getContentSize(), engine::Size(3, 5));
        stepFrames(42);
        EXPECT_EQ(before->getFrame(), old) << "an earlier drop keeps its frames";
        EXPECT_EQ(after->shownImage(), named(c.look, 8));
        stepFrames(9);
        EXPECT_EQ(after->getFrame(), replaced.get());
    }
}

} // namespace
