// The player's missiles against the boss in a real frame, the boss on screen
// with crowds of missiles about it, against the rule worked out on plain
// copies here: every missile in pool order; a piercing one sets the reach in
// force for itself and the ones after it; distances truncated to whole
// points; once the boss is down the rest do nothing. Seeded layouts put
// missiles exactly at, a fraction and a point either side of the reaches,
// piercing ones of several sizes anywhere in the pool, hidden and exploding
// ones, and a boss that goes down partway through in some.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "engine/FrameCache.h"

namespace {

struct Shot {
    float x, y, width, height;
    bool visible, boomed, pierce;
    int32_t damage, initDamage;
};

struct Outcome {
    int32_t bossLife = 0;
    bool bossCrashed = false;
    std::vector<int32_t> damage;
    std::vector<bool> boomed;
    std::vector<bool> hit;
};

// The settle on copies: the boss at `boss` with half sizes bw, bh; the reach
// of ordinary missiles from the blue frame's half sizes fw, fh.
Outcome settleByTheRule(std::vector<Shot> shots, engine::Vec2 boss, float bw, float bh, float fw, float fh,
                        float s, float insetX, float insetY, int32_t life) {
    Outcome out;
    float reachY = bh + fw - insetY;
    float reachX = bw + fh - insetX;
    bool crashed = false;
    out.hit.assign(shots.size(), false);
    for (size_t i = 0; i < shots.size(); ++i) {
        Shot& m = shots[i];
        if (!m.visible || m.boomed || crashed) continue;
        if (m.pierce) {
            reachY = m.height * s / 2 + bh - insetY;
            reachX = m.width * s / 2 + bw - insetX;
        }
        const float dy = std::fabs(std::trunc(m.y - boss.y)), dx = std::fabs(std::trunc(m.x - boss.x));
        if (!(dy < reachY) || !(dx < reachX)) continue;
        out.hit[i] = true;
        if (m.pierce) {
            int32_t d = m.initDamage / 6;
            if (d <= 0) d = 2;
            life -= d;
            m.damage -= d;
            if (m.damage <= 0) m.boomed = true;
        } else {
            life -= m.damage;
            m.damage = 0;
            m.boomed = true;
        }
        if (life <= 0) crashed = true;
    }
    out.bossLife = life;
    out.bossCrashed = crashed;
    for (const Shot& m : shots) {
        out.damage.push_back(m.damage);
        out.boomed.push_back(m.boomed);
    }
    return out;
}

class BossSettleTest : public battletest::BattleTest {};

TEST_F(BossSettleTest, CrowdsAboutTheBossSettleAsTheWalkOverEveryMissleInPoolOrder) {
    constexpr int kLayouts = 24;
    int hits = 0, downs = 0, piercingHits = 0;
    for (int layout = 0; layout < kLayouts; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        startBattle({.mission = 8});
        makePlayerTough();
        stepFrames(1);
        std::mt19937_64 rng(static_cast<uint64_t>(layout) * 104729 + 3);
        const auto uniform = [&rng](double lo, double hi) {
            return lo + (hi - lo) * static_cast<double>(rng() >> 11) / 9007199254740992.0;
        };
        const auto chance = [&uniform](double p) { return uniform(0, 1) < p; };
        static const float kScales[] = {1.0f, 0.8333f, 1.37f, 0.61f};
        setScale(kScales[layout % 4]);
        const float s = rec().mScale;
        const float W = rec().mVisibleSize.width, H = rec().mVisibleSize.height;
        const float insetX = static_cast<float>(rec().mHitInsetX), insetY = static_cast<float>(rec().mHitInsetY);
        engine::SpriteFrame* blue = engine::frameCache().frame("blue_missle1.png");
        ASSERT_NE(blue, nullptr);
        setBlueMissleFrames({engine::RefPtr<engine::SpriteFrame>(blue)});

        SpriteHelicopter* player = rec().mPlayer;
        player->setPosition(0.08f * W, 0.1f * H);
        for (SpriteHelicopter* e : rec().mEnemyWave1) e->setVisible(false);
        for (SpriteHelicopter* e : rec().mEnemyWave2) e->setVisible(false);
        SpriteHelicopter* boss = rec().mBoss;
        const engine::Vec2 at(0.72f * W, 0.5f * H);
        boss->setPosition(at);
        boss->setVisible(true);
        boss->mCrashed = false;
        boss->mSpeedX = boss->mSpeedY = 0;
        const int32_t life = layout % 3 == 0 ? 20 + static_cast<int32_t>(uniform(0, 60)) : 1000000000;
        boss->mLife = boss->mMaxLife = life;
        ASSERT_TRUE(MyUtil::inScreen(boss, rec().mVisibleSize));
        const float bw = boss->getContentSize().width * s / 2, bh = boss->getContentSize().height * s / 2;
        const float fw = blue->rect().size.width * s / 2, fh = blue->rect().size.height * s / 2;

        MyUtil::FrameList frames = rec().mRedMissleFrames;
        frames.insert(frames.end(), rec().mBlueMissleFrames.begin(), rec().mBlueMissleFrames.end());
        for (const char* name : {"bf31.png", "bf21.png", "bbf91.png"})
            if (engine::SpriteFrame* f = engine::frameCache().frame(name)) frames.emplace_back(f);
        // Crowds of a few hundred, and of thousands (cells far narrower than the boss).
        const int count = (200 + static_cast<int>(uniform(0, 300))) * (layout % 2 == 0 ? 1 : 8);
        for (int j = 0; j < count; ++j) {
            const bool pierce = chance(0.1);
            const int damage = pierce ? 1 + static_cast<int>(uniform(0, 40)) : 1 + static_cast<int>(uniform(0, 3));
            SpriteMissle* m = player->addMissle(nullptr, frames, 0, 0, damage, false, pierce);
            ASSERT_NE(m, nullptr);
            m->mSpeedX = 0;
            float x = static_cast<float>(uniform(0.3 * W, 0.98 * W)), y = static_cast<float>(uniform(0.02 * H, 0.98 * H));
            if (chance(0.45)) {
                // About a reach of the boss: the ordinary one, or one a
                // piercing missile of this one's size would set.
                const bool own = chance(0.5);
                const float rx = own ? m->getContentSize().width * s / 2 + bw - insetX : bw + fh - insetX;
                const float ry = own ? m->getContentSize().height * s / 2 + bh - insetY : bh + fw - insetY;
                const auto edge = [&uniform](float reach) {
                    const float near[] = {reach - 1.5f, reach - 1, reach - 0.5f, reach, reach + 0.25f,
                                          reach + 1, std::ceil(reach) - 0.01f, std::ceil(reach),
                                          std::floor(reach) - 0.01f, std::floor(reach), reach + 1.01f};
                    return uniform(0, 1) < 0.7 ? near[static_cast<int>(uniform(0, 11))]
                                               : static_cast<float>(uniform(0, reach));
                };
                x = at.x + (chance(0.5) ? 1.0f : -1.0f) * edge(rx);
                y = at.y + (chance(0.5) ? 1.0f : -1.0f) * edge(ry);
            }
            m->setPosition(x, y);
            if (chance(0.05)) m->setVisible(false);
            if (chance(0.04)) m->boom(rec().mBoomFrames);
        }

        std::vector<Shot> shots;
        for (const auto& m : player->mMissleList)
            shots.push_back(Shot{m->getPositionX(), m->getPositionY(), m->getContentSize().width,
                                 m->getContentSize().height, m->isVisible(), m->mBoomed, m->mPenetrate, m->mDamage,
                                 m->mInitDamage});
        const Outcome want = settleByTheRule(shots, at, bw, bh, fw, fh, s, insetX, insetY, life);

        stepFrames(1);
        EXPECT_EQ(boss->mLife, want.bossLife);
        EXPECT_EQ(boss->mCrashed, want.bossCrashed);
        int wrong = 0;
        std::string first;
        for (size_t j = 0; j < player->mMissleList.size(); ++j) {
            const SpriteMissle* m = player->mMissleList[j].get();
            if (m->mDamage == want.damage[j] && m->mBoomed == want.boomed[j]) continue;
            if (wrong++ == 0)
                first = "missile " + std::to_string(j) + ": damage " + std::to_string(m->mDamage) + " boomed " +
                        std::to_string(m->mBoomed) + ", by the rule " + std::to_string(want.damage[j]) + " " +
                        std::to_string(want.boomed[j]);
        }
        EXPECT_EQ(wrong, 0) << first;
        for (size_t j = 0; j < want.hit.size(); ++j) {
            hits += want.hit[j] ? 1 : 0;
            piercingHits += want.hit[j] && shots[j].pierce ? 1 : 0;
        }
        downs += want.bossCrashed ? 1 : 0;
    }
    // Enough happened to mean something.
    EXPECT_GT(hits, 30 * kLayouts);
    EXPECT_GT(piercingHits, 3 * kLayouts);
    EXPECT_GE(downs, kLayouts / 4);
}

// Each frame one homing missile is steered at the boss: the first in pool
// order that is shown, may be steered, is not yet and is not exploding.
TEST_F(BossSettleTest, EachFrameTheFirstSteerableMissleInPoolOrderIsSteeredAtTheBoss) {
    startBattle({.mission = 8});
    makePlayerTough();
    stepFrames(1);
    const float W = rec().mVisibleSize.width, H = rec().mVisibleSize.height;
    SpriteHelicopter* player = rec().mPlayer;
    player->setPosition(0.08f * W, 0.5f * H);
    for (SpriteHelicopter* e : rec().mEnemyWave1) e->setVisible(false);
    for (SpriteHelicopter* e : rec().mEnemyWave2) e->setVisible(false);
    SpriteHelicopter* boss = rec().mBoss;
    boss->setPosition(0.75f * W, 0.5f * H);
    boss->setVisible(true);
    boss->mCrashed = false;
    boss->mSpeedX = boss->mSpeedY = 0;
    boss->mLife = boss->mMaxLife = 1000000;
    struct Made {
        const char* what;
        bool canAim, hidden, boomed, aimed;
    };
    const Made made[] = {
        {"hidden", true, true, false, false},       {"exploding", true, false, true, false},
        {"steered already", true, false, false, true}, {"not homing", false, false, false, false},
        {"the first to steer", true, false, false, false}, {"the second to steer", true, false, false, false},
    };
    std::vector<SpriteMissle*> pool;
    for (const Made& m : made) {
        SpriteMissle* shot = player->addMissle(nullptr, rec().mRedMissleFrames, 0.3f * W,
                                               0.05f * H + static_cast<float>(pool.size()), 1, m.canAim, false);
        ASSERT_NE(shot, nullptr);
        shot->mSpeedX = 0;
        if (m.hidden) shot->setVisible(false);
        if (m.boomed) shot->boom(rec().mBoomFrames);
        shot->mAimed = m.aimed;
        pool.push_back(shot);
    }
    const auto steered = [&pool] {
        std::string s;
        for (SpriteMissle* m : pool) s += m->mAimed ? '1' : '0';
        return s;
    };
    stepFrames(1);
    EXPECT_EQ(steered(), "001010");
    EXPECT_EQ(boss->mAimedMissleCount, 1);
    stepFrames(1);
    EXPECT_EQ(steered(), "001011");
    EXPECT_EQ(boss->mAimedMissleCount, 2);
    stepFrames(1);
    EXPECT_EQ(steered(), "001011");
}

} // namespace
