// The player's missiles' hot state (the flat copy the battle's passes read
// instead of the nodes) against the nodes themselves, checked inside the
// frame's updates right after the battle's own step, and again after shots
// launched there; and the missile grid forgetting the missiles that explode.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "MissleGrid.h"
#include "engine/FrameCache.h"

namespace {

// Runs right after the battle in each frame's updates: what the hot state
// claims there must be what the nodes say.
class HotStateChecker : public engine::Node {
public:
    HotStateChecker(SpriteHelicopter* player, const MyUtil::FrameList& frames, bool launches)
        : mPlayer(player), mFrames(frames), mLaunches(launches) {}

    void update(float) override {
        ++updates;
        if (!mPlayer->hotMisslesCurrent()) return;
        ++current;
        note(mPlayer->hotMisslesFault());
        if (!mLaunches || updates % 5 != 0) return;
        // Shots launched here, once into a free slot and once into a new
        // one: the rest of the frame's updates would read them.
        SpriteMissle* freeSlot = nullptr;
        for (const auto& m : mPlayer->mMissleList)
            if (mPlayer->isMissleAvailable(m.get())) {
                freeSlot = m.get();
                break;
            }
        if (freeSlot != nullptr) mPlayer->addMissle(freeSlot, mFrames, 300, 200, 1, true, false);
        mPlayer->addMissle(nullptr, mFrames, 320, 260, 3, false, true);
        ++launched;
        if (!mPlayer->hotMisslesCurrent()) note("a launch inside the frame left the hot state stale");
        note(mPlayer->hotMisslesFault());
    }

