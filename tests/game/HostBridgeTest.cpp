// The application object and the host bridge: start-up, the outgoing calls
// with their log lines, and the gold grant with its hand-over to the main
// thread.
#include <atomic>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EntryScene.h"
#include "GameApp.h"
#include "GameTestSupport.h"
#include "HostBridge.h"
#include "MyUtil.h"
#include "SavedKeys.h"
#include "StoreScene.h"
#include "UpgradeScene.h"

namespace {

// A bridge whose lookup succeeds or fails as told and may hand back a null
// method handle; it records what was called.
class ScriptedBridge : public engine::JavaBridge {
public:
    bool found = true, nullHandle = false;
    std::vector<std::string> lookups, calls;
    bool getStaticMethodInfo(engine::StaticMethodInfo& info, const std::string& classPath,
                             const std::string& method, const std::string& signature) override {
        lookups.push_back(classPath + "." + method + signature);
        if (!found) return false;
        info.env = this;
        info.methodId = nullHandle ? nullptr : this;
        return true;
    }
    void callStaticVoid(const engine::StaticMethodInfo&) override { calls.push_back("()"); }
    void callStaticVoid(const engine::StaticMethodInfo&, int32_t a, int32_t b, int32_t c, int32_t d) override {
        calls.push_back("(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
                        std::to_string(d) + ")");
    }
};

struct BridgeEnv {
    BridgeEnv() {
        auto b = std::make_unique<ScriptedBridge>();
        bridge = b.get();
        platform = std::make_unique<engine::Platform>(gametest::TestPlatform::defaultOptions(), nullptr,
                                                      std::move(b));
        engine::setLogToStdout(false);
        engine::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    ~BridgeEnv() {
        engine::setLogSink(nullptr);
        engine::setLogToStdout(true);
    }
    ScriptedBridge* bridge;
    std::unique_ptr<engine::Platform> platform;
    std::vector<std::string> log;
};

struct OutgoingCall {
    const char* name;
    const char* signature;
    void (*call)();
};

const OutgoingCall kCalls[] = {
    {"showRank", "(IIII)V", [] { showRank(1, 2, 3, 4); }},
    {"showAds2", "()V", [] { showAds2(); }},
    {"hideAds2", "()V", [] { hideAds2(); }},
    {"shareGame", "()V", [] { shareGame(); }},
    {"rateGame", "()V", [] { rateGame(); }},
    {"hideProduct", "()V", [] { hideProduct(); }},
    {"showProduct", "()V", [] { showProduct(); }},
};

} // namespace

TEST(HostBridge, EachCallLogsItsLookupAndCall) {
    for (const OutgoingCall& c : kCalls) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        {
            BridgeEnv env;
            c.call();
            EXPECT_EQ(env.bridge->lookups,
                      std::vector<std::string>{std::string("org/lumora/cpp/AppActivity.") + c.name + c.signature});
            EXPECT_EQ(env.log, (std::vector<std::string>{name + " function", "function " + name + "() was called"}));
            EXPECT_EQ(env.bridge->calls,
                      std::vector<std::string>{name == "showRank" ? "(1,2,3,4)" : "()"});
        }
        {
            BridgeEnv env;
            env.bridge->found = false;
            c.call();
            EXPECT_EQ(env.log, std::vector<std::string>{"function " + name + " was not found"});
            EXPECT_TRUE(env.bridge->calls.empty());
        }
        {
            BridgeEnv env;
            env.bridge->nullHandle = true;
            c.call();
            EXPECT_EQ(env.log,
                      (std::vector<std::string>{name + " function", "function " + name + " was not called"}));
            EXPECT_TRUE(env.bridge->calls.empty());
        }
    }
}

TEST(HostBridge, RecordingHostCanLackMethods) {
    gametest::TestPlatform env;
    auto& bridge = dynamic_cast<engine::RegistryJavaBridge&>(env.platform().javaBridge());
    engine::RecordingJavaHost host;
    std::vector<std::pair<std::string, std::string>> offered;
    for (const auto& method : hostActivityMethods())
        if (method.first != "showAds2") offered.push_back(method);
    host.attach(bridge, kHostActivityClass, offered);
    showAds2();
    hideAds2();
    showRank(5, 6, 7, 8);
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"hideAds2()", "showRank(5,6,7,8)"}));
    EXPECT_TRUE(env.logged("function showAds2 was not found"));
}

