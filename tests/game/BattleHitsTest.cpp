// Missiles against enemies, the boss and the player, and missile steering.
#include <cmath>

#include "BattleTestSupport.h"

namespace {

class BattleHitsTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        startBattle();
        freezeLoop();
        makePlayerTough();
    }

    // A wave-1 enemy set up on screen at `at` (after this frame's step of -u).
    SpriteHelicopter* enemyAt(engine::Vec2 at, int life) {
        SpriteHelicopter* e = rec().mEnemyWave1[0];
        e->setPosition(at + engine::Vec2(static_cast<float>(rec().mSpeedUnit), 0));
        e->mLife = e->mMaxLife = life;
        return e;
    }

    SpriteMissle* playerMissle(engine::Vec2 at, int damage, bool penetrate, bool canAim = false) {
        SpriteMissle* m = rec().mPlayer->addMissle(nullptr, rec().mRedMissleFrames, at.x, at.y,
                                                     damage, canAim, penetrate);
        m->mSpeedX = 0; // stays where the test put it
        return m;
    }

    SpriteMissle* bossMissle(engine::Vec2 at, bool canAim) {
        return rec().mBoss->addMissle(nullptr, rec().mBlueMissleFrames, at.x, at.y, 1, canAim,
                                        false);
    }
};

TEST_F(BattleHitsTest, PiercingMissleWearsBySixthsOfItsLaunchDamage) {
    struct Case { int damage; int perContact; int contacts; };
    for (const Case& c : {Case{12, 2, 6}, Case{3, 1, 3}, Case{25, 4, 7}}) {
        SCOPED_TRACE(c.damage);
        engine::Vec2 at(700, 300);
        SpriteHelicopter* e = enemyAt(at, 1000);
        SpriteMissle* m = playerMissle(at, c.damage, true);
        for (int i = 1; i <= c.contacts; ++i) {
            e->setPositionX(at.x + rec().mSpeedUnit);
            battle->updateEnemyList(rec().mEnemyWave1, 1);
            EXPECT_EQ(e->mLife, 1000 - i * c.perContact);
            EXPECT_EQ(m->mBoomed, i == c.contacts) << "contact " << i;
        }
        m->setVisible(false);
    }
}

TEST_F(BattleHitsTest, NormalMissleIsSpentOnItsFirstHitAndTheKillCounts) {
    engine::Vec2 at(700, 300);
    SpriteHelicopter* e = enemyAt(at, 2);
    SpriteMissle* m = playerMissle(at, 1, false);
    battle->updateEnemyList(rec().mEnemyWave1, 1);
    EXPECT_EQ(e->mLife, 1);
    EXPECT_TRUE(m->mBoomed);
    EXPECT_EQ(m->mDamage, 0);
    EXPECT_EQ(m->getLocalOrder(), 3);
    playerMissle(at, 5, false);
    e->setPositionX(at.x + rec().mSpeedUnit);
    battle->updateEnemyList(rec().mEnemyWave1, 1);
    EXPECT_TRUE(e->mCrashed);
    EXPECT_EQ(rec().mScore, e->mKillScore);
}

TEST_F(BattleHitsTest, WithTheBossOnScreenMisslesPassThroughWaveEnemiesThatStillRam) {
    rec().mBoss->setPosition(rec().mVisibleSize.width * 0.8f, 300);
    SpriteHelicopter* p = rec().mPlayer;
    engine::Vec2 at(700, 300);
    SpriteHelicopter* e = enemyAt(at, 1000);
    SpriteMissle* m = playerMissle(at, 1, false);
    battle->updateEnemyList(rec().mEnemyWave1, 1);
    EXPECT_EQ(e->mLife, 1000);
    EXPECT_FALSE(m->mBoomed);

    // The same enemy over the player: both take half its full life.
    int life = p->mLife;
    enemyAt(p->getPosition(), 10);
    battle->updateEnemyList(rec().mEnemyWave1, 1);
    EXPECT_EQ(e->mLife, 5);
    EXPECT_EQ(p->mLife, life - 5);
}

TEST_F(BattleHitsTest, ShieldTakesTheRamAndTheBossMissle) {
    SpriteHelicopter* p = rec().mPlayer;
    battle->menuShieldCallback(nullptr);
    p->updateHeliOnly(); // the shield follows the helicopter
    int life = p->mLife;
    SpriteHelicopter* e = enemyAt(p->getPosition(), 4);
    battle->updateEnemyList(rec().mEnemyWave1, 1);
    EXPECT_EQ(e->mLife, 2);
    EXPECT_EQ(p->mLife, life);

    SpriteMissle* b = bossMissle(p->getPosition(), false);
    battle->update(0);
    EXPECT_TRUE(b->mBoomed);
    EXPECT_EQ(b->mDamage, 0);
    EXPECT_EQ(p->mLife, life);
}

