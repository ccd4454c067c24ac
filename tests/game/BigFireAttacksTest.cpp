// The three special attacks: what each launches, where, with which frames,
// powers and sounds, and how they take missiles from the pool.
#include <gtest/gtest.h>

#include "CombatTestSupport.h"

namespace {

using combattest::CombatTest;
using combattest::framesNamed;

// Fires the three special attacks from real helicopters and inspects the missiles left in the
// shooter's own list. The first test covers the player's wall, the second the boss's arrowhead,
// and the last two the single shot and the trio that draws on the pool. Expected places are worked
// out from the launcher's centre line and a gap taken from a frame's height, the scale and a
// factor for the attack. List order is checked too, highest missile first.
class SpecialAttacksTest : public CombatTest {
protected:
    static float heightOf(const char* frame) {
        return engine::frameCache().frame(frame)->rect().size.height;
    }
    // Compares to within a few float steps, so rounding in the position sums doesn't fail a test.
    static void expectAt(const SpriteMissle& m, float x, float y) {
        EXPECT_FLOAT_EQ(m.getPositionX(), x);
        EXPECT_FLOAT_EQ(m.getPositionY(), y);
    }
};

TEST_F(SpecialAttacksTest, PlayerWallOfSevenPiercingMissles) {
    const float s = 1.5f;
    auto player = makeHeli(0, s, {200, 320});
    player->mBigFirePower = 6;
    player->bigFire();
    EXPECT_EQ(effectCount("skill1.mp3"), 1u);
    EXPECT_EQ(player->mMisslePayload, 1000);
    ASSERT_EQ(player->mMissleList.size(), 7u);

    const MyUtil::FrameList frames = framesNamed({"bf31.png", "bf32.png", "bf33.png"});
    // The factor is a double, so the product is narrowed to float only at the end. The seven then
    // stand from y0 + 3d down to y0 - 3d, with index 3 on the centre line.
    const float d = static_cast<float>(heightOf("bf33.png") * s * 1.2);
    const float y0 = centreLine(*player);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const SpriteMissle& m = *player->mMissleList[i];
        expectAt(m, 200, y0 + static_cast<float>(3 - i) * d);
        EXPECT_TRUE(m.mPenetrate);
        EXPECT_FALSE(m.mCanAim);
        EXPECT_EQ(m.mDamage, 6);
        EXPECT_FLOAT_EQ(m.mSpeedX, 10 * s);
        EXPECT_EQ(m.getLocalOrder(), 3);
        EXPECT_TRUE(showsOneOf(m, frames));
    }
}

TEST_F(SpecialAttacksTest, BossArrowheadLookFollowsTheBossNumber) {
    struct Case { int bossNumber; std::vector<std::string> frames; };
    // The look is the boss number's remainder by seven: 9 gives 2, 14 gives 0, 20 gives 6.
    // Together the rows reach all seven remainders.
    const std::vector<Case> cases = {
        {9, {"bbbf31.png", "bbbf32.png"}},                                // look 2
        {14, {"bbf101.png", "bbf102.png", "bbf103.png", "bbf104.png"}},   // look 0
        {1, {"bbbf11.png", "bbbf12.png", "bbbf13.png", "bbbf14.png"}},
        {3, {"bbbf21.png", "bbbf22.png", "bbbf23.png"}},
        {11, {"bbbf71.png", "bbbf72.png", "bbbf73.png"}},                 // look 4
        {5, {"bbf51.png", "bbf52.png", "bbf53.png", "bbf54.png"}},
        {20, {"bbf111.png", "bbf112.png", "bbf113.png", "bbf114.png"}},   // look 6
    };
    const float s = 1.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bossNumber);
        auto boss = makeHeli(3, s, {900, 320});
        boss->mBossNumber = c.bossNumber;
        boss->mBigFirePower = 11;
        boss->bigFire();
        ASSERT_EQ(boss->mMissleList.size(), 3u);
        const MyUtil::FrameList frames = framesNamed(c.frames);
        // The gap comes from the first frame of the look, so it differs from case to case.
        const float d = static_cast<float>(heightOf(c.frames[0].c_str()) * s * 1.1);
        const float y0 = centreLine(*boss);
        expectAt(*boss->mMissleList[0], 900 + d / 2, y0 + d);
        expectAt(*boss->mMissleList[1], 900, y0);
        // The boss shoots to the left, so the larger x puts the outer two half a gap behind the
        // middle one.
        expectAt(*boss->mMissleList[2], 900 + d / 2, y0 - d);
        for (const auto& m : boss->mMissleList) {
            EXPECT_TRUE(showsOneOf(*m, frames));
            EXPECT_TRUE(m->mPenetrate);
            EXPECT_FALSE(m->mCanAim);
            EXPECT_EQ(m->mDamage, 11);
            EXPECT_FLOAT_EQ(m->mSpeedX, -10 * s);
        }
        // The look's frames are what the missile keeps flying with.
        stepFrames(7);
        EXPECT_TRUE(showsOneOf(*boss->mMissleList[1], frames));
    }
    // The count runs on through the loop, one sound for each boss.
    EXPECT_EQ(effectCount("skill1.mp3"), cases.size());
}

