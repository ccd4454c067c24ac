// The per-frame enemy list against a plain walk over every enemy and every
// missile, in list order: crowded seeded layouts with missiles of several
// sizes, piercing and homing ones, hidden, exploding and off-screen ones, and
// missiles set exactly at, just inside and just outside an enemy's reach.
// Both must leave the same lives, the same spent missiles, the same drawing
// order, the same drops and the same random draws. And the drops of a frame
// take free pickups in list order however many there are.
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "BattleTestSupport.h"

namespace {

constexpr int kLayouts = 40;
constexpr int kEnemies = GameScene::kWave1Slots;
constexpr float kFarAbove = 3e6f;

// The walk the per-frame enemy list is defined by: every enemy in list order;
// its move; the homing pick from a copy of the player's pool; then every
// missile of the pool in order; then ramming.
void walkEveryPair(GameScene* b, SpriteHelicopter* const* list, int count) {
    const BattleRecord& r = b->record();
    const float s = r.mScale;
    const float W = r.mVisibleSize.width;
    const bool engaged = !(MyUtil::inScreen(r.mBoss, r.mVisibleSize) && list != r.mBossGuards);
    SpriteHelicopter* player = r.mPlayer;
    for (int i = 0; i < count; ++i) {
        SpriteHelicopter* e = list[i];
        ASSERT_FALSE(e->mDive && e->getPositionX() <= static_cast<float>(r.mEnemyDiveX));
        if (!e->isVisible()) e->mSpeedX = static_cast<float>(-r.mSpeedUnit);
        e->updateHeliAndMissle();
        if (engaged) {
            MissleList copy = player->getMissleList();
            b->aimMissleToSprite(copy, player, e);
            for (const auto& missle : player->mMissleList) {
                SpriteMissle* m = missle.get();
                if (!m->isVisible()) continue;
                const float mw = m->getContentSize().width;
                if (m->getPositionX() < -2 * mw * s || m->getPositionX() > W + 2 * mw * s) {
                    m->setVisible(false);
                    continue;
                }
                if (m->mBoomed || !e->isVisible() || e->mCrashed ||
                    !MyUtil::hit(e, m, s, r.mHitInsetX, r.mHitInsetY))
                    continue;
                if (m->mPenetrate) {
                    const int32_t d = std::max(1, m->mInitDamage / 6);
                    e->onMissleHit(d, r.mManDieFrames, nullptr, r.mPlayHitSound);
                    m->mDamage -= d;
                    if (m->mDamage <= 0) m->boom(r.mBoomFrames);
                } else {
                    e->onMissleHit(m->mDamage, r.mManDieFrames, nullptr, r.mPlayHitSound);
                    m->mDamage = 0;
                    m->boom(r.mBoomFrames);
                }
                m->setLocalOrder(3);
                if (e->mLife <= 0) {
                    BattleTestHook::setScore(*b, r.mScore + e->mKillScore);
                    b->addTokenAfterEnemyCrash(e);
                }
            }
        }
        if (player->mCrashed || !e->isVisible() || e->mCrashed) continue;
        const int32_t d = std::max(1, e->mMaxLife / 2);
        if (player->mShieldOn &&
            MyUtil::hit(e, player->mShield.get(), s, r.mShieldScale, r.mHitInsetX + r.mShieldInset,
                        r.mHitInsetY + r.mShieldInset)) {
            e->onMissleHit(d, r.mManDieFrames, nullptr, r.mPlayHitSound);
            if (e->mLife <= 0) {
                BattleTestHook::setScore(*b, r.mScore + e->mKillScore);
                b->addTokenAfterEnemyCrash(e);
            }
        } else if (MyUtil::hit(e, player, s, r.mHitInsetX, r.mHitInsetY)) {
            e->onMissleHit(d, r.mManDieFrames, nullptr, r.mPlayHitSound);
            if (e->mLife <= 0) BattleTestHook::setScore(*b, r.mScore + e->mKillScore);
            player->onMissleHit(d, r.mManDieFrames, nullptr, r.mPlayHitSound);
            if (player->mLife <= 0) b->gameOver();
        }
    }
}

class BattleHitOrderTest : public battletest::BattleTest {
protected:
    // A new battle laid out from `layout`; the game's own draws start from
    // the same state in every run of the same layout.
    // `crowd` times the missiles, over the same part of the screen.
    void lay(int layout, int crowd = 1) {
        startBattle();
        freezeLoop();
        makePlayerTough();
        // The missiles' frames and explosions draw from the game's source too.
        engine::seedRandom(static_cast<uint64_t>(layout) + 500);
        std::mt19937_64 rng(static_cast<uint64_t>(layout) * 7919 + 17);
        const auto uniform = [&rng](double lo, double hi) {
            return lo + (hi - lo) * static_cast<double>(rng() >> 11) / 9007199254740992.0;
        };
        const auto chance = [&uniform](double p) { return uniform(0, 1) < p; };
        // Other screen shapes give other scales, and reaches that are not
        // whole points.
        static const float kScales[] = {1.0f, 0.8333f, 1.37f, 0.61f};
        setScale(kScales[layout % 4]);
        const float s = rec().mScale;
        const float W = rec().mVisibleSize.width;

        // The player out of reach of every enemy, unless a layout rams it.
        rec().mPlayer->setPosition(60, 60);
        if (layout % 5 == 4) rec().mPlayer->setPosition(520, 300);
        rec().mPlayer->mShieldOn = layout % 10 == 9;

        // Enemies crowded over a small part of the screen.
        for (int i = 0; i < kEnemies; ++i) {
            SpriteHelicopter* e = rec().mEnemyWave1[i];
            e->setPosition(static_cast<float>(uniform(420, 760)), static_cast<float>(uniform(160, 460)));
            e->mSpeedX = 0;
            e->mDive = false;
            e->mLife = e->mMaxLife = 1 + static_cast<int>(uniform(0, 4));
            e->mAimedMissleCount = 0;
            e->setVisible(!chance(0.08));
            e->mCrashed = chance(0.05);
        }

        if (layout % 3 == 2) rec().mEnemyWave1[0]->setPositionY(kFarAbove);

        MyUtil::FrameList frames = rec().mRedMissleFrames;
        frames.insert(frames.end(), rec().mBlueMissleFrames.begin(), rec().mBlueMissleFrames.end());
        ASSERT_FALSE(frames.empty());
        const int missles = (120 + static_cast<int>(uniform(0, 120))) * crowd;
        for (int j = 0; j < missles; ++j) {
            const bool pierce = chance(0.15);
            const int damage = pierce ? 1 + static_cast<int>(uniform(0, 20)) : 1;
            SpriteMissle* m = rec().mPlayer->addMissle(nullptr, frames, 0, 0, damage, chance(0.1), pierce);
            m->mSpeedX = 0;
            float x = static_cast<float>(uniform(380, 800)), y = static_cast<float>(uniform(120, 500));
            if (chance(0.35)) {
                // At the edge of one enemy's reach: exactly on it, a fraction
                // or a whole point either side (distances are truncated).
                SpriteHelicopter* e = rec().mEnemyWave1[static_cast<int>(uniform(0, kEnemies))];
                const float reachX = e->getContentSize().width * s / 2 + m->getContentSize().width * s / 2 -
                                     static_cast<float>(rec().mHitInsetX);
                const float reachY = e->getContentSize().height * s / 2 + m->getContentSize().height * s / 2 -
                                     static_cast<float>(rec().mHitInsetY);
                const auto edge = [&uniform](float reach) {
                    // Around the reach, and around the whole points next to
                    // it (a distance just short of the next whole point
                    // truncates to the one below).
                    const float at[] = {reach - 1.5f, reach - 1, reach - 0.5f, reach, reach + 0.25f,
                                        reach + 1, std::ceil(reach) - 0.01f, std::ceil(reach),
                                        std::floor(reach) - 0.01f, std::floor(reach)};
                    return uniform(0, 1) < 0.7 ? at[static_cast<int>(uniform(0, 10))]
                                               : static_cast<float>(uniform(0, reach));
                };
                const float sx = chance(0.5) ? 1.0f : -1.0f, sy = chance(0.5) ? 1.0f : -1.0f;
                x = e->getPositionX() + sx * edge(reachX);
                y = e->getPositionY() + sy * edge(reachY);
            }
            if (chance(0.04)) x = chance(0.5) ? W + 2 * m->getContentSize().width * s + 1 : -300;
            // Far above the screen, where one enemy of some layouts is too.
            if (layout % 3 == 2 && chance(0.05)) y = kFarAbove + static_cast<float>(uniform(-40, 40));
            m->setPosition(x, y);
            if (chance(0.08)) m->setVisible(false);
            if (chance(0.05)) m->boom(rec().mBoomFrames);
        }
        engine::seedRandom(static_cast<uint64_t>(layout) + 1000);
    }