// The shield meets a boss missile with its inner five sixths only: the reach is
// half the missile plus a third of the scaled shield (its half less the sixth
// inset), less the plain hit inset; the shield spans 1.3 helicopter widths
// inside that sixth.
TEST_F(BattleHitsTest, ShieldStopsBossMisslesAtItsInnerEdge) {
    SpriteHelicopter* p = rec().mPlayer;
    battle->menuShieldCallback(nullptr);
    p->updateHeliOnly();
    const float s = rec().mScale;
    const float hw = p->getContentSize().width;
    const float sw = p->mShield->getContentSize().width;
    const double shieldScale = s * 1.3 * hw / (sw * 5.0 / 6.0);
    SpriteMissle* probe = bossMissle({0, 0}, false);
    const double reachX = probe->getContentSize().width * s / 2 + sw * shieldScale / 3 -
                          static_cast<int>(2 * s);
    probe->setVisible(false);
    const int inside = static_cast<int>(std::ceil(reachX)) - 1;
    const int outside = static_cast<int>(std::ceil(reachX)) + 1;
    // Just outside the shield's reach the body is out of reach too.
    ASSERT_GT(outside - 1, hw * s / 2 + probe->getContentSize().width * s / 2 - static_cast<int>(2 * s));
    const int life = p->mLife;
    for (int dx : {inside, -inside, outside, -outside}) {
        SCOPED_TRACE(dx);
        SpriteMissle* m = bossMissle(p->getPosition() + engine::Vec2(static_cast<float>(dx), 0), false);
        m->mSpeedX = 0;
        battle->update(0);
        EXPECT_EQ(m->mBoomed, std::abs(dx) == inside);
        EXPECT_EQ(p->mLife, life);
        m->setVisible(false);
    }
}

TEST_F(BattleHitsTest, BossMissleHitsThePlayerBody) {
    SpriteHelicopter* p = rec().mPlayer;
    p->mLife = 6;
    SpriteMissle* b = bossMissle(p->getPosition(), false);
    b->mDamage = 2;
    battle->update(0);
    EXPECT_TRUE(b->mBoomed);
    EXPECT_EQ(p->mLife, 4);
    // A piercing boss missile of launch damage 5 loses 2 (its sixth is 0) per contact.
    SpriteMissle* pierce = rec().mBoss->addMissle(nullptr, rec().mBlueMissleFrames,
                                                    p->getPositionX(), p->getPositionY(), 5, false, true);
    pierce->mSpeedX = 0;
    battle->update(0);
    EXPECT_EQ(p->mLife, 2);
    EXPECT_EQ(pierce->mDamage, 3);
    EXPECT_FALSE(pierce->mBoomed);
}

TEST_F(BattleHitsTest, HomingSteersOneMisslePerCallInListOrder) {
    SpriteHelicopter* boss = rec().mBoss;
    boss->setPosition(1000, 300);
    SpriteMissle* m1 = bossMissle({900, 320}, true);
    SpriteMissle* m2 = bossMissle({900, 340}, true);
    SpriteMissle* skip = bossMissle({900, 360}, false);
    (void)skip;
    battle->aimMissleToSprite(boss->mMissleList, boss, rec().mPlayer);
    EXPECT_TRUE(m1->mAimed);
    EXPECT_FALSE(m2->mAimed);
    EXPECT_EQ(m1->mSpeedX, 0);
    battle->aimMissleToSprite(boss->mMissleList, boss, rec().mPlayer);
    EXPECT_TRUE(m2->mAimed);
    battle->aimMissleToSprite(boss->mMissleList, boss, rec().mPlayer);
    EXPECT_EQ(rec().mPlayer->mAimedMissleCount, 2);
}

TEST_F(BattleHitsTest, BossShootingLeftAtALevelPlayerFliesStraightToHalfAScreenBeyond) {
    SpriteHelicopter* boss = rec().mBoss;
    SpriteHelicopter* p = rec().mPlayer;
    const float W = rec().mVisibleSize.width;
    boss->setPosition(1000, p->getPositionY());
    SpriteMissle* m = bossMissle({900, p->getPositionY()}, true);
    float speed = std::fabs(m->mSpeedX);
    battle->aimMissleToSprite(boss->mMissleList, boss, p);
    ASSERT_TRUE(m->mAimed);
    // |farX - x| / (|speed| x 60) x 0.7, then x 1.4 for the straight path.
    float t = static_cast<float>(std::fabs(-0.5f * W - 900) / (speed * 60) * 0.7);
    int frames = static_cast<int>(std::ceil(static_cast<float>(t * 1.4) * 60));
    stepFrames(frames - 1);
    EXPECT_GT(m->getPositionX(), -0.5f * W);
    stepFrames(1);
    EXPECT_NEAR(m->getPositionX(), -0.5f * W, 0.01f);
    EXPECT_NEAR(m->getPositionY(), p->getPositionY(), 0.01f);
}

