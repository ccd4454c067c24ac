// Missiles and the normal volley: launch positions and spacing, payload,
// steerability, the pool and how a reused missile comes back, explosions.
#include <gtest/gtest.h>

#include "CombatTestSupport.h"

namespace {

using combattest::CombatTest;

// Follows missiles from launch through flight and explosion to their return from the pool, using
// fire(), addMissle() and boom() on helicopters made by the shared fixture. Launch tests read the
// positions straight after fire(), before any frame runs; tests of movement call watch() first, so
// that stepFrames() moves the missiles. The missiles stay in mMissleList after they leave the
// screen or explode, and a later volley takes over the free ones before the list grows. Expected
// heights come from the frame height and the helicopter's centre line.
class SpriteMissleTest : public CombatTest {};

// A volley is all or nothing: with 2 left and 3 needed, no missile is launched and nothing is
// charged. The sound still plays, so it does not depend on the payload.
TEST_F(SpriteMissleTest, TooSmallAPayloadOnlySounds) {
    auto player = makeHeli(0);
    player->mMissleNumber = 3;
    player->mMisslePayload = 2;
    player->fire(redFrames, blueFrames);
    EXPECT_EQ(effectCount("fire.mp3"), 1u);
    EXPECT_TRUE(player->mMissleList.empty());
    EXPECT_EQ(player->mMisslePayload, 2);
}

TEST_F(SpriteMissleTest, VolleyIsAFanAroundTheCentreLine) {
    const float s = 1.5f;
    const float hf = frameHeight(redFrames);
    // k gives each missile's offset from the centre line in spacings, in the order of the pool.
    // Volleys of 2 and 4 start at the bottom, the other fans at the top; from 8 missiles on, the
    // spacing factor drops from 1.5 to 1.3.
    struct Case { int n; double spacing; std::vector<float> k; };
    const std::vector<Case> cases = {
        {1, 1.5, {0}},
        {2, 1.5, {-0.5f, 0.5f}},
        {3, 1.5, {1, 0, -1}},
        {4, 1.5, {-1.5f, -0.5f, 0.5f, 1.5f}},
        {5, 1.5, {2, 1, 0, -1, -2}},
        {6, 1.5, {2.5f, 1.5f, 0.5f, -0.5f, -1.5f, -2.5f}},
        {7, 1.5, {3, 2, 1, 0, -1, -2, -3}},
        {8, 1.3, {3.5f, 2.5f, 1.5f, 0.5f, -0.5f, -1.5f, -2.5f, -3.5f}},
        {9, 1.3, {4, 3, 2, 1, 0, -1, -2, -3, -4}},
        {10, 1.3, {4.5f, 3.5f, 2.5f, 1.5f, 0.5f, -0.5f, -1.5f, -2.5f, -3.5f, -4.5f}},
        {11, 1.3, {0}}, // outside the table: one missile, the payload still pays for 11
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        auto player = makeHeli(0, s, {200, 300});
        player->mMissleNumber = c.n;
        // Exactly the number needed, which shows that a payload equal to the volley is enough and
        // is used up to 0.
        player->mMisslePayload = c.n;
        player->mMisslePower = 4;
        player->fire(redFrames, blueFrames);
        EXPECT_EQ(player->mMisslePayload, 0);
        ASSERT_EQ(player->mMissleList.size(), c.k.size());
        const float y0 = centreLine(*player);
        // For 3 missiles at scale 1.5 this is 2.25 frame heights, and for 8 it is 1.95. The
        // product is taken in double and rounded to float once.
        const float d = static_cast<float>(hf * s * c.spacing);
        for (size_t i = 0; i < c.k.size(); ++i) {
            const SpriteMissle& m = *player->mMissleList[i];
            EXPECT_FLOAT_EQ(m.getPositionX(), 200);
            EXPECT_FLOAT_EQ(m.getPositionY(), y0 + c.k[i] * d) << "missile " << i;
            EXPECT_EQ(m.mDamage, 4);
            EXPECT_EQ(m.mInitDamage, 4);
            EXPECT_FALSE(m.mCanAim);
            EXPECT_FALSE(m.mPenetrate);
            EXPECT_FLOAT_EQ(m.mSpeedX, 6 * s);
            EXPECT_EQ(m.getLocalOrder(), 1);
            EXPECT_FLOAT_EQ(m.getScale(), s);
            EXPECT_EQ(m.getParent(), layer.get());
            EXPECT_TRUE(showsOneOf(m, redFrames));
        }
    }
}

// An offset with a half (0.5, 1.5 ... 4.5 spacings) is taken in double and only
// the missile's y stored as a float; whole offsets stay float products. Exact
// comparisons: a half offset done in float lands one float step off at some of
// these scales and heights.
TEST_F(SpriteMissleTest, HalfSpacingOffsetsAreWorkedInDouble) {
    const float hf = frameHeight(redFrames);
    int floatWouldMiss = 0;
    for (float s : {1.0f, 1.37f, 0.83f, 2.21f, 1.6875f}) {
        for (float y : {300.0f, 333.3f, 517.77f, 87.1f}) {
            for (int n : {2, 3, 4, 6, 8, 10}) {
                SCOPED_TRACE(testing::Message() << "s " << s << " y " << y << " n " << n);
                auto player = makeHeli(0, s, {200, y});
                player->mMissleNumber = n;
                player->fire(redFrames, blueFrames);
                ASSERT_EQ(player->mMissleList.size(), static_cast<size_t>(n));
                const float y0 = centreLine(*player);
                const float d = static_cast<float>(hf * s * (n > 7 ? 1.3 : 1.5));
                for (int i = 0; i < n; ++i) {
                    // The table's offsets: (n - 1) / 2 - i spacings, sign flipped for 2 and 4.
                    double k = (n - 1) / 2.0 - i;
                    if (n == 2 || n == 4) k = -k;
                    // The cast drops the fraction, so 1.5 differs from 1 and counts as half, while
                    // 2.0 equals 2 and does not.
                    const bool half = k != static_cast<int>(k);
                    // In the half case the double k lifts the whole sum to double, and only the
                    // result is rounded. In the other case k is cast first, so the product and the
                    // sum stay in float.
                    const float want = half ? static_cast<float>(y0 + k * d)
                                            : y0 + static_cast<float>(k) * d;
                    EXPECT_EQ(player->mMissleList[i]->getPositionY(), want) << "missile " << i;
                    if (half && want != y0 + static_cast<float>(k) * d) ++floatWouldMiss;
                }
                // Each of the 5 * 4 * 6 = 120 rounds makes its own helicopter; removing it keeps
                // them from piling up in the layer.
                layer->removeChild(player.get());
            }
        }
    }
    // Guards the test itself: if no scale and height told the two ways of rounding apart, the
    // exact comparisons above would prove nothing.
    EXPECT_GT(floatWouldMiss, 0);
}

TEST_F(SpriteMissleTest, BossVolleysOfTwoOrMoreAreSteerableAndFlyLeft) {
    for (int n : {1, 2, 5}) {
        SCOPED_TRACE(n);
        auto boss = makeHeli(3, 1.0f, {900, 300});
        boss->mMissleNumber = n;
        boss->fire(redFrames, blueFrames);
        ASSERT_EQ(boss->mMissleList.size(), static_cast<size_t>(n));
        for (const auto& m : boss->mMissleList) {
            // A lone missile from the boss cannot be steered; from two on, all of them can. mAimed
            // still starts as false, since fire() only permits steering and does not do it.
            EXPECT_EQ(m->mCanAim, n >= 2);
            EXPECT_FALSE(m->mAimed);
            EXPECT_FLOAT_EQ(m->mSpeedX, -6);
            EXPECT_TRUE(showsOneOf(*m, blueFrames));
        }
    }
    // Regular enemies have nothing to fire.
    auto enemy = makeHeli(1);
    enemy->fire(redFrames, blueFrames);
    EXPECT_TRUE(enemy->mMissleList.empty());
}

TEST_F(SpriteMissleTest, PiercingMisslesAreFasterAndDrawnAbove) {
    const float s = 2.0f;
    auto player = makeHeli(0, s);
    auto boss = makeHeli(3, s);
    // The last argument makes the missile piercing, which raises its speed from 6 to 10 times the
    // scale, here 20 instead of 12, and its drawing order from 1 to 3. With null as the first
    // argument a new missile joins the pool.
    SpriteMissle* mine = player->addMissle(nullptr, redFrames, 10, 20, 9, false, true);
    SpriteMissle* theirs = boss->addMissle(nullptr, blueFrames, 10, 20, 9, true, true);
    ASSERT_TRUE(mine && theirs);
    EXPECT_FLOAT_EQ(mine->mSpeedX, 10 * s);
    EXPECT_FLOAT_EQ(theirs->mSpeedX, -10 * s);
    EXPECT_EQ(mine->getLocalOrder(), 3);
    EXPECT_TRUE(theirs->mPenetrate);
    EXPECT_TRUE(theirs->mCanAim);
    // An empty frame list gives null before the pool is touched, so the size below is still 1.
    EXPECT_EQ(player->addMissle(nullptr, {}, 10, 20, 9, false, true), nullptr)
        << "no frames, nothing to launch";
    EXPECT_EQ(player->mMissleList.size(), 1u);
}

TEST_F(SpriteMissleTest, PoolGrowsWhileAVolleyFliesAndIsReusedOnceItHasLeft) {
    auto player = makeHeli(0, 1.0f, {200, 300});
    watch(player.get());
    player->fire(redFrames, blueFrames);
    stepFrames(5);
    const float x = player->mMissleList[0]->getPositionX();
    EXPECT_FLOAT_EQ(x, 200 + 5 * 6) << "missiles step 6·s per frame";

    player->fire(redFrames, blueFrames);
    ASSERT_EQ(player->mMissleList.size(), 6u);
    // Plain pointers are enough here, because the pool keeps its missiles and these same objects
    // must turn up again in the third volley.
    const std::vector<SpriteMissle*> first = {player->mMissleList[0].get(),
                                              player->mMissleList[1].get(),
                                              player->mMissleList[2].get()};

    // Fly until the first volley is past the right edge, before the second is.
    const float vw = engine::sceneManager().visibleSize().width;
    const float w = first[0]->getContentSize().width;
    while (first[0]->getPositionX() <= vw + w) stepFrames(1);
    // The second volley trails by 5 steps of 6, so 30 points. The loop stops at most 6 points past
    // the limit, which leaves the second volley short of it and still in use.
    ASSERT_LT(player->mMissleList[3]->getPositionX(), vw + w);

    player->fire(redFrames, blueFrames);
    EXPECT_EQ(player->mMissleList.size(), 6u);
    const float y0 = centreLine(*player);
    const float d = static_cast<float>(frameHeight(redFrames) * 1.0 * 1.5);
    EXPECT_FLOAT_EQ(first[0]->getPositionX(), 200);
    EXPECT_FLOAT_EQ(first[0]->getPositionY(), y0 + d);
    EXPECT_FLOAT_EQ(first[2]->getPositionY(), y0 - d);
    // Three volleys of 3 cost 9: a reused missile is paid for like a new one.
    EXPECT_EQ(player->mMisslePayload, 1000 - 9);
    EXPECT_EQ(effectCount("fire.mp3"), 3u);
}

TEST_F(SpriteMissleTest, StepLeavesMisslesOutsideTheBandAndHiddenOnesAlone) {
    auto player = makeHeli(0);
    watch(player.get());
    player->mMissleNumber = 3;
    player->fire(redFrames, blueFrames);
    const float vw = engine::sceneManager().visibleSize().width;
    SpriteMissle* far = player->mMissleList[0].get();
    SpriteMissle* hidden = player->mMissleList[1].get();
    SpriteMissle* near = player->mMissleList[2].get();
    const float band = 2 * far->getContentSize().width;
    // Movement stops at two widths past the edge, and a missile exactly there counts as outside.
    // It is free for reuse from one width on, so it may still be moving when it is taken over.
    far->setPositionX(vw + band);
    hidden->setVisible(false);
    // One point inside the limit a missile still makes its full step of 6, which is why it ends 5
    // points beyond.
    near->setPositionX(vw + band - 1);
    stepFrames(1);
    EXPECT_FLOAT_EQ(far->getPositionX(), vw + band);
    EXPECT_FLOAT_EQ(hidden->getPositionX(), 300);
    EXPECT_FLOAT_EQ(near->getPositionX(), vw + band + 5);
}

TEST_F(SpriteMissleTest, ExplosionDriftsThenHidesAndReuseResetsEverything) {
    auto boss = makeHeli(3, 1.0f, {900, 300});
    watch(boss.get());
    boss->mMissleNumber = 2;
    boss->mMisslePower = 3;
    boss->fire(redFrames, blueFrames);
    SpriteMissle* m = boss->mMissleList[0].get();

    // What a battle leaves on a missile that hit something and was steered.
    m->mDamage = 0;
    m->mAimed = true;
    m->mSpeedX = -6;
    m->setLocalOrder(3);
    m->boom(boomFrames);
    EXPECT_TRUE(m->mBoomed);
    const float x = m->getPositionX();
    stepFrames(1);
    EXPECT_EQ(m->getFrame(), boomFrames[0].get());
    // boom() leaves the speed alone, so the missile moves on by its usual 6 while the explosion
    // frames play.
    EXPECT_FLOAT_EQ(m->getPositionX(), x - 6) << "an exploding missile keeps drifting";
    // Six frames at 0.03 s: gone within 11 frames.
    stepFrames(11);
    EXPECT_FALSE(m->isVisible());
    // The order was raised to 3 before the explosion, so its end must also put back the normal 1,
    // not just hide the missile.
    EXPECT_EQ(m->getLocalOrder(), 1);

    // The reused missile is the hidden one and comes back as new.
    m->setLocalOrder(3);
    m->setRotation(77);
    // One missile is enough to take over the hidden one; the other is still in flight and must be
    // left alone, so the pool stays at 2. The new power of 8 shows that the damage is set again
    // and not carried over.
    boss->mMissleNumber = 1;
    boss->mMisslePower = 8;
    boss->fire(redFrames, blueFrames);
    ASSERT_EQ(boss->mMissleList.size(), 2u);
    EXPECT_TRUE(m->isVisible());
    EXPECT_FALSE(m->mBoomed);
    EXPECT_FALSE(m->mAimed);
    EXPECT_FLOAT_EQ(m->getRotation(), 0);
    EXPECT_EQ(m->getLocalOrder(), 1);
    EXPECT_EQ(m->mDamage, 8);
    EXPECT_EQ(m->mInitDamage, 8);
    EXPECT_TRUE(showsOneOf(*m, blueFrames));
    // As many steps as the explosion needed, so a leftover hide or explosion frame from the
    // missile's earlier use would show up here.
    stepFrames(12);
    EXPECT_TRUE(showsOneOf(*m, blueFrames)) << "the flight animation runs again";
    EXPECT_TRUE(m->isVisible());
}

} // namespace