    // Everything the hit tests can change, with the children of the battle
    // layer named by what they are, in drawing order.
    std::string outcome() const {
        std::map<const engine::Node*, std::string> names;
        for (int i = 0; i < kEnemies; ++i) names[rec().mEnemyWave1[i]] = "e" + std::to_string(i);
        const MissleList& pool = rec().mPlayer->mMissleList;
        for (size_t j = 0; j < pool.size(); ++j) names[pool[j].get()] = "m" + std::to_string(j);
        for (size_t t = 0; t < rec().mTokenList.size(); ++t)
            names[rec().mTokenList[t].get()] = "t" + std::to_string(t);
        std::ostringstream out;
        out << "score " << rec().mScore << " player " << rec().mPlayer->mLife << " draws "
            << engine::randomDraws() << "\n";
        for (int i = 0; i < kEnemies; ++i) {
            const SpriteHelicopter* e = rec().mEnemyWave1[i];
            out << "e" << i << " " << e->mLife << " " << e->mCrashed << " " << e->mAimedMissleCount << "\n";
        }
        for (size_t j = 0; j < pool.size(); ++j) {
            const SpriteMissle* m = pool[j].get();
            out << "m" << j << " " << m->mBoomed << " " << m->mDamage << " " << m->isVisible() << " "
                << m->mAimed << " " << m->getRotation() << " " << m->getLocalOrder() << "\n";
        }
        for (const auto& t : rec().mTokenList)
            out << "t " << t->mType << " " << t->getPositionX() << "," << t->getPositionY() << " "
                << t->isVisible() << "\n";
        out << "order";
        for (const auto& c : battle->getChildren()) {
            auto it = names.find(c.get());
            if (it != names.end()) out << " " << it->second;
        }
        return out.str();
    }