TEST_F(BattleHitsTest, SteeringAboveAndBelowEndsBeyondTheScreen) {
    SpriteHelicopter* boss = rec().mBoss;
    SpriteHelicopter* p = rec().mPlayer;
    const float W = rec().mVisibleSize.width;
    const float H = rec().mVisibleSize.height;
    boss->setPosition(1000, 300);
    struct Case { float playerY; float endY; };
    for (const Case& c : {Case{H - 60, H + 100}, Case{60, -100}}) {
        p->setPositionY(c.playerY);
        SpriteMissle* m = bossMissle({900, 300}, true);
        battle->aimMissleToSprite(boss->mMissleList, boss, p);
        ASSERT_TRUE(m->mAimed);
        stepFrames(400);
        EXPECT_NEAR(m->getPositionX(), -0.5f * W, 0.01f);
        EXPECT_NEAR(m->getPositionY(), c.endY, 0.01f);
    }
}

TEST_F(BattleHitsTest, HomingLimits) {
    SpriteHelicopter* p = rec().mPlayer;
    SpriteHelicopter* e = enemyAt({800, 300}, 3);
    e->setPositionX(800);
    for (int i = 0; i < 5; ++i) playerMissle({p->getPositionX(), 300.0f + 10 * i}, 1, false, true);
    // A regular enemy draws homing missiles on at most its full life of calls.
    for (int i = 0; i < 5; ++i) battle->aimMissleToSprite(p->mMissleList, p, e);
    EXPECT_EQ(e->mAimedMissleCount, 3);
    // The player never steers at a target behind it.
    e->mAimedMissleCount = 0;
    e->setPositionX(p->getPositionX() - 200);
    battle->aimMissleToSprite(p->mMissleList, p, e);
    EXPECT_EQ(e->mAimedMissleCount, 0);
    // Nor within half its own width.
    e->setPositionX(p->getPositionX() + p->getContentSize().width / 2);
    battle->aimMissleToSprite(p->mMissleList, p, e);
    EXPECT_EQ(e->mAimedMissleCount, 0);
    // Nor at a crashed one.
    e->setPositionX(800);
    e->mCrashed = true;
    battle->aimMissleToSprite(p->mMissleList, p, e);
    EXPECT_EQ(e->mAimedMissleCount, 0);
}

// The boss's reach for normal missiles takes the sizes of two missile frames,
// each picked by a full unsigned 32-bit draw: the width of the first widens the
// vertical reach, the height of the second the horizontal one.
TEST_F(BattleHitsTest, BossReachTakesTheSecondFramePickedByA32BitDraw) {
    SpriteHelicopter* boss = rec().mBoss;
    const float s = rec().mScale;
    engine::SpriteFrame* low = engine::frameCache().frame("blue_missle1.png");
    engine::SpriteFrame* tall = engine::frameCache().frame("bf21.png");
    ASSERT_NE(low, nullptr);
    ASSERT_NE(tall, nullptr);
    ASSERT_GT((tall->rect().size.height - low->rect().size.height) * s / 2, 2);
    setBlueMissleFrames({engine::RefPtr<engine::SpriteFrame>(low),
                        engine::RefPtr<engine::SpriteFrame>(tall)});
    // Hidden, the boss neither rams nor calls escorts, yet it is still hit.
    const engine::Vec2 at(rec().mVisibleSize.width / 2, rec().mVisibleSize.height / 2);
    boss->setPosition(at);
    boss->setVisible(false);
    const float bw = boss->getContentSize().width * s / 2;
    // One point beyond the reach the low frame gives, well inside the tall one's.
    const float dx =
        std::trunc(bw + low->rect().size.height * s / 2 - rec().mHitInsetX) + 1;

    int tallPicks = 0, differentFrom31Bits = 0;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        boss->mLife = boss->mMaxLife = 1000;
        SpriteMissle* m = playerMissle({at.x + dx, at.y}, 1, false);
        engine::seedRandom(seed);
        battle->update(0);

        engine::seedRandom(seed);
        (void)engine::randomBits(); // the frame whose width sets the vertical reach
        const uint32_t second = engine::randomBits();
        const bool tallPicked = second % 2 == 1;
        EXPECT_EQ(boss->mLife, tallPicked ? 999 : 1000);
        EXPECT_EQ(m->mBoomed, tallPicked);
        tallPicks += tallPicked ? 1 : 0;
        differentFrom31Bits += (second % 2) != ((second >> 1) % 2) ? 1 : 0;
        m->setVisible(false);
    }
    // Both outcomes occur, and several seeds pick otherwise from 31 bits.
    EXPECT_GT(tallPicks, 0);
    EXPECT_LT(tallPicks, 16);
    EXPECT_GE(differentFrom31Bits, 4);
}

TEST_F(BattleHitsTest, RammingTheBossCostsBothATenthOfThePlayersFullLife) {
    SpriteHelicopter* p = rec().mPlayer;
    SpriteHelicopter* boss = rec().mBoss;
    p->mMaxLife = 60;
    p->mLife = 60;
    boss->setPosition(p->getPosition());
    int bossLife = boss->mLife;
    battle->update(0);
    EXPECT_EQ(boss->mLife, bossLife - 6);
    EXPECT_EQ(p->mLife, 54);
}

} // namespace