    int updates = 0, current = 0, launched = 0;
    std::string firstFault;

private:
    void note(const std::string& fault) {
        if (firstFault.empty() && !fault.empty()) firstFault = "frame " + std::to_string(updates) + ": " + fault;
    }
    SpriteHelicopter* mPlayer;
    MyUtil::FrameList mFrames;
    bool mLaunches;
};

class MissleHotStateTest : public battletest::BattleTest {
protected:
    // How far the player's missiles got: exploded (and on screen), and hidden.
    struct Spent {
        int boomed = 0, hidden = 0;
    };
    Spent spent() const {
        Spent n;
        for (const auto& m : rec().mPlayer->mMissleList) {
            n.boomed += m->mBoomed ? 1 : 0;
            n.hidden += m->isVisible() ? 0 : 1;
        }
        return n;
    }
};

// Every scene gives each writer of the battle something to do: hits that
// explode missiles (and some that pierce on), shots that fly off screen and
// are hidden, steered ones moved by their curves, launches between frames
// and inside them, and a boss in reach or far off.
TEST_F(MissleHotStateTest, MatchesTheNodesInEveryFrameOfTheUpdates) {
    struct Scene {
        const char* what;
        bool bossInFront;
        bool piercing;    // special attacks between frames as well as volleys
        bool launchesInFrame;
        bool bossHidden; // on screen, so no enemy list runs, but hidden
    };
    const Scene scenes[] = {
        {"volleys into the waves", false, false, false, false},
        {"volleys and piercing shots into the waves", false, true, true, false},
        {"volleys and piercing shots into the boss", true, true, true, false},
        {"volleys into the boss", true, false, false, false},
        {"volleys past a hidden boss: only the settle against it hides them", true, false, true, true},
    };
    for (const Scene& sc : scenes) {
        SCOPED_TRACE(sc.what);
        startBattle({.mission = 2, .level = 20});
        makePlayerTough();
        SpriteHelicopter* player = rec().mPlayer;
        const float W = rec().mVisibleSize.width, H = rec().mVisibleSize.height;
        player->setPosition(0.1f * W, 0.5f * H);
        player->mMisslePayload = 1000000;
        player->mMissleNumber = 8;
        for (int i = 0; i < GameScene::kWave1Slots; ++i) {
            SpriteHelicopter* e = rec().mEnemyWave1[i];
            e->setPosition(W * (0.45f + 0.08f * static_cast<float>(i % 4)),
                           H * (0.2f + 0.15f * static_cast<float>(i / 4)));
            e->setVisible(!sc.bossInFront);
            e->mSpeedX = 0;
            e->mDive = false;
            e->mLife = e->mMaxLife = 40;
        }
        for (SpriteHelicopter* e : rec().mEnemyWave2) e->setVisible(false);
        SpriteHelicopter* boss = rec().mBoss;
        if (sc.bossInFront) {
            boss->setPosition(0.8f * W, 0.5f * H);
            boss->mLife = boss->mMaxLife = 1000000;
            boss->setVisible(!sc.bossHidden);
        }

        auto checker = engine::RefPtr<HotStateChecker>(
            new HotStateChecker(player, rec().mRedMissleFrames, sc.launchesInFrame));
        scene->addChild(checker.get());
        checker->scheduleUpdate();

        constexpr int kFrames = 300;
        for (int f = 0; f < kFrames; ++f) {
            if (f % 4 == 0) battle->menuFireCallback(nullptr);
            if (sc.piercing && f % 9 == 0) player->bigFire();
            // Homing shots between frames, steered at whatever is in view.
            if (f % 6 == 0) player->addMissle(nullptr, rec().mRedMissleFrames, 0.2f * W, 0.3f * H, 1, true, false);
            if (sc.bossInFront) boss->setPosition(0.8f * W, 0.5f * H);
            engine::sceneManager().stepFrame();
        }
        checker->unscheduleUpdate();

        EXPECT_EQ(checker->firstFault, "");
        EXPECT_EQ(checker->current, kFrames) << "the hot state did not stand in every frame";
        if (sc.launchesInFrame) {
            EXPECT_GT(checker->launched, 0);
        }
        const Spent n = spent();
        EXPECT_GT(n.boomed + n.hidden, 20) << "too little happened to the missiles to mean something";
        bool steered = false;
        for (const auto& m : player->mMissleList) steered = steered || m->mAimed;
        // A hidden boss draws none.
        EXPECT_EQ(steered, !sc.bossHidden);
    }
}

// Outside a frame's updates nothing keeps the hot state: a missile changed
// there (by a test, a fire press, the actions between frames) is read as it
// now is.
TEST_F(MissleHotStateTest, OutsideTheUpdatesIsReadAsTheNodesAreNow) {
    startBattle();
    freezeLoop();
    SpriteHelicopter* player = rec().mPlayer;
    SpriteMissle* a = player->addMissle(nullptr, rec().mRedMissleFrames, 100, 100, 1, false, false);
    SpriteMissle* b = player->addMissle(nullptr, rec().mRedMissleFrames, 200, 120, 1, true, true);
    ASSERT_TRUE(a && b);
    player->updateHeliAndMissle();
    a->setPosition(410, 220);
    b->setVisible(false);
    const std::vector<MissleHot>& hot = player->hotMissles();
    ASSERT_EQ(hot.size(), player->mMissleList.size());
    const MissleHot& ha = hot[a->mPoolIndex];
    EXPECT_EQ(ha.x, 410);
    EXPECT_EQ(ha.y, 220);
    EXPECT_TRUE(ha.visible);
    EXPECT_FALSE(hot[b->mPoolIndex].visible);
    EXPECT_FALSE(player->hotMisslesCurrent());
    EXPECT_EQ(player->hotMisslesFault(), "") << "outside the updates there is nothing to hold it to";
}

// Inside real frames, with the boss just above the screen (so the waves are
// shot at and their lists run first): a piercing missile's reach holds for
// the missiles after it in pool order, however far it is from the boss.
TEST_F(MissleHotStateTest, APiercingReachHoldsForTheMisslesAfterItInFrames) {
    struct Case {
        const char* what;
        bool piercingBefore, piercingAfter;
        bool hit;
    };
    const Case cases[] = {
        {"alone, beyond the reach of normal missiles", false, false, false},
        {"after a piercing one", true, false, true},
        {"before a piercing one", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startBattle();
        makePlayerTough();
        const float s = rec().mScale;
        const float W = rec().mVisibleSize.width, H = rec().mVisibleSize.height;
        // One blue frame, low and wide: the reach of normal missiles takes
        // its height sideways, a piercing one its own width.
        engine::SpriteFrame* low = engine::frameCache().frame("blue_missle1.png");
        ASSERT_NE(low, nullptr);
        setBlueMissleFrames({engine::RefPtr<engine::SpriteFrame>(low)});
        SpriteHelicopter* boss = rec().mBoss;
        boss->mLife = boss->mMaxLife = 1000;
        const float bw = boss->getContentSize().width * s / 2;
        const float bh = boss->getContentSize().height * s / 2;
        const engine::Vec2 at(0.6f * W, H + 3 * bh);
        boss->setPosition(at);
        ASSERT_FALSE(MyUtil::inScreen(boss, rec().mVisibleSize));
        for (SpriteHelicopter* e : rec().mEnemyWave1) e->setVisible(false);
        for (SpriteHelicopter* e : rec().mEnemyWave2) e->setVisible(false);

        const auto launch = [this](float x, float y, bool piercing) {
            SpriteMissle* m = rec().mPlayer->addMissle(nullptr, {engine::RefPtr<engine::SpriteFrame>(
                                                                    engine::frameCache().frame("blue_missle1.png"))},
                                                       x, y, 12, false, piercing);
            m->mSpeedX = 0; // stays where the test put it
            return m;
        };
        const float normalReach = bw + low->rect().size.height * s / 2 - static_cast<float>(rec().mHitInsetX);
        const float piercingReach = low->rect().size.width * s / 2 + bw - static_cast<float>(rec().mHitInsetX);
        // Whole points beyond the one, well inside the other.
        const float dx = std::trunc(normalReach) + 1;
        ASSERT_LT(dx + 1, piercingReach);
        if (c.piercingBefore) launch(at.x - 3 * bw - 200, at.y, true);
        SpriteMissle* m = launch(at.x - dx, at.y, false);
        if (c.piercingAfter) launch(at.x - 3 * bw - 200, at.y, true);

        engine::sceneManager().stepFrame();
        EXPECT_EQ(m->mBoomed, c.hit);
        EXPECT_EQ(boss->mLife, c.hit ? 988 : 1000);
    }
}

// Inside real frames the first enemy list hides the player's missiles that
// are more than two scaled widths past either side of the screen, and only
// those, at several scales.
TEST_F(MissleHotStateTest, InFramesMisslesMoreThanTwoWidthsPastASideAreHidden) {
    for (const float scale : {1.0f, 0.61f, 1.37f}) {
        SCOPED_TRACE(scale);
        startBattle();
        makePlayerTough();
        setScale(scale);
        const float s = rec().mScale;
        const float W = rec().mVisibleSize.width, H = rec().mVisibleSize.height;
        struct Case {
            const char* what;
            float widthsPast; // past the side, in scaled widths (negative: inside)
            bool right;
            bool hidden;
        };
        const Case cases[] = {
            {"left, a point beyond two widths", 2, false, true},
            {"left, a point within two widths", 2, false, false},
            {"left, just past the side", 0.01f, false, false},
            {"left, inside", -3, false, false},
            {"right, a point beyond two widths", 2, true, true},
            {"right, a point within two widths", 2, true, false},
            {"right, half a width past the side", 0.5f, true, false},
            {"right, inside", -1, true, false},
            {"right, far beyond", 40, true, true},
        };
        std::vector<SpriteMissle*> shots;
        for (const Case& c : cases) {
            SpriteMissle* m = rec().mPlayer->addMissle(nullptr, rec().mRedMissleFrames, 0, 0.9f * H, 1, false, false);
            ASSERT_NE(m, nullptr);
            m->mSpeedX = 0; // stays where the test put it
            const float w = m->getContentSize().width * s;
            // The two cases at two widths sit a point either side of the edge.
            const bool beyond = c.widthsPast == 2 && c.hidden;
            const bool within = c.widthsPast == 2 && !c.hidden;
            const float past = c.widthsPast * w + (beyond ? 1.0f : within ? -1.0f : 0.0f);
            m->setPositionX(c.right ? W + past : -past);
            shots.push_back(m);
        }
        engine::sceneManager().stepFrame();
        for (size_t i = 0; i < shots.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            EXPECT_EQ(shots[i]->isVisible(), !cases[i].hidden);
        }
    }
}

// Runs after the battle in each frame's updates: a shot onto an escort, then
// the escorts' list, the first of the frame to hit-test.
class LaunchThenList : public engine::Node {
public:
    LaunchThenList(GameScene* battle, const MyUtil::FrameList& frames) : mBattle(battle), mFrames(frames) {}
    void update(float) override {
        const BattleRecord& r = mBattle->record();
        SpriteHelicopter* escort = r.mBossGuards[0];
        // Into a free slot of the pool, so that the pool stays as large.
        SpriteMissle* slot = nullptr;
        if (r.mPlayer->fillReuseSlots(&slot, 1) != 1) return;
        shot = r.mPlayer->addMissle(slot, mFrames, escort->getPositionX(), escort->getPositionY(), 5, false, false);
        if (shot != nullptr) shot->mSpeedX = 0;
        mBattle->updateEnemyList(r.mBossGuards, 1);
        unscheduleUpdate();
    }
    SpriteMissle* shot = nullptr;

private:
    GameScene* mBattle;
    MyUtil::FrameList mFrames;
};

// The battle's step sorts the player's missiles for the frame's grid as they
// move; a shot launched after it, before the first list that hit-tests, is in
// that list's grid all the same.
TEST_F(MissleHotStateTest, AShotLaunchedAfterTheStepIsInTheFirstListsGrid) {
    startBattle({.mission = 8});
    makePlayerTough();
    stepFrames(1);
    const float W = rec().mVisibleSize.width, H = rec().mVisibleSize.height;
    for (SpriteHelicopter* e : rec().mEnemyWave1) e->setVisible(false);
    for (SpriteHelicopter* e : rec().mEnemyWave2) e->setVisible(false);
    // On screen but hidden: the waves are not hit-tested and the escorts not run.
    SpriteHelicopter* boss = rec().mBoss;
    boss->setPosition(0.8f * W, 0.5f * H);
    boss->setVisible(false);
    SpriteHelicopter* escort = rec().mBossGuards[0];
    escort->setPosition(0.5f * W, 0.3f * H);
    escort->setVisible(true);
    escort->mCrashed = false;
    escort->mSpeedX = 0;
    escort->mDive = false;
    escort->mLife = escort->mMaxLife = 1000;
    // Missiles the step sorts, none near the escort.
    for (int i = 0; i < 40; ++i) {
        SpriteMissle* m = rec().mPlayer->addMissle(nullptr, rec().mRedMissleFrames, 0.2f * W,
                                                   0.9f * H - static_cast<float>(i), 1, false, false);
        ASSERT_NE(m, nullptr);
        m->mSpeedX = 0;
        if (i == 7) m->setVisible(false);
    }
    const size_t pool = rec().mPlayer->mMissleList.size();
    auto after = engine::RefPtr<LaunchThenList>(new LaunchThenList(battle, rec().mRedMissleFrames));
    scene->addChild(after.get());
    after->scheduleUpdate();
    stepFrames(1);
    ASSERT_NE(after->shot, nullptr);
    EXPECT_EQ(rec().mPlayer->mMissleList.size(), pool);
    EXPECT_TRUE(after->shot->mBoomed);
    EXPECT_EQ(escort->mLife, 995);
}

// --- The grid forgetting missiles -----------------------------------------------------

MissleHot at(float x, float y, bool visible = true, bool boomed = false) {
    MissleHot h;
    h.x = x;
    h.y = y;
    h.width = 20;
    h.height = 10;
    h.visible = visible;
    h.boomed = boomed;
    return h;
}

std::vector<uint32_t> found(const MissleGrid& grid, float left, float right, float bottom, float top) {
    std::vector<uint32_t> out;
    grid.query(left, right, bottom, top, out);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(MissleGridForget, AForgottenMissleIsInNoLaterQueryAndTheOthersStay) {
    // Six missiles: 0-3 inside the box (0..100, 0..100), 4 hidden inside it,
    // 5 far beyond the bucketed range (a stray every query looks at).
    const std::vector<MissleHot> pool = {at(10, 10), at(50, 50), at(90, 20), at(60, 95),
                                         at(30, 30, false), at(5e6f, 50)};
    struct Case {
        const char* what;
        std::vector<uint32_t> forgotten;
        std::vector<uint32_t> inBox;
        std::vector<uint32_t> stray;
    };
    const Case cases[] = {
        {"nothing forgotten", {}, {0, 1, 2, 3}, {5}},
        {"one inside", {1}, {0, 2, 3}, {5}},
        {"the first and the last of a cell row", {0, 3}, {1, 2}, {5}},
        {"a hidden one, never indexed", {4}, {0, 1, 2, 3}, {5}},
        {"an index beyond the pool", {77}, {0, 1, 2, 3}, {5}},
        {"the stray", {5}, {0, 1, 2, 3}, {}},
        {"twice the same", {2, 2}, {0, 1, 3}, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MissleGrid grid;
        grid.build(pool, 8); // cells far narrower than the box
        for (uint32_t i : c.forgotten) grid.forget(i);
        EXPECT_EQ(found(grid, 0, 100, 0, 100), c.inBox);
        EXPECT_EQ(found(grid, 4.9e6f, 5.1e6f, 0, 100), c.stray);
    }
}

TEST(MissleGridForget, ABuildRemembersEveryMissleAgain) {
    MissleGrid grid;
    std::vector<MissleHot> pool = {at(10, 10), at(50, 50), at(90, 20)};
    grid.build(pool, 48);
    grid.forget(1);
    grid.forget(2);
    // Built again with missile 2 exploded and the others moved: 1 is back,
    // 2 is not indexed, and forgetting 0 takes only 0 wherever it lies now.
    pool = {at(70, 70), at(20, 80), at(40, 40, true, true)};
    grid.build(pool, 48);
    EXPECT_EQ(found(grid, 0, 100, 0, 100), (std::vector<uint32_t>{0, 1}));
    grid.forget(0);
    EXPECT_EQ(found(grid, 0, 100, 0, 100), (std::vector<uint32_t>{1}));
}

// A query around each missile alone finds it, wherever in the pool the
// missiles at the edges of their spread stand: first, last or between.
TEST(MissleGridEdges, EachMissleIsFoundInABoxAroundItWhereverTheOutermostStandInThePool) {
    const std::vector<std::vector<MissleHot>> pools = {
        // The rightmost last, the leftmost first.
        {at(-40, 300), at(200, 10), at(500, 620), at(900, 320)},
        // The rightmost first, the topmost last.
        {at(950, 200), at(10, 40), at(400, 100), at(600, 630)},
        // The lowest last, the leftmost between.
        {at(300, 300), at(-200, 200), at(700, 500), at(450, -35)},
        // One missile only.
        {at(123, 456)},
    };
    for (size_t p = 0; p < pools.size(); ++p) {
        SCOPED_TRACE("pool " + std::to_string(p));
        MissleGrid grid;
        grid.build(pools[p], 48);
        for (uint32_t i = 0; i < pools[p].size(); ++i) {
            const float x = pools[p][i].x, y = pools[p][i].y;
            EXPECT_EQ(found(grid, x - 1, x + 1, y - 1, y + 1), (std::vector<uint32_t>{i})) << "missile " << i;
        }
    }
}

// A query with a test of its own gives, of the missiles in its box, those
// whose place and size as indexed pass it: never one forgotten or outside
// the box, strays included.
TEST(MissleGridQueryWhere, GivesTheMisslesOfTheBoxThatPassTheTestOnTheirPlaceAndSize) {
    std::vector<MissleHot> pool = {at(10, 10), at(50, 50), at(90, 20), at(60, 95), at(150, 50), at(5e6f, 50)};
    pool[1].width = 30;  // the wide ones: 1 and 3
    pool[3].width = 40;
    pool[2].height = 12; // a tall one: 2
    pool[5].width = 35;  // a wide stray
    struct Case {
        const char* what;
        std::vector<uint32_t> forgotten;
        float left, right, bottom, top;
        bool wide; // the test: wider than 25, else taller than 11
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"the wide ones of the box", {}, 0, 100, 0, 100, true, {1, 3}},
        {"the tall one of the box", {}, 0, 100, 0, 100, false, {2}},
        {"a wide one forgotten", {3}, 0, 100, 0, 100, true, {1}},
        {"a box holding one wide one", {}, 40, 70, 40, 60, true, {1}},
        {"the wide one outside every box", {}, 100, 200, 0, 100, true, {}},
        {"the stray passes as the others", {}, 4.9e6f, 5.1e6f, 0, 100, true, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MissleGrid grid;
        grid.build(pool, 8);
        for (uint32_t i : c.forgotten) grid.forget(i);
        std::vector<uint32_t> out;
        std::vector<std::pair<float, float>> seenSizes;
        grid.queryWhere(c.left, c.right, c.bottom, c.top,
                        [&](float, float, float width, float height) {
                            seenSizes.emplace_back(width, height);
                            return c.wide ? width > 25 : height > 11;
                        },
                        out);
        std::sort(out.begin(), out.end());
        EXPECT_EQ(out, c.expected);
        // The test is asked only of missiles inside the box, with their sizes as indexed.
        for (const std::pair<float, float>& size : seenSizes) {
            const bool known = std::any_of(pool.begin(), pool.end(), [&](const MissleHot& m) {
                return m.width == size.first && m.height == size.second;
            });
            EXPECT_TRUE(known) << size.first << " x " << size.second;
        }
    }
}

} // namespace
