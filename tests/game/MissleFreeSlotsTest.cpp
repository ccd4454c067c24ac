// Which of the player's missiles a fire press takes, asked between frames in
// real battles: the scan reads what the last frame's updates left of the pool
// and only some nodes, and must give exactly the missiles the reuse rule
// gives on the nodes as they are at the press (hidden; more than its own
// unscaled width past either side; exploding, when the pool holds more than
// 30), first come first in pool order.
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "engine/Actions.h"

namespace {

// The reuse rule, on the nodes as they are now.
std::vector<SpriteMissle*> freeByTheRule(const SpriteHelicopter& heli, float visibleWidth) {
    std::vector<SpriteMissle*> free;
    const bool largePool = heli.mMissleList.size() > 30;
    for (const auto& m : heli.mMissleList) {
        const float w = m->getContentSize().width;
        const float x = m->getPositionX();
        if (!m->isVisible() || x > visibleWidth + w || x < -w || (largePool && m->mBoomed)) free.push_back(m.get());
    }
    return free;
}

std::vector<SpriteMissle*> scanned(const SpriteHelicopter& heli, int count) {
    std::vector<SpriteMissle*> slots(static_cast<size_t>(count), nullptr);
    slots.resize(static_cast<size_t>(heli.fillReuseSlots(slots.data(), count)));
    return slots;
}

class MissleFreeSlotsTest : public battletest::BattleTest {
protected:
    // Both waves' first rows in reach of the player's shots, slow to die.
    void setUpWaves(int life) {
        const float W = rec().mVisibleSize.width, H = rec().mVisibleSize.height;
        makePlayerTough();
        SpriteHelicopter* player = rec().mPlayer;
        player->setPosition(0.1f * W, 0.5f * H);
        player->mMisslePayload = 1000000;
        for (int i = 0; i < GameScene::kWave1Slots; ++i) {
            SpriteHelicopter* e = rec().mEnemyWave1[i];
            e->setPosition(W * (0.45f + 0.08f * static_cast<float>(i % 4)),
                           H * (0.2f + 0.15f * static_cast<float>(i / 4)));
            e->setVisible(true);
            e->mSpeedX = 0;
            e->mDive = false;
            e->mLife = e->mMaxLife = life;
        }
        for (SpriteHelicopter* e : rec().mEnemyWave2) e->setVisible(false);
    }
};

// Each scene gives the actions between frames something to change: explosions
// that end (hiding their missile) in a small pool and in a large one, shots
// leaving past the right side, homing shots moved by their curves; and a
// second press in the same gap, which must not take the first one's missiles.
TEST_F(MissleFreeSlotsTest, BetweenFramesTheScanGivesWhatTheRuleGivesOnTheNodes) {
    struct Scene {
        const char* what;
        int volley;     // missiles per press
        int pressEvery; // frames
        bool homing;    // homing shots launched too
        bool largePool; // the pool ends with more than 30
    };
    const Scene scenes[] = {
        {"a small pool: exploding missiles are not free, the explosion's end frees them", 2, 30, false, false},
        {"a large pool: exploding missiles are free", 8, 3, false, true},
        {"homing shots steered along curves among volleys", 5, 4, true, true},
    };
    for (const Scene& sc : scenes) {
        SCOPED_TRACE(sc.what);
        startBattle({.mission = 2, .level = 20});
        setUpWaves(30);
        SpriteHelicopter* player = rec().mPlayer;
        player->mMissleNumber = sc.volley;
        const float W = rec().mVisibleSize.width, H = rec().mVisibleSize.height;

        int stood = 0, frames = 0, exploding = 0, offSide = 0, steered = 0, secondPresses = 0;
        std::string firstFault;
        const auto check = [&](const char* when) {
            const std::vector<SpriteMissle*> expected = freeByTheRule(*player, W);
            const int pool = static_cast<int>(player->mMissleList.size());
            // Every free one, and the first few, as a volley asks.
            for (const int count : {pool, 1, 3, sc.volley}) {
                const std::vector<SpriteMissle*> got = scanned(*player, count);
                const std::vector<SpriteMissle*> want(expected.begin(),
                                                      expected.begin() + std::min<size_t>(expected.size(), count));
                if (got != want && firstFault.empty())
                    firstFault = "frame " + std::to_string(frames) + ", " + when + ", " + std::to_string(count) +
                                 " asked: " + std::to_string(got.size()) + " given, " + std::to_string(want.size()) +
                                 " by the rule, or others";
            }
        };
        for (int f = 0; f < 400; ++f, ++frames) {
            stood += player->hotStandsBetweenFrames() ? 1 : 0;
            for (const auto& m : player->mMissleList) {
                exploding += m->isVisible() && m->mBoomed ? 1 : 0;
                const float w = m->getContentSize().width;
                offSide += m->isVisible() && !m->mBoomed && (m->getPositionX() > W + w) ? 1 : 0;
                steered += m->isVisible() && m->mAimed ? 1 : 0;
            }
            check("before the press");
            if (f % sc.pressEvery == 0) {
                battle->menuFireCallback(nullptr);
                check("after a press");
                if (f % (2 * sc.pressEvery) == 0) {
                    battle->menuFireCallback(nullptr);
                    ++secondPresses;
                    check("after a second press");
                }
            }
            if (sc.homing && f % 6 == 0)
                player->addMissle(nullptr, rec().mRedMissleFrames, 0.2f * W, 0.3f * H, 1, true, false);
            engine::sceneManager().stepFrame();
        }
        EXPECT_EQ(firstFault, "");
        EXPECT_GT(stood, frames * 9 / 10) << "the scan did not read the hot state in most gaps";
        EXPECT_EQ(player->mMissleList.size() > 30, sc.largePool) << player->mMissleList.size();
        EXPECT_GT(exploding, 20);
        EXPECT_GT(offSide, 0) << "no shot was seen past the right side before being hidden";
        EXPECT_GT(secondPresses, 5);
        EXPECT_EQ(steered > 0, sc.homing);
    }
}

// A homing missile the updates left in the middle of the screen is moved
// past the right side in one step of the actions (as a fast curve may): the
// scan between frames finds it free. An unsteerable one beside it, which only
// its own step moves, is not.
TEST_F(MissleFreeSlotsTest, AHomingMissleMovedPastASideByItsActionIsFree) {
    startBattle();
    setUpWaves(1000000);
    for (SpriteHelicopter* e : rec().mEnemyWave1) e->setVisible(false); // nothing steers or is hit
    SpriteHelicopter* player = rec().mPlayer;
    const float W = rec().mVisibleSize.width, H = rec().mVisibleSize.height;
    std::vector<SpriteMissle*> pool;
    for (int i = 0; i < 8; ++i) {
        SpriteMissle* m = player->addMissle(nullptr, rec().mRedMissleFrames, 0.3f * W, 0.1f * H + static_cast<float>(i),
                                            1, i == 5, false);
        ASSERT_NE(m, nullptr);
        m->mSpeedX = 0;
        pool.push_back(m);
    }
    SpriteMissle* homing = pool[5];
    SpriteMissle* plain = pool[6];
    engine::sceneManager().stepFrame();
    ASSERT_TRUE(player->hotStandsBetweenFrames());
    EXPECT_TRUE(scanned(*player, 8).empty());

    const float past = W + 3 * homing->getContentSize().width;
    homing->runAction(engine::MoveTo::create(1.0f / 60, engine::Vec2(past, 0.5f * H)).get());
    engine::sceneManager().stepFrame();
    ASSERT_TRUE(player->hotStandsBetweenFrames());
    ASSERT_EQ(homing->getPositionX(), past) << "the move took more than one step";
    EXPECT_EQ(scanned(*player, 8), std::vector<SpriteMissle*>{homing});
    EXPECT_EQ(scanned(*player, 1), std::vector<SpriteMissle*>{homing});
    EXPECT_NE(plain->getPositionX(), past);
}

// The hot state stands only in the gap right after the updates that made it:
// a frame without the battle's updates, or a step made by hand outside them,
// leaves the scan to the nodes, which it then reads as they are.
TEST_F(MissleFreeSlotsTest, OutsideTheGapAfterTheUpdatesTheNodesAreRead) {
    struct Case {
        const char* what;
        bool frozenFrame; // one more frame, the battle's updates not run
        bool stepByHand;  // the missiles' step called outside the updates
    };
    const Case cases[] = {
        {"a frame without the battle's updates", true, false},
        {"the missiles' step called by hand between frames", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startBattle();
        setUpWaves(1000000);
        for (SpriteHelicopter* e : rec().mEnemyWave1) e->setVisible(false);
        SpriteHelicopter* player = rec().mPlayer;
        const float W = rec().mVisibleSize.width, H = rec().mVisibleSize.height;
        SpriteMissle* m = player->addMissle(nullptr, rec().mRedMissleFrames, 0.5f * W, 0.5f * H, 1, false, false);
        ASSERT_NE(m, nullptr);
        m->mSpeedX = 0;
        engine::sceneManager().stepFrame();
        ASSERT_TRUE(player->hotStandsBetweenFrames());
        ASSERT_TRUE(scanned(*player, 1).empty());

        if (c.frozenFrame) {
            freezeLoop();
            engine::sceneManager().stepFrame();
        }
        if (c.stepByHand) player->updateHeliAndMissle();
        EXPECT_FALSE(player->hotStandsBetweenFrames());
        // Changed where nothing keeps the hot state: read from the node.
        m->setPositionX(-2 * m->getContentSize().width);
        EXPECT_EQ(scanned(*player, 1), std::vector<SpriteMissle*>{m});
        m->setPositionX(0.5f * W);
        EXPECT_TRUE(scanned(*player, 1).empty());
    }
}

} // namespace