class GoldGrant : public gametest::GameTest {};

TEST_F(GoldGrant, AddsAMillionAndRaisesTheStoreFlag) {
    env.store().setInt(SavedKeys::KEY_STORE_SCENE_NEED_REFRESH, 0);
    MyUtil::setInt(SavedKeys::GOLD_NUM, 25);
    const uint64_t flushes = env.store().flushCount();
    addGoldNow();
    EXPECT_TRUE(env.logged("i am called."));
    EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, -1), 1000025);
    EXPECT_EQ(env.store().getInt(SavedKeys::KEY_STORE_SCENE_NEED_REFRESH), 1);
    EXPECT_GT(env.store().flushCount(), flushes);
}

// The grant adds to the checked balance: a balance written without its
// checksum (edited outside the game) counts as 0 and gains no valid checksum.
TEST_F(GoldGrant, AForgedBalanceIsNotBlessedByAGrant) {
    MyUtil::setInt(SavedKeys::GOLD_NUM, 25);
    env.store().setInt(SavedKeys::GOLD_NUM, 500000000); // checksum left as it was
    addGoldNow();
    EXPECT_TRUE(env.logged("checksum verify failed."));
    EXPECT_EQ(env.store().getInt(SavedKeys::GOLD_NUM), 1000000);
    EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, -1), 1000000);
}

TEST_F(GoldGrant, StopsAtTheLargestBalanceInsteadOfWrapping) {
    for (int32_t start : {std::numeric_limits<int32_t>::max() - 999999, std::numeric_limits<int32_t>::max() - 5,
                          std::numeric_limits<int32_t>::max()}) {
        MyUtil::setInt(SavedKeys::GOLD_NUM, start);
        addGoldNow();
        EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, -1), std::numeric_limits<int32_t>::max()) << start;
    }
}

TEST_F(GoldGrant, WhileTheGameRunsARequestedGrantWaitsForTheNextFrame) {
    engine::sceneManager().stepFrame();
    requestGoldGrant();
    EXPECT_FALSE(env.logged("i am called."));
    EXPECT_FALSE(env.store().hasKey(SavedKeys::GOLD_NUM));
    engine::sceneManager().stepFrame();
    EXPECT_EQ(env.countLogged("i am called."), 1u);
    EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, -1), 1000000);
}

// No frame may ever come (a background app is killed freely): the grant is
// applied and saved in the background, without waiting for a frame, and
// nothing is left to run at the foreground.
TEST(GoldGrantWithoutFrames, IsAppliedAndSavedWithoutWaitingForAFrame) {
    struct Case { const char* when; int framesBefore; bool background; };
    for (const Case c : {Case{"before the first frame", 0, false}, Case{"in the background", 3, true},
                         Case{"in the background from the start", 0, true}}) {
        SCOPED_TRACE(c.when);
        gametest::TestPlatform fresh;
        engine::SceneManager& scenes = fresh.platform().scenes();
        for (int i = 0; i < c.framesBefore; ++i) scenes.stepFrame();
        if (c.background) scenes.stopFrames();
        MyUtil::setInt(SavedKeys::GOLD_NUM, 40);
        fresh.store().setInt(SavedKeys::KEY_STORE_SCENE_NEED_REFRESH, 0);
        const uint64_t flushes = fresh.store().flushCount();
        std::thread host(requestGoldGrant);
        host.join();
        scenes.waitForHandedOverTasks();
        auto mainThread = scenes.holdMainThread();
        EXPECT_EQ(fresh.countLogged("i am called."), 1u);
        EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, -1), 1000040);
        EXPECT_EQ(fresh.store().getInt(SavedKeys::KEY_STORE_SCENE_NEED_REFRESH), 1);
        EXPECT_GT(fresh.store().flushCount(), flushes);
        const uint64_t saved = fresh.store().flushCount();
        scenes.startFrames();
        scenes.stepFrame();
        EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, -1), 1000040) << "applied twice";
        EXPECT_EQ(fresh.store().flushCount(), saved);
    }
}