TEST_F(SpecialAttacksTest, SingleShotOfTheSecondAttack) {
    auto player = makeHeli(0, 1.0f, {200, 320});
    player->mBigFire2Power = 12;
    // Set apart from the 12 above, so damage read from the wrong power would show.
    player->mBigFirePower = 1;
    player->bigFire2();
    EXPECT_EQ(effectCount("skill2.mp3"), 1u);
    ASSERT_EQ(player->mMissleList.size(), 1u);
    const SpriteMissle& m = *player->mMissleList[0];
    expectAt(m, 200, centreLine(*player));
    EXPECT_EQ(m.mDamage, 12);
    EXPECT_TRUE(m.mPenetrate);
    EXPECT_TRUE(showsOneOf(m, framesNamed({"bf21.png", "bf22.png", "bf23.png", "bf24.png"})));

    // Only the player has it: anyone else just makes the sound.
    auto boss = makeHeli(3);
    boss->bigFire2();
    boss->bigFire3();
    EXPECT_TRUE(boss->mMissleList.empty());
    EXPECT_EQ(effectCount("skill2.mp3"), 3u);
}

TEST_F(SpecialAttacksTest, ThirdAttackReusesTwoPooledMisslesAndMakesTheThird) {
    auto player = makeHeli(0, 1.0f, {200, 320});
    player->mMissleNumber = 2;
    player->fire(redFrames, blueFrames);
    player->fire(redFrames, blueFrames);
    ASSERT_EQ(player->mMissleList.size(), 4u);
    // Two of the four have exploded and gone; the other two still fly.
    SpriteMissle* a = player->mMissleList[0].get();
    SpriteMissle* c = player->mMissleList[2].get();
    a->setVisible(false);
    c->setVisible(false);

    player->mBigFire3Power = 14;
    player->bigFire3();
    EXPECT_EQ(effectCount("skill2.mp3"), 1u);
    ASSERT_EQ(player->mMissleList.size(), 5u);
    SpriteMissle* made = player->mMissleList[4].get();

    const float d = static_cast<float>(heightOf("bbf91.png") * 1.0 * 1.3);
    const float y0 = centreLine(*player);
    expectAt(*a, 200 - d / 2, y0 + d);
    expectAt(*c, 200, y0);
    // The outer pair trails by half a gap, here to the left, since the player shoots to the right.
    expectAt(*made, 200 - d / 2, y0 - d);
    const MyUtil::FrameList frames =
        framesNamed({"bbf91.png", "bbf92.png", "bbf93.png", "bbf94.png"});
    for (SpriteMissle* m : {a, c, made}) {
        EXPECT_TRUE(m->isVisible());
        EXPECT_EQ(m->mDamage, 14);
        EXPECT_TRUE(m->mPenetrate);
        EXPECT_EQ(m->getLocalOrder(), 3);
        EXPECT_TRUE(showsOneOf(*m, frames));
    }
    // Two volleys of two cost four; the special attack takes nothing from the payload.
    EXPECT_EQ(player->mMisslePayload, 1000 - 4);
}

} // namespace