    // Two passes over the list, the missiles moved a little in between.
    template <class Pass>
    std::string play(int layout, Pass pass, int crowd = 1) {
        lay(layout, crowd);
        if (HasFatalFailure()) return {};
        pass();
        for (const auto& m : rec().mPlayer->mMissleList) m->setPositionX(m->getPositionX() + 3.5f);
        pass();
        return outcome();
    }
};

TEST_F(BattleHitOrderTest, CrowdedLayoutsHitAsAWalkOverEveryPairDoes) {
    int hits = 0, kills = 0;
    for (int layout = 0; layout < kLayouts; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        const std::string walked =
            play(layout, [this] { walkEveryPair(battle, rec().mEnemyWave1, kEnemies); });
        const std::string listed =
            play(layout, [this] { battle->updateEnemyList(rec().mEnemyWave1, kEnemies); });
        ASSERT_FALSE(walked.empty());
        EXPECT_EQ(listed, walked);
        for (const auto& m : rec().mPlayer->mMissleList) hits += m->getLocalOrder() == 3 ? 1 : 0;
        for (int i = 0; i < kEnemies; ++i) kills += rec().mEnemyWave1[i]->mCrashed ? 1 : 0;
    }
    // The layouts are crowded enough to mean something.
    EXPECT_GT(hits, 20 * kLayouts);
    EXPECT_GT(kills, 5 * kLayouts);
}

// Thousands of missiles over the same part of the screen, dozens to each
// enemy's reach: the grid's cells are then far narrower than an enemy.
TEST_F(BattleHitOrderTest, MisslesManyToAnEnemysReachHitAsAWalkOverEveryPairDoes) {
    constexpr int kCrowd = 16;
    constexpr int kCrowdedLayouts = 8;
    int hits = 0;
    for (int layout = 0; layout < kCrowdedLayouts; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        const std::string walked =
            play(layout, [this] { walkEveryPair(battle, rec().mEnemyWave1, kEnemies); }, kCrowd);
        const std::string listed =
            play(layout, [this] { battle->updateEnemyList(rec().mEnemyWave1, kEnemies); }, kCrowd);
        ASSERT_FALSE(walked.empty());
        EXPECT_EQ(listed, walked);
        for (const auto& m : rec().mPlayer->mMissleList) hits += m->getLocalOrder() == 3 ? 1 : 0;
    }
    EXPECT_GT(hits, 200 * kCrowdedLayouts);
}

// Drops of one frame take the free pickups (hidden, or off screen) in list
// order, and new ones only when none is free; also when pickups were freed
// between frames, before the ones the last frame took.
TEST_F(BattleHitOrderTest, DropsOfAFrameTakeTheFreePickupsInListOrder) {
    startBattle();
    freezeLoop();
    makePlayerTough();
    engine::seedRandom(3);
    rec().mPlayer->setPosition(40, 40);
    for (SpriteHelicopter* e : rec().mEnemyWave2) e->setVisible(false);
    for (int i = 0; i < 12; ++i)
        battle->addGoldToken(200 + 60 * static_cast<float>(i), 560); // well inside, far from the player
    ASSERT_EQ(rec().mTokenList.size(), 12u);
    const auto inUse = [this] {
        std::vector<bool> used;
        for (const auto& t : rec().mTokenList)
            used.push_back(t->isVisible() && MyUtil::inScreen(t.get(), rec().mVisibleSize));
        return used;
    };
    const auto killInOneFrame = [this](int from, int to) {
        for (int i = from; i < to; ++i) {
            SpriteHelicopter* e = rec().mEnemyWave1[i];
            e->setPosition(300 + 40 * static_cast<float>(i), 300);
            e->setVisible(true);
            e->mCrashed = false;
            e->mDive = false;
            e->mSpeedX = 0;
            e->mLife = e->mMaxLife = 1;
            SpriteMissle* m = rec().mPlayer->addMissle(nullptr, rec().mRedMissleFrames, e->getPositionX(),
                                                         300, 1, false, false);
            m->mSpeedX = 0;
        }
        battle->update(0);
    };
    const auto expectTakenInOrder = [this](const std::vector<bool>& before,
                                           const std::vector<bool>& after) -> size_t {
        std::vector<size_t> free, taken;
        for (size_t i = 0; i < before.size(); ++i) {
            if (before[i]) continue;
            free.push_back(i);
            if (after[i]) taken.push_back(i);
        }
        const size_t grown = rec().mTokenList.size() - before.size();
        if (taken.size() > free.size()) {
            ADD_FAILURE() << "more taken than free";
            return 0;
        }
        EXPECT_EQ(taken, std::vector<size_t>(free.begin(), free.begin() + static_cast<std::ptrdiff_t>(taken.size())));
        if (grown > 0) {
            EXPECT_EQ(taken.size(), free.size()) << "a new pickup while one was free";
        }
        return taken.size() + grown;
    };

    for (int i : {1, 4, 5, 9}) rec().mTokenList[static_cast<size_t>(i)]->setVisible(false);
    rec().mTokenList[7]->setPositionX(-500);
    std::vector<bool> before = inUse();
    for (auto& e : rec().mEnemyWave1) e->setVisible(false);
    killInOneFrame(0, 8);
    std::vector<bool> after = inUse();
    const size_t first = expectTakenInOrder(before, after);

    // Freed between the frames: the next frame's drops start with them.
    rec().mTokenList[0]->setVisible(false);
    rec().mTokenList[2]->setVisible(false);
    before = inUse();
    killInOneFrame(8, 16);
    after = inUse();
    const size_t second = expectTakenInOrder(before, after);
    EXPECT_TRUE(after[0] && after[2]) << "dropped " << second;
    EXPECT_GE(first, 5u) << "too few drops to take every free pickup";
}

} // namespace