// The host's call only hands the grant over: it returns while the main
// thread is busy (a long frame holds its lock), and a burst of grants is
// applied at once, capped, and saved once for all of them.
TEST(GoldGrantWithoutFrames, ABurstNeverWaitsForTheGameAndIsSavedOnce) {
    struct Case { const char* label; int32_t start; int grants; int32_t expected; };
    for (const Case c : {Case{"a burst", 7, 500, 500000007}, Case{"a burst past the top", 5, 3000, 2147483647}}) {
        SCOPED_TRACE(c.label);
        gametest::TestPlatform fresh;
        engine::SceneManager& scenes = fresh.platform().scenes();
        scenes.stepFrame();
        scenes.stopFrames(); // in the background: the worker applies them
        MyUtil::setInt(SavedKeys::GOLD_NUM, c.start);
        const uint64_t flushes = fresh.store().flushCount();
        {
            auto busy = scenes.holdMainThread();
            std::vector<std::thread> hosts;
            for (int t = 0; t < 4; ++t)
                hosts.emplace_back([&] {
                    for (int i = 0; i < c.grants / 4; ++i) requestGoldGrant();
                });
            for (std::thread& h : hosts) h.join(); // every call came back though the game was busy
            EXPECT_EQ(fresh.store().getInt(SavedKeys::GOLD_NUM), c.start) << "applied beside the busy game";
            EXPECT_FALSE(fresh.logged("i am called."));
        }
        scenes.waitForHandedOverTasks();
        auto mainThread = scenes.holdMainThread();
        // More than 16 at once: one line says how many.
        EXPECT_TRUE(fresh.logged("i am called. (" + std::to_string(c.grants) + " grants at once)"));
        EXPECT_EQ(fresh.countLogged("i am called."), 0u);
        EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, -1), c.expected);
        EXPECT_EQ(fresh.store().flushCount() - flushes, 1u) << "one save for the whole burst";
    }
}

// A host may grant before its first surface has started the game: the grant
// is kept, and the start-up applies and saves it, once.
TEST(GoldGrantBeforeTheGame, IsKeptUntilTheStartUpAppliesIt) {
    std::thread host([] {
        requestGoldGrant();
        requestGoldGrant();
    });
    host.join();
    {
        gametest::TestPlatform env;
        GameApp app;
        ASSERT_TRUE(app.startUp());
        EXPECT_EQ(env.countLogged("i am called."), 2u);
        EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, -1), 2000000);
        EXPECT_EQ(env.store().getInt(SavedKeys::KEY_STORE_SCENE_NEED_REFRESH), 1);
    }
    gametest::TestPlatform next;
    GameApp app;
    ASSERT_TRUE(app.startUp());
    EXPECT_EQ(next.countLogged("i am called."), 0u) << "applied once only";
}

// A grant handed over just before the app leaves is not stranded until it
// returns: the stop runs it.
TEST_F(GoldGrant, AGrantHandedOverBeforeTheStopRunsAtTheStop) {
    engine::sceneManager().stepFrame();
    requestGoldGrant();
    EXPECT_FALSE(env.store().hasKey(SavedKeys::GOLD_NUM));
    engine::sceneManager().stopFrames();
    EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, -1), 1000000);
}

// The host's pause stops the frames: a grant handed over before it is on
// disk when the pause returns, since Android may end a paused app at once.
TEST(GoldGrantAtThePause, IsOnDiskWhenTheStopReturns) {
    engine::PlatformOptions options = gametest::TestPlatform::defaultOptions();
    options.storePath = gametest::TestPlatform::freshStorePath("grant-at-pause");
    gametest::TestPlatform env(options);
    engine::SceneManager& scenes = env.platform().scenes();
    scenes.stepFrame(); // the game runs: the grant waits for a frame or the stop
    std::thread host(requestGoldGrant);
    host.join();
    scenes.stopFrames();
    const engine::KeyValueStore onDisk(options.storePath);
    EXPECT_EQ(onDisk.getInt(SavedKeys::GOLD_NUM), 1000000);
    EXPECT_EQ(onDisk.getText(std::string(SavedKeys::GOLD_NUM) + SavedKeys::CHECKSUM_SUFFIX),
              MyUtil::calChecksum(1000000, SavedKeys::GOLD_NUM));
}

