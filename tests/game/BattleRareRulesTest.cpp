// The battle's less travelled rules: what the saved file holds right after a
// boss's death and right after a resume, which kills drop pickups, where the
// entering boss stops, which boss missiles a piercing shot clears, and when a
// missile that left the screen is free again, at battle scales other than 1.
// The battles run through their own frames and calls; where a test must put a
// helicopter or a missile somewhere, it does so through Arrange below.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleView.h"
#include "EntryScene.h"
#include "GameOverScene.h"
#include "GameScene.h"
#include "GameTestSupport.h"
#include "MyUtil.h"
#include "SavedKeys.h"
#include "engine/Random.h"

namespace {

engine::PlatformOptions optionsFor(engine::Size visible, const std::string& storePath = {}) {
    engine::PlatformOptions options = gametest::TestPlatform::defaultOptions();
    options.visibleSize = visible;
    options.storePath = storePath;
    return options;
}

std::string sizeName(engine::Size size) {
    return std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
}

void stepFrames(int n) {
    for (int i = 0; i < n; ++i) engine::sceneManager().stepFrame();
}

// A store file of its own for one case, with no backup left by an earlier one.
std::string freshFile(const std::string& name) {
    const std::string path = gametest::TestPlatform::freshStorePath(name);
    std::remove((path + ".bak").c_str());
    return path;
}

// A player who has played before: every key a battle reads holds a checked
// value, and the file is written.
void savePlayer(int32_t mission, int32_t level, int32_t completed) {
    MyUtil::setInt(SavedKeys::START_MISSION_INDEX, mission);
    MyUtil::setInt(SavedKeys::COMPLETED_MISSION_COUNT, completed);
    MyUtil::setInt(SavedKeys::SELECT_HELI, 0);
    MyUtil::setInt(SavedKeys::levelOf(0), level);
    MyUtil::setInt(SavedKeys::GOLD_NUM, 100);
    for (const char* key : {SavedKeys::KEY_TOTAL, SavedKeys::KEY_SCORE, SavedKeys::KEY_BEST,
                            SavedKeys::KEY_NEW_BEST, SavedKeys::UPGRADE_HELI_INDEX})
        MyUtil::setInt(key, 0);
    engine::store().flush();
}

// The battle a scene switch asked for (or `scene`), running.
struct RunningBattle {
    engine::RefPtr<engine::Scene> scene;
    GameScene* game = nullptr;
    BattleView view() const { return BattleView(*game); }
};

RunningBattle run(engine::RefPtr<engine::Scene> scene) {
    RunningBattle b;
    b.scene = scene;
    engine::sceneManager().runWithScene(scene.get());
    b.game = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
    EXPECT_NE(b.game, nullptr);
    return b;
}

RunningBattle startBattle(int32_t mission, int32_t level) {
    savePlayer(mission, level, 0);
    return run(GameScene::createScene());
}

// The battle's missile frames, by their names.
MyUtil::FrameList missleFrames(const char* stem) {
    MyUtil::FrameList frames;
    for (int d = 1; d <= 4; ++d)
        if (engine::SpriteFrame* f = engine::frameCache().frame(stem + std::to_string(d) + ".png")) frames.push_back(f);
    EXPECT_EQ(frames.size(), 4u) << stem;
    return frames;
}

// The only state these tests set by hand: where a helicopter or a missile is,
// and a missile launched by a helicopter at a chosen point.
struct Arrange {
    static void put(const engine::Node* node, float x, float y) {
        const_cast<engine::Node*>(node)->setPosition(x, y);
    }
    static SpriteMissle* launch(const SpriteHelicopter& from, const MyUtil::FrameList& frames, float x, float y,
                                int damage, bool piercing) {
        return const_cast<SpriteHelicopter&>(from).addMissle(nullptr, frames, x, y, damage, false, piercing);
    }
};

// A checked key as the file on disk holds it: its value, when its checksum
// text is the one the game keeps beside that value; -1 when absent or broken.
int32_t onDisk(const std::string& path, const std::string& key) {
    engine::KeyValueStore disk(path);
    const std::string checksum = key + SavedKeys::CHECKSUM_SUFFIX;
    if (!disk.hasKey(key) || !disk.hasKey(checksum)) return -1;
    if (disk.getText(checksum) != engine::store().getText(checksum)) return -1;
    if (disk.getInt(key) != engine::store().getInt(key)) return -1;
    return disk.getInt(key);
}

// --- What is saved at which moment ---------------------------------------------------

// A destroyed boss of row b records (b + 1) / 2 completed missions in the file
// at once: boss rows of a stage started at mission m come as 2m, 2m, 2m + 1,
// then 2m + 2 with the next stage. Nothing else is flushed meanwhile, so the
// file read right after the death is what a process stopped then keeps.
TEST(SavedMoments, TheFileHoldsTheCompletedMissionRightAfterTheBossDies) {
    struct Case {
        int32_t mission;
        int bossesDown;
        int32_t completed; // on disk afterwards
    };
    const Case cases[] = {
        {0, 1, 0}, // row 0: (0 + 1) / 2 = 0, not above the saved 0
        {0, 2, 0}, // rows 0, 0
        {0, 3, 1}, // rows 0, 0, 1: the real boss completes mission 0
        {0, 6, 2}, // rows 0, 0, 1, 2, 2, 3
        {3, 1, 3}, // row 6: (6 + 1) / 2 = 3
        {3, 2, 3}, // rows 6, 6
        {3, 3, 4}, // row 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + ", bosses " + std::to_string(c.bossesDown));
        const std::string path = freshFile("boss-death-file");
        gametest::TestPlatform env(optionsFor({1136, 640}, path));
        RunningBattle battle = startBattle(c.mission, 0);
        ASSERT_EQ(onDisk(path, SavedKeys::COMPLETED_MISSION_COUNT), 0);
        for (int i = 0; i < c.bossesDown; ++i) battle.game->bossDown();
        EXPECT_EQ(onDisk(path, SavedKeys::COMPLETED_MISSION_COUNT), c.completed);

        // Shot down right after: the battle's end keeps the count.
        battle.game->gameOver();
        stepFrames(120);
        ASSERT_NE(engine::sceneManager().runningScene(), battle.scene.get());
        EXPECT_EQ(onDisk(path, SavedKeys::COMPLETED_MISSION_COUNT), c.completed);
    }
}

// Resume (title or result screen) copies the completed count into the start
// mission and writes the file before the battle starts there.
TEST(SavedMoments, TheFileHoldsTheStartMissionRightAfterAResume) {
    struct Case {
        const char* from;
        int32_t completed;
        void (*press)();
    };
    const Case cases[] = {
        {"title", 3, [] { EntryScene::create()->menuResumeCallback(nullptr); }},
        {"title", 0, [] { EntryScene::create()->menuResumeCallback(nullptr); }},
        {"result screen", 3, [] { GameOverScene::create()->menuResumeCallback(nullptr); }},
        {"result screen", 12, [] { GameOverScene::create()->menuResumeCallback(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ", completed " + std::to_string(c.completed));
        const std::string path = freshFile("resume-file");
        gametest::TestPlatform env(optionsFor({1136, 640}, path));
        savePlayer(7, 0, c.completed); // an older start mission, replaced
        c.press();
        EXPECT_EQ(onDisk(path, SavedKeys::START_MISSION_INDEX), c.completed);
        engine::Scene* next = engine::sceneManager().pendingScene();
        ASSERT_NE(next, nullptr);
        auto* game = dynamic_cast<GameScene*>(next->getChildByTag(GameScene::kLayerTag));
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(env.logged("smi " + std::to_string(c.completed)));
        EXPECT_TRUE(env.logged("mBossIndex " + std::to_string(2 * c.completed)));
    }
}

// --- Pickups by cause of death ---------------------------------------------------------

// One draw r decides a missile- or shield-kill's drop: below 0.6 nothing;
// below 0.7 one missile and one gold; below 0.8 one and two; below 0.95 one
// and three; above, one and four and a life if the player is hurt. A kill
// by ramming the player counts its score and drops nothing.
TEST(PickupsByCause, ShieldKillsDropByTheDrawRammedKillsDropNothing) {
    struct Drop {
        int missles = 0, gold = 0, life = 0;
    };
    const auto dropFor = [](double r) {
        if (r < 0.6) return Drop{};
        if (r < 0.7) return Drop{1, 1, 0};
        if (r < 0.8) return Drop{1, 2, 0};
        if (r < 0.95) return Drop{1, 3, 0};
        return Drop{1, 4, 0}; // the shield leaves the player unhurt
    };
    int shieldDrops = 0;
    for (const engine::Size visible : {engine::Size{1136, 640}, engine::Size{1704, 960}}) {
        for (bool shield : {true, false}) {
            for (uint64_t seed = 1; seed <= 12; ++seed) {
                SCOPED_TRACE(sizeName(visible) + (shield ? " shield" : " ram") + ", seed " + std::to_string(seed));
                gametest::TestPlatform env(optionsFor(visible));
                RunningBattle battle = startBattle(0, 39);
                BattleView view = battle.view();
                if (shield) battle.game->menuShieldCallback(nullptr);
                stepFrames(1);
                // A row-0 enemy (life 1, score 100) that reaches the player's
                // centre in this frame's step of u points.
                const SpriteHelicopter* enemy = view.wave1()[0];
                const float u = static_cast<float>(static_cast<int>(4 * view.scale()));
                Arrange::put(enemy, view.player().getPositionX() + u, view.player().getPositionY());
                const int32_t playerLife = view.player().mLife;
                engine::seedRandom(seed);
                stepFrames(1);
                const uint64_t draws = engine::randomDraws();
                ASSERT_TRUE(enemy->mCrashed);

                int missles = 0, gold = 0, life = 0;
                for (const auto& t : view.tokens()) {
                    missles += t->mType == SpriteToken::TOKEN_MISSLE;
                    gold += t->mType == SpriteToken::TOKEN_GOLD;
                    life += t->mType == SpriteToken::TOKEN_LIFE;
                }
                if (shield) {
                    EXPECT_EQ(view.player().mLife, playerLife);
                    ASSERT_GE(draws, 1u);
                    engine::seedRandom(seed);
                    const Drop want = dropFor(engine::random01());
                    EXPECT_EQ(missles, want.missles);
                    EXPECT_EQ(gold, want.gold);
                    EXPECT_EQ(life, want.life);
                    shieldDrops += want.gold > 0;
                } else {
                    EXPECT_LT(view.player().mLife, playerLife) << "the ram hurts the player";
                    EXPECT_EQ(missles + gold + life, 0);
                }
                EXPECT_TRUE(env.logged("mEnemyIndex 0"));
            }
        }
    }
    EXPECT_GT(shieldDrops, 0) << "no seed made a shield kill drop anything";
}

// --- The boss's entry ------------------------------------------------------------------

// The boss enters from x = trunc(1.5 W) at 5u points a frame (u = (int)(4 s))
// and stops in the first frame it is left of W - hw, hw being half its scaled
// width, or 1.4 times that when a tenth of the width (whole points) is more.
// Mission 0's boss is 74 points wide, mission 14's 240. At 1136 x 640 the
// first stops at 1704 - 31 * 20 = 1084 (left of 1136 - 51.8), the second at
// 1704 - 35 * 20 = 1004 (left of 1136 - 120: 113 is not more than 120).
TEST(BossEntry, StopsAtTheFirstStepInsideTheRightEdge) {
    struct Case {
        int32_t mission;
        engine::Size visible;
        float bossWidth;
        float stop;
    };
    const Case cases[] = {
        {0, {1136, 640}, 74, 1084},  // hw 51.8, steps of 20 from 1704
        {0, {853, 480}, 74, 814},    // s 0.75: hw 38.85, steps of 15 from 1279
        {0, {1704, 960}, 74, 1626},  // s 1.5: hw 77.7, steps of 30 from 2556
        {14, {1136, 640}, 240, 1004}, // hw 120
        {14, {1280, 640}, 240, 1100}, // 128 > 120: hw 168, from 1920
        {14, {853, 480}, 240, 754},   // 85 < 90: hw 90
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sizeName(c.visible) + ", mission " + std::to_string(c.mission));
        gametest::TestPlatform env(optionsFor(c.visible));
        RunningBattle battle = startBattle(c.mission, 39);
        BattleView view = battle.view();
        ASSERT_EQ(view.scale(), c.visible.height / 640);
        const SpriteHelicopter& boss = view.boss();
        ASSERT_EQ(boss.getContentSize().width, c.bossWidth);
        ASSERT_EQ(boss.getPositionX(), std::trunc(1.5f * c.visible.width));
        int frames = 0;
        while (boss.mSpeedX != 0 && frames < 6000) {
            stepFrames(1);
            ++frames;
        }
        ASSERT_LT(frames, 6000) << "the boss never stopped";
        EXPECT_EQ(boss.getPositionX(), c.stop);
        stepFrames(30);
        EXPECT_EQ(boss.getPositionX(), c.stop) << "it stays stopped";
    }
}

// --- Piercing shots against the boss's missiles ---------------------------------------

// A piercing shot of the player clears every ordinary boss missile it touches
// that is still on screen; piercing boss missiles, missiles one width past the
// edge, missiles out of its reach and missiles touched only by an ordinary
// shot fly on.
TEST(PiercingShots, ClearOnlyTheOrdinaryOnScreenBossMisslesTheyTouch) {
    for (const engine::Size visible : {engine::Size{1136, 640}, engine::Size{1704, 960}}) {
        SCOPED_TRACE(sizeName(visible));
        gametest::TestPlatform env(optionsFor(visible));
        RunningBattle battle = startBattle(0, 39);
        BattleView view = battle.view();
        const float s = view.scale(), W = visible.width, H = visible.height;
        const MyUtil::FrameList blue = missleFrames("blue_missle"), red = missleFrames("red_missle11");
        // In this frame the player's shots move 10 s (piercing) or 6 s right,
        // the boss's 6 s (ordinary) or 10 s (piercing) left: each pair below
        // meets when the frame's hit tests run.
        const float y = 0.3f * H;
        SpriteMissle* piercing = Arrange::launch(view.player(), blue, W / 2, y, 12, true);
        SpriteMissle* ordinaryShot = Arrange::launch(view.player(), blue, W / 2, y + 200 * s, 12, false);
        ASSERT_TRUE(piercing && ordinaryShot);
        const float w = piercing->getContentSize().width * s;
        SpriteMissle* beyondShot = Arrange::launch(view.player(), blue, W + 1.5f * w - 10 * s, y, 12, true);
        struct Case {
            const char* what;
            float x, y;
            bool piercingBossMissle;
            bool cleared;
        };
        const Case cases[] = {
            {"ordinary, touched", W / 2 + 16 * s, y, false, true},
            {"piercing, touched", W / 2 + 20 * s, y, true, false},
            {"ordinary, out of reach", W / 2 + 300 * s, y, false, false},
            {"ordinary, touched by an ordinary shot", W / 2 + 12 * s, y + 200 * s, false, false},
            {"ordinary, one and a half widths past the edge", W + 1.5f * w + 6 * s, y, false, false},
        };
        std::vector<SpriteMissle*> bossMissles;
        for (const Case& c : cases) {
            SpriteMissle* b = Arrange::launch(view.boss(), red, c.x, c.y, 5, c.piercingBossMissle);
            ASSERT_NE(b, nullptr);
            bossMissles.push_back(b);
        }
        ASSERT_TRUE(beyondShot);
        stepFrames(1);
        for (size_t i = 0; i < bossMissles.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            EXPECT_EQ(bossMissles[i]->mBoomed, cases[i].cleared);
            EXPECT_EQ(bossMissles[i]->mDamage, cases[i].cleared ? 0 : 5);
        }
        EXPECT_FALSE(piercing->mBoomed) << "a piercing shot flies on";
    }
}

// --- Missile reuse at other battle scales -----------------------------------------------

// A fired missile is free again once its centre is more than its own
// (unscaled) width w past either edge of the screen, whatever the battle's
// scale: the next volley takes it instead of making a new one.
TEST(MissleReuse, FreeOnceAWholeUnscaledWidthPastAnEdgeAtEveryScale) {
    struct Case {
        engine::Size visible;
        float scale;
    };
    const Case sizes[] = {{{853, 480}, 0.75f}, {{1136, 640}, 1.0f}, {{1704, 960}, 1.5f}};
    struct Place {
        float past; // multiples of w beyond the right edge, or (negative) the left
        bool free;
    };
    const Place places[] = {{1.2f, true}, {0.9f, false}, {-1.2f, true}, {-0.9f, false}, {0.2f, false}};
    for (const Case& c : sizes) {
        for (const Place& p : places) {
            SCOPED_TRACE(sizeName(c.visible) + ", " + std::to_string(p.past) + " w");
            gametest::TestPlatform env(optionsFor(c.visible));
            RunningBattle battle = startBattle(0, 0); // two missiles a volley
            BattleView view = battle.view();
            ASSERT_EQ(view.scale(), c.scale);
            battle.game->menuFireCallback(nullptr);
            const auto& pool = view.player().mMissleList;
            ASSERT_EQ(pool.size(), 2u);
            SpriteMissle* m = pool[0].get();
            const float w = m->getContentSize().width;
            const float x = p.past > 0 ? c.visible.width + p.past * w : p.past * w;
            Arrange::put(m, x, 300);
            EXPECT_EQ(view.player().isMissleAvailable(m), p.free);
            battle.game->menuFireCallback(nullptr);
            EXPECT_EQ(pool.size(), p.free ? 3u : 4u);
            EXPECT_EQ(m->getPositionX() != x, p.free) << "a free missile is launched again";
        }
    }
}

// --- Steps and margins at other battle scales -------------------------------------------

// The battle's steps and margins follow its scale s: a wave enemy flies u =
// (int)(4 s) points a frame, the player's shots 6 s, and a shot is put away
// (hidden) once it is more than twice its scaled width w s past an edge:
// the player's after its step, the boss's before it.
TEST(BattleScale, StepsAndOffScreenMarginsFollowTheScale) {
    struct Case {
        engine::Size visible;
        float scale;
        int u;
    };
    const Case cases[] = {{{853, 480}, 0.75f, 3},
                          {{1136, 640}, 1.0f, 4},
                          {{1280, 720}, 1.125f, 4}, // 4.5 truncates
                          {{1704, 960}, 1.5f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(sizeName(c.visible));
        gametest::TestPlatform env(optionsFor(c.visible));
        RunningBattle battle = startBattle(0, 0);
        BattleView view = battle.view();
        const float s = c.scale, W = c.visible.width, H = c.visible.height;
        ASSERT_EQ(view.scale(), s);
        const MyUtil::FrameList blue = missleFrames("blue_missle"), red = missleFrames("red_missle11");
        // Above and below the screen, where nothing can be hit; each placed
        // by its own width (the frame of a shot is drawn at random).
        const auto shot = [&](const SpriteHelicopter& from, const MyUtil::FrameList& frames, float y,
                              float (*x)(float W, float ws, float s)) {
            SpriteMissle* m = Arrange::launch(from, frames, 0, y, 1, false);
            Arrange::put(m, x(W, m->getContentSize().width * s, s), y);
            return m;
        };
        SpriteMissle* probe = shot(view.player(), blue, H + 50, [](float, float, float) { return 0.0f; });
        SpriteMissle* shotIn = shot(view.player(), blue, H + 50,
                                    [](float W, float ws, float s) { return W + 2 * ws - 6 * s - 1; });
        SpriteMissle* shotOut = shot(view.player(), blue, H + 50,
                                     [](float W, float ws, float s) { return W + 2 * ws - 6 * s + 1; });
        SpriteMissle* bossIn = shot(view.boss(), red, -50, [](float, float ws, float) { return -2 * ws + 1; });
        SpriteMissle* bossOut = shot(view.boss(), red, -50, [](float, float ws, float) { return -2 * ws - 1; });
        const float enemyX = view.wave1()[0]->getPositionX();

        stepFrames(1);
        EXPECT_EQ(view.wave1()[0]->getPositionX(), enemyX - c.u);
        EXPECT_EQ(probe->getPositionX(), 6 * s);
        EXPECT_TRUE(shotIn->isVisible());
        EXPECT_FALSE(shotOut->isVisible());
        EXPECT_TRUE(bossIn->isVisible());
        EXPECT_FALSE(bossOut->isVisible());
    }
}

} // namespace
