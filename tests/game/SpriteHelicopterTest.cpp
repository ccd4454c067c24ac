// The helicopter sprite: shield timeline, bars, motion, damage and crash, and
// which pooled missiles may be reused.
#include <gtest/gtest.h>

#include "CombatTestSupport.h"

namespace {

using combattest::CombatTest;
using engine::Color4F;
using engine::DrawingNode;

// Sets up one helicopter at a time, writes its fields directly and checks what a single call or a
// run of stepped frames makes of them. Tests of the shield's timeline register the helicopter with
// watch() first, since its opacity, position and end depend on the helicopter's own step. The
// shield's frames and the crash run as engine actions and so advance with stepFrames() alone. Bars
// are redrawn by the update calls and by a hit, and their expected corners are worked out from the
// sprite's size, so new artwork does not upset them.
class SpriteHelicopterTest : public CombatTest {};

TEST_F(SpriteHelicopterTest, CreatedFromFileOrFrameWithHiddenShieldAndBarsOrNullWithoutAFrame) {
    const char* file = heliResTable[0].frames[0];
    auto fromFile = SpriteHelicopter::create(file);
    auto fromFrame = SpriteHelicopter::createWithSpriteFrame(engine::frameCache().frame(file));
    // The raw pointers only borrow; fromFile and fromFrame keep the sprites alive through the
    // loop. Both factories must leave the same starting state.
    for (SpriteHelicopter* heli : {fromFile.get(), fromFrame.get()}) {
        ASSERT_NE(heli, nullptr);
        EXPECT_GT(heli->getContentSize().width, 0);
        EXPECT_EQ(heli->mMisslePower, 1);
        EXPECT_FALSE(heli->mCrashed);
        EXPECT_FALSE(heli->mShieldOn);
        ASSERT_TRUE(heli->mShield);
        EXPECT_FALSE(heli->mShield->isVisible());
        EXPECT_EQ(heli->mShield->getFrame(), engine::frameCache().frame("shield1.png"));
        EXPECT_EQ(heli->mShieldAnimFrames.size(), 6u);
        EXPECT_TRUE(heli->mLifeBarBack && heli->mLifeBarFrame && heli->mLifeBarFill);
        EXPECT_TRUE(heli->mEnergyBarBack && heli->mEnergyBarFrame && heli->mEnergyBarFill);
        EXPECT_EQ(heli->mLifeBarBack->getParent(), nullptr) << "the battle places the bars";
    }
    ::testing::internal::CaptureStderr();
    // Standard error is captured around this call so that anything printed about the unknown file
    // stays out of the test's output; the text itself is not checked.
    auto standIn = SpriteHelicopter::create("no_such_heli.png"); // a placeholder, not a hole
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(standIn);
    EXPECT_GT(standIn->getContentSize().width, 0);
    // Null input gives null, unlike an unknown name, which gives a sprite with a size. Callers
    // therefore have to check the result only for the null case.
    EXPECT_FALSE(SpriteHelicopter::create(nullptr));
    EXPECT_FALSE(SpriteHelicopter::createWithSpriteFrame(nullptr));
    EXPECT_FALSE(SpriteMissle::createWithSpriteFrame(nullptr));
}

// With mShieldTime at 600 the opacity changes after steps 300, 390 and 480, which is 50, 65 and 80
// percent of the time. The middle change comes at 390, a little before an exact two thirds (400).
TEST_F(SpriteHelicopterTest, ShieldFadesAtHalfTwoThirdsAndFourFifthsAndHumsEvery120Frames) {
    auto heli = makeHeli(0);
    watch(heli.get());
    heli->mShieldTime = 600;
    ASSERT_FALSE(heli->mShield->isVisible());

    // Read before the launch because the first hum sounds inside launchShield() itself, before any
    // frame has been stepped.
    const uint64_t launchFrame = engine::sceneManager().frameCount();
    heli->launchShield();
    EXPECT_TRUE(heli->mShieldOn);
    EXPECT_TRUE(heli->mShield->isVisible());

    // One element more than there are steps, so that the index is the step number; element 0 stays
    // unused.
    std::vector<int> opacity(601);
    for (int step = 1; step <= 600; ++step) {
        stepFrames(1);
        ASSERT_TRUE(heli->mShield->isVisible()) << "step " << step;
        opacity[step] = heli->mShield->getOpacity();
    }
    // Each pair of checks takes the last step of one opacity and the first step of the next, so a
    // threshold that moves by a single frame fails.
    EXPECT_EQ(opacity[1], 255);
    EXPECT_EQ(opacity[300], 255);
    EXPECT_EQ(opacity[301], 200);
    EXPECT_EQ(opacity[390], 200);
    EXPECT_EQ(opacity[391], 150);
    EXPECT_EQ(opacity[480], 150);
    EXPECT_EQ(opacity[481], 130);
    EXPECT_EQ(opacity[600], 130);
    EXPECT_TRUE(heli->mShieldOn);

    // The shield is still up in step 600 and goes in step 601, where the helicopter clears
    // mShieldOn itself without help from the battle.
    stepFrames(1);
    EXPECT_FALSE(heli->mShield->isVisible());
    EXPECT_FALSE(heli->mShieldOn);
    EXPECT_EQ(heli->mShield->runningActionCount(), 0) << "the ping-pong must stop with the shield";

    // At launch, then in the steps that counted 120, 240, ... 600.
    ASSERT_EQ(frameOfStep.size(), 601u);
    // frameOfStep counts from 0, so element 119 is step 120. Comparing the whole list also rules
    // out extra hums, such as one in the closing step 601.
    const std::vector<uint64_t> expected = {launchFrame,       frameOfStep[119], frameOfStep[239],
                                            frameOfStep[359], frameOfStep[479], frameOfStep[599]};
    EXPECT_EQ(env.audio().effectFrames("skill3.mp3"), expected);
}

TEST_F(SpriteHelicopterTest, ShieldFollowsTheHelicopterAndASecondOneStartsFaded) {
    auto heli = makeHeli(0);
    watch(heli.get());
    heli->mShieldTime = 600;
    heli->launchShield();
    // 600 steps would leave the shield up; the 601st ends it, and the second launch must start
    // from that ended state.
    stepFrames(601);
    ASSERT_FALSE(heli->mShieldOn);

    heli->setPosition(700, 150);
    heli->launchShield();
    stepFrames(1);
    EXPECT_EQ(heli->mShield->getPosition(), heli->getPosition());
    // Launching does not set the opacity back to 255. The 130 left by the first shield stays
    // through step 300 of the second, and only the half-time change in step 301 writes 200.
    EXPECT_EQ(heli->mShield->getOpacity(), 130);
    stepFrames(299);
    EXPECT_EQ(heli->mShield->getOpacity(), 130);
    stepFrames(1);
    EXPECT_EQ(heli->mShield->getOpacity(), 200);

    // The battle's time-out can end it early; the sprite stops animating.
    heli->stopShield();
    // The test clears the flag by hand, after stopShield(), so the two checks below cover what the
    // call does to the shield sprite: it is hidden and its actions end.
    heli->mShieldOn = false;
    EXPECT_FALSE(heli->mShield->isVisible());
    EXPECT_EQ(heli->mShield->runningActionCount(), 0);
}

TEST_F(SpriteHelicopterTest, ShieldAnimatesThroughItsSixFrames) {
    auto heli = makeHeli(0);
    ASSERT_EQ(heli->mShieldAnimFrames.size(), 6u);
    EXPECT_EQ(heli->mShieldAnimFrames[0].get(), engine::frameCache().frame("shield1.png"));
    EXPECT_EQ(heli->mShieldAnimFrames[5].get(), engine::frameCache().frame("shield6.png"));
    heli->mShieldTime = 600;
    heli->launchShield();
    std::vector<engine::SpriteFrame*> seen;
    for (int i = 0; i < 200; ++i) {
        stepFrames(1);
        // Only changes are recorded, so the list gives the order of the frames and not how long
        // each one is shown. A frame shown twice in a row at the turning point would also count
        // once.
        if (seen.empty() || seen.back() != heli->mShield->getFrame())
            seen.push_back(heli->mShield->getFrame());
    }
    // Forward to the sixth frame, then back again.
    ASSERT_GE(seen.size(), 8u);
    EXPECT_EQ(seen[5], heli->mShieldAnimFrames[5].get());
    EXPECT_EQ(seen[6], heli->mShieldAnimFrames[4].get());
}

// Corners of the one rectangle a bar layer draws.
void expectRect(const DrawingNode& node, float x1, float y1, float x2, float y2, Color4F color) {
    // Exactly one rectangle also means that a redraw replaces the previous one, since the life bar
    // test updates the same nodes several times. A failure here leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(node.rects().size(), 1u);
    const auto& r = node.rects()[0];
    EXPECT_FLOAT_EQ(r.a.x, x1);
    EXPECT_FLOAT_EQ(r.a.y, y1);
    EXPECT_FLOAT_EQ(r.b.x, x2);
    EXPECT_FLOAT_EQ(r.b.y, y2);
    EXPECT_EQ(r.color, color);
}

TEST_F(SpriteHelicopterTest, LifeBarHiddenAtFullAndDeadShowsRightAnchoredFillOtherwise) {
    const float s = 1.5f;
    auto heli = makeHeli(1, s);
    // The bar is half as wide as the scaled sprite. At scale 1.5 its height is 8 + 9 = 17, and the
    // frame and the fill are inset by 2 and 4 points on each side.
    const float w = heli->getContentSize().width * s / 2;
    const float h = 8 + 6 * s;

    struct Case { int life; bool shown; };
    // The hidden cases come first on the same helicopter, so the later ones also prove that the
    // bar comes back after being hidden.
    for (Case c : {Case{10, false}, Case{0, false}, Case{-3, false}, Case{5, true}, Case{1, true},
                   Case{9, true}}) {
        SCOPED_TRACE(c.life);
        heli->mLife = c.life;
        heli->updateLifeBar();
        for (DrawingNode* n : {heli->mLifeBarBack.get(), heli->mLifeBarFrame.get(),
                               heli->mLifeBarFill.get()})
            EXPECT_EQ(n->isVisible(), c.shown);
        if (!c.shown) continue;
        expectRect(*heli->mLifeBarBack, -w / 2, h / 2, w / 2, -h / 2, Color4F{0, 0, 0, 1});
        expectRect(*heli->mLifeBarFrame, -w / 2 + 2, h / 2 - 2, w / 2 - 2, -h / 2 + 2,
                   Color4F{1, 1, 1, 1});
        // Full life is 10 and the inner width is w - 8. At life 5 the left edge is -w/2 + 4 + 0.5
        // * (w - 8) = 0, the middle of the bar; the right edge stays put, so the fill shrinks from
        // the left.
        const float left = -w / 2 + 4 + (1 - c.life / 10.0f) * (w - 8);
        expectRect(*heli->mLifeBarFill, left, h / 2 - 4, w / 2 - 4, -h / 2 + 4, Color4F{1, 0, 0, 1});
    }
}

TEST_F(SpriteHelicopterTest, EnergyBarGrowsFromTheLeftUpToTheAttackCoolDown) {
    const float s = 1.0f;
    auto boss = makeHeli(3, s);
    const float w = boss->getContentSize().width * s / 2;
    const float h = 8 + 6 * s;
    // The cool-down is the full mark of the bar: 150 of 600 fills a quarter of the inner width,
    // and 600 fills all of it.
    boss->mBigFireCDTime = 600;

    boss->mEnergy = 0;
    boss->updateBossEnergyBar();
    EXPECT_TRUE(boss->mEnergyBarBack->isVisible());
    EXPECT_TRUE(boss->mEnergyBarFill->isVisible());
    EXPECT_TRUE(boss->mEnergyBarFill->rects().empty()) << "no fill at zero energy";
    expectRect(*boss->mEnergyBarBack, -w / 2, h / 2, w / 2, -h / 2, Color4F{0, 0, 0, 1});

    boss->mEnergy = 150;
    boss->updateBossEnergyBar();
    expectRect(*boss->mEnergyBarFill, -w / 2 + 4, h / 2 - 4, -w / 2 + 4 + (w - 8) / 4, -h / 2 + 4,
               Color4F{0, 0.61f, 1, 1});

    boss->mEnergy = 600;
    boss->updateBossEnergyBar();
    expectRect(*boss->mEnergyBarFill, -w / 2 + 4, h / 2 - 4, w / 2 - 4, -h / 2 + 4,
               Color4F{0, 0.61f, 1, 1});

    // A crashed or hidden boss shows no energy bar; other helicopters never touch theirs.
    boss->mCrashed = true;
    boss->updateBossEnergyBar();
    EXPECT_FALSE(boss->mEnergyBarBack->isVisible());
    EXPECT_FALSE(boss->mEnergyBarFill->isVisible());

    auto enemy = makeHeli(1, s);
    enemy->mEnergy = 300;
    enemy->updateBossEnergyBar();
    EXPECT_TRUE(enemy->mEnergyBarFill->rects().empty());
}

TEST_F(SpriteHelicopterTest, StepMovesByTypeAndPlacesTheBarsAboveTheSprite) {
    const float s = 1.25f;
    struct Case { int moveType; engine::Vec2 expected; };
    // All three types get the same speeds, so the type alone decides: 0 ignores both, 1 takes only
    // x (300 - 4 = 296), and 3 takes y as well (320 + 2 = 322).
    for (Case c : {Case{0, {300, 320}}, Case{1, {296, 320}}, Case{3, {296, 322}}}) {
        SCOPED_TRACE(c.moveType);
        auto heli = makeHeli(c.moveType, s, {300, 320});
        heli->mSpeedX = -4;
        heli->mSpeedY = 2;
        heli->updateHeliOnly();
        EXPECT_EQ(heli->getPosition(), c.expected);

        const float top = c.expected.y + heli->getContentSize().height * s / 2;
        // Type 3 carries an energy bar at 10 * s above the sprite, so its life bar moves up to 22
        // * s; at scale 1.25 that is 27.5 instead of 12.5. Both are measured from the position
        // after the move.
        const float lifeY = top + (c.moveType == 3 ? 22 * s : 10 * s);
        for (DrawingNode* n : {heli->mLifeBarBack.get(), heli->mLifeBarFrame.get(),
                               heli->mLifeBarFill.get()}) {
            EXPECT_FLOAT_EQ(n->getPositionX(), c.expected.x);
            EXPECT_FLOAT_EQ(n->getPositionY(), lifeY);
        }
        if (c.moveType == 3)
            for (DrawingNode* n : {heli->mEnergyBarBack.get(), heli->mEnergyBarFrame.get(),
                                   heli->mEnergyBarFill.get()}) {
                EXPECT_FLOAT_EQ(n->getPositionX(), c.expected.x);
                EXPECT_FLOAT_EQ(n->getPositionY(), top + 10 * s);
            }
    }
}

TEST_F(SpriteHelicopterTest, HitSoundOnlyWhenAskedAndNeverOnAFatalHit) {
    auto heli = makeHeli(1);
    // Life goes from 10 to 8, and the bar appears without a call to updateLifeBar(), so the hit
    // refreshes it.
    heli->onMissleHit(2, crashFrames, nullptr, false);
    EXPECT_EQ(heli->mLife, 8);
    EXPECT_EQ(effectCount("missle_crash.mp3"), 0u);
    EXPECT_TRUE(heli->mLifeBarFill->isVisible());

    heli->onMissleHit(3, crashFrames, nullptr, true);
    EXPECT_EQ(effectCount("missle_crash.mp3"), 1u);
    EXPECT_FALSE(heli->mCrashed);

    heli->onMissleHit(5, crashFrames, nullptr, true); // exactly to 0
    EXPECT_EQ(heli->mLife, 0);
    EXPECT_TRUE(heli->mCrashed);
    EXPECT_EQ(effectCount("crash.mp3"), 1u);
    EXPECT_EQ(effectCount("missle_crash.mp3"), 1u);
    EXPECT_FALSE(heli->mLifeBarFill->isVisible());

    // Life may go below zero; a dead helicopter hit again crashes again.
    heli->onMissleHit(4, crashFrames, nullptr, true);
    // onMissleHit() does not stop at a helicopter that has already crashed: it takes the damage
    // off and starts the crash again. A caller that wants one crash per helicopter has to filter
    // such hits itself.
    EXPECT_EQ(heli->mLife, -4);
    EXPECT_EQ(effectCount("crash.mp3"), 2u);
}

TEST_F(SpriteHelicopterTest, CrashStopsFlightPlaysTheFramesThenHidesAndCallsTheFollowUp) {
    auto boss = makeHeli(3);
    boss->mEnergy = 100;
    boss->updateHeliOnly();
    boss->mLife = 5;
    boss->updateLifeBar();
    ASSERT_TRUE(boss->mLifeBarBack->isVisible());
    ASSERT_TRUE(boss->mEnergyBarBack->isVisible());
    // A ten-second move towards the corner is left running so that the crash has something to
    // stop; if it went on, the position compared at the end would have shifted.
    boss->runAction(engine::MoveTo::create(10, {0, 0}).get());

    int followUps = 0;
    boss->onMissleHit(7, crashFrames, [&] { ++followUps; }, false);
    EXPECT_TRUE(boss->mCrashed);
    const engine::Vec2 at = boss->getPosition();

    stepFrames(1);
    EXPECT_EQ(boss->getFrame(), crashFrames[0].get());
    // Eleven frames at 0.05 s: 33 frames of animation, then the two calls.
    stepFrames(31);
    // 0.55 s at 60 frames a second is 33 frames. This is step 32, so the last picture is still up,
    // and the two steps after it cover the hiding and the follow-up.
    EXPECT_TRUE(boss->isVisible());
    EXPECT_EQ(boss->getFrame(), crashFrames[10].get());
    stepFrames(2);
    EXPECT_FALSE(boss->isVisible());
    EXPECT_EQ(followUps, 1);
    EXPECT_EQ(boss->getPosition(), at) << "the move was stopped by the crash";
    for (DrawingNode* n : {boss->mLifeBarBack.get(), boss->mLifeBarFrame.get(),
                           boss->mLifeBarFill.get(), boss->mEnergyBarBack.get(),
                           boss->mEnergyBarFrame.get(), boss->mEnergyBarFill.get()})
        EXPECT_FALSE(n->isVisible());
    // Longer than the whole crash animation, so a sequence that repeated would call the follow-up
    // a second time.
    stepFrames(40);
    EXPECT_EQ(followUps, 1);
}

TEST_F(SpriteHelicopterTest, MissleAvailableWhenHiddenOffScreenOrExplodingInALargePool) {
    auto heli = makeHeli(0);
    heli->mMissleNumber = 1;
    // No frame is stepped between the shots, so every missile is still visible at its launch point
    // and none can be reused: 30 shots make 30 entries.
    for (int i = 0; i < 30; ++i) heli->fire(redFrames, blueFrames);
    ASSERT_EQ(heli->mMissleList.size(), 30u);
    SpriteMissle* m = heli->mMissleList[0].get();
    const float vw = engine::sceneManager().visibleSize().width;
    const float w = m->getContentSize().width;

    struct Case { float x; bool visible; bool booming; bool available; };
    // The limits are strict: a missile exactly one width past either edge is still in use, and one
    // point further it is free. The last case has exactly 30 in the pool, which is not yet enough
    // to give up an exploding missile.
    for (Case c : {Case{500, true, false, false}, Case{500, false, false, true},
                   Case{vw + w + 1, true, false, true}, Case{vw + w, true, false, false},
                   Case{-w - 1, true, false, true}, Case{-w, true, false, false},
                   Case{500, true, true, false}}) {
        SCOPED_TRACE(c.x);
        m->setPositionX(c.x);
        m->setVisible(c.visible);
        m->mBoomed = c.booming;
        EXPECT_EQ(heli->isMissleAvailable(m), c.available);
    }

    // With more than 30 in the pool an exploding on-screen missile may be taken over.
    m->setPositionX(500);
    m->setVisible(true);
    m->mBoomed = true;
    heli->fire(redFrames, blueFrames); // m is not available: the pool grows to 31
    ASSERT_EQ(heli->mMissleList.size(), 31u);
    EXPECT_TRUE(heli->isMissleAvailable(m));
    m->mBoomed = false;
    EXPECT_FALSE(heli->isMissleAvailable(m));
}

TEST_F(SpriteHelicopterTest, MissleListCopyHoldsItsOwnReferences) {
    auto heli = makeHeli(0);
    heli->fire(redFrames, blueFrames);
    MissleList copy = heli->getMissleList();
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy[0].get(), heli->mMissleList[0].get());
    // Counted while `copy` already holds its reference, so the one added below comes from filling
    // `scratch` alone.
    const int32_t refs = copy[0]->refCount();
    MissleList scratch;
    heli->getMissleList(scratch);
    EXPECT_EQ(copy[0]->refCount(), refs + 1);
}

} // namespace