// Grants arrive from a host thread while the main thread buys and upgrades,
// and the app goes to the background and back (grants then run at once on
// the host's thread): every grant must land whole (scripts/tsan.sh runs it
// under ThreadSanitizer to see both ways are race-free as well).
TEST_F(GoldGrant, GrantsFromAnotherThreadNeverInterleaveWithPurchases) {
    constexpr int kGrants = 1000;
    auto store = StoreScene::create();
    ASSERT_TRUE(store);
    auto upgrade = UpgradeScene::create();
    ASSERT_TRUE(upgrade);

    std::atomic<bool> done{false};
    std::atomic<int> rounds{0};
    engine::sceneManager().stepFrame(); // the game runs: grants are handed over
    std::thread host([&] {
        for (int i = 0; i < kGrants; ++i) {
            // A few grants per round, so they meet every state of the app.
            while (rounds.load() < i / 10) std::this_thread::yield();
            requestGoldGrant();
        }
        done = true;
    });
    int64_t spent = 0;
    int buys = 0;
    // Trade while the grants come in, and for a while after the last one.
    engine::SceneManager& scenes = engine::sceneManager();
    for (int round = 0, roundsAfter = 0; roundsAfter < 50; rounds = ++round, roundsAfter += done ? 1 : 0) {
        if (round % 4 == 1) scenes.stopFrames();
        if (round % 4 == 3) scenes.startFrames();
        scenes.stepFrame(); // the grants queued so far land here
        // The buttons' work, as a touch runs it: under the main thread's lock.
        auto mainThread = scenes.holdMainThread();
        const int32_t before = MyUtil::getInt(SavedKeys::GOLD_NUM, 0);
        upgrade->menuUpgradeCallback(nullptr);
        spent += before - MyUtil::getInt(SavedKeys::GOLD_NUM, 0);
        if (buys < StoreScene::kKindCount - 1) {
            store->menuNextHeliCallback(nullptr);
            const int32_t beforeBuy = MyUtil::getInt(SavedKeys::GOLD_NUM, 0);
            store->menuBuyCallback(nullptr);
            const int32_t after = MyUtil::getInt(SavedKeys::GOLD_NUM, 0);
            if (after != beforeBuy) ++buys;
            spent += beforeBuy - after;
        }
    }
    host.join();
    scenes.startFrames();
    scenes.stepFrame();
    size_t logged = 0; // one line a grant, or one line for a burst of more than 16
    for (const std::string& line : env.logLines()) {
        long long many = 0;
        if (line == "i am called.") ++logged;
        else if (std::sscanf(line.c_str(), "i am called. (%lld grants at once)", &many) == 1) logged += static_cast<size_t>(many);
    }
    EXPECT_EQ(logged, static_cast<size_t>(kGrants));
    EXPECT_EQ(static_cast<int64_t>(MyUtil::getInt(SavedKeys::GOLD_NUM, -1)),
              int64_t{kGrants} * kGoldGrant - spent);
    EXPECT_GT(spent, 0);
}

// --- The application object ------------------------------------------------------

class GameAppTest : public gametest::GameTest {};

TEST_F(GameAppTest, StartUpOpensTheTitleAt60FramesPerSecond) {
    GameApp app;
    const engine::SurfaceAttributes a = app.surfaceAttributes();
    EXPECT_EQ((std::vector<int>{a.red, a.green, a.blue, a.alpha, a.depth, a.stencil}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
    engine::sceneManager().setShowStats(true);
    env.audio().setEffectsVolume(0.5f);
    ASSERT_TRUE(app.startUp());
    EXPECT_TRUE(engine::sceneManager().hasView());
    EXPECT_EQ(engine::sceneManager().viewTitle(), "My Game");
    EXPECT_FALSE(engine::sceneManager().showStats());
    EXPECT_DOUBLE_EQ(engine::sceneManager().frameInterval(), 1.0 / 60.0);
    engine::Scene* first = engine::sceneManager().runningScene();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->getChildren().empty());
    EXPECT_NE(dynamic_cast<EntryScene*>(first->getChildren().front().get()), nullptr) << "the title comes first";
    EXPECT_EQ(env.countLogged("v 0.500000"), 2u);
    EXPECT_TRUE(env.audio().requests().empty()); // no music on the title
}

TEST_F(GameAppTest, BackgroundFreezesTheFrameLoop) {
    GameApp app;
    ASSERT_TRUE(app.startUp());
    const uint64_t frames = engine::sceneManager().frameCount();
    app.enterBackground();
    engine::sceneManager().stepFrame();
    EXPECT_EQ(engine::sceneManager().frameCount(), frames);
    app.enterForeground();
    engine::sceneManager().stepFrame();
    EXPECT_EQ(engine::sceneManager().frameCount(), frames + 1);
}
