// The runner's frame loop, in-process with a small test application: when
// touches arrive, how drags are spread over frames, what press finds, how
// background, quit, dump and the gold grant line up with frames.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "HostBridge.h"
#include "PlatformTestSupport.h"
#include "Runner.h"
#include "engine/Engine.h"

namespace {

// Drives the runner's frame loop with a tiny application whose records show exactly when each
// thing happened. A script is written to a temporary folder and run in-process; the application
// notes touches, button presses and background changes, stamped where it matters with the number
// of frames stepped so far. When the run finishes, a callback checks those records while the
// application is still alive. Since the stamp is taken before the current frame steps, an event at
// script frame n carries n as long as no frame has been frozen.
struct TouchRecord {
    engine::TouchPhase phase;
    engine::Vec2 at;
    uint64_t frame; // frames stepped when the event arrived
};

// One scene: a layer that records every touch not taken by the menu, and a
// menu with one button showing "btn_test.png" at (100, 100).
class ProbeApp : public engine::Application {
public:
    std::vector<TouchRecord> touches;
    std::vector<std::string> events;
    int pressed = 0;
    // Not owned: the item belongs to the menu in the scene tree, and this pointer is for tests
    // that hide or disable it.
    engine::MenuItem* button = nullptr;

    bool startUp() override {
        auto& scenes = engine::sceneManager();
        if (!scenes.hasView()) scenes.createView("Probe");
        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        engine::TouchListener listener;
        listener.onBegan = [this](const engine::Touch& t) { record(engine::TouchPhase::Began, t); return true; };
        listener.onMoved = [this](const engine::Touch& t) { record(engine::TouchPhase::Moved, t); };
        listener.onEnded = [this](const engine::Touch& t) { record(engine::TouchPhase::Ended, t); };
        layer->setTouchListener(listener);
        scene->addChild(layer);

        // A plain white 40 by 20 picture made in memory, four bytes a pixel, so the button does
        // not depend on an asset file.
        auto texture = engine::TextureCache::fromPixels("probe", 40, 20,
                                                        std::vector<uint8_t>(40 * 20 * 4, 255));
        // Makes a new sprite at each call, so the item gets three separate looks that share one
        // texture and one picture name. They appear as three nodes in a dump.
        auto look = [&] {
            return engine::Sprite::createWithFrame(
                engine::SpriteFrame::create(texture, engine::Rect(0, 0, 40, 20), "btn_test.png"));
        };
        auto item = engine::MenuItem::create(look(), look(), look(), [this](engine::MenuItem*) { ++pressed; });
        item->setPosition(100, 100);
        button = item.get();
        auto menu = engine::Menu::create();
        menu->addItem(item);
        layer->addChild(menu);
        scenes.runWithScene(scene);
        return true;
    }
    void enterBackground() override {
        // The event is noted before the frames are stopped, with the count reached at that moment.
        events.push_back("background@" + std::to_string(engine::sceneManager().frameCount()));
        engine::sceneManager().stopFrames();
    }
    void enterForeground() override {
        events.push_back("foreground@" + std::to_string(engine::sceneManager().frameCount()));
        engine::sceneManager().startFrames();
    }

private:
    void record(engine::TouchPhase phase, const engine::Touch& t) {
        touches.push_back({phase, t.location, engine::sceneManager().frameCount()});
    }
};

struct Run {
    int status = -1;
    ProbeApp* app = nullptr;
    uint64_t framesStepped = 0;
    std::vector<std::string> hostCalls;
};

// Runs the runner in-process on `script`; `inspect` sees the app at the end.
int runScript(const std::string& script, std::vector<std::string> extra,
              const std::function<void(ProbeApp&, engine::Platform&)>& inspect,
              runner::RunnerHooks hooks = {}) {
    // The folder, with its script and save, lasts only as long as this call. A test that wants to
    // read a file afterwards has to place it in a folder of its own.
    platformtest::TempFolder dir;
    platformtest::writeFile(dir.file("script.txt"), script);
    ProbeApp* app = nullptr;
    // Replaces any makeApp the caller set, as onFinish below is replaced too; onStart and
    // grantGold are passed through. Ownership of the application goes to the runner, and the plain
    // pointer is kept only so that `inspect` can be given it.
    hooks.makeApp = [&] {
        auto made = std::make_unique<ProbeApp>();
        app = made.get();
        return std::unique_ptr<engine::Application>(std::move(made));
    };
    hooks.onFinish = [&](runner::RunnerContext& c) { inspect(*app, c.platform); };
    std::vector<std::string> args = {"--headless", "--seed", "1", "--save", dir.file("store.txt"),
                                     "--script", dir.file("script.txt"), "--assets", ROTORFALL_ASSET_DIR};
    // The test's own options go last, after the fixed ones.
    args.insert(args.end(), extra.begin(), extra.end());
    return runner::runRunner(args, hooks);
}

} // namespace

TEST(RunnerLoop, TapAndDragArriveBeforeTheirFrameSteps) {
    // The drag covers (+20, -40) in 4 steps, so each frame moves it by (+5, -10): 505,290 at frame
    // 6 up to 520,260 at frame 9. The touch begins at frame 5 without moving, and it ends in the
    // same frame as its last move. A tap begins and ends within one frame.
    const int status = runScript("at 2 tap 500 300\nat 5 drag 500 300 520 260 4\nat 12 tap 1 2\n", {},
                                 [](ProbeApp& app, engine::Platform& p) {
        using P = engine::TouchPhase;
        const std::vector<std::tuple<P, float, float, uint64_t>> expected = {
            {P::Began, 500, 300, 2}, {P::Ended, 500, 300, 2},
            {P::Began, 500, 300, 5},
            {P::Moved, 505, 290, 6}, {P::Moved, 510, 280, 7}, {P::Moved, 515, 270, 8},
            {P::Moved, 520, 260, 9}, {P::Ended, 520, 260, 9},
            {P::Began, 1, 2, 12}, {P::Ended, 1, 2, 12},
        };
        // Checked first because the loop indexes both lists by the same i.
        ASSERT_EQ(app.touches.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const auto& [phase, x, y, frame] = expected[i];
            EXPECT_EQ(app.touches[i].phase, phase) << i;
            EXPECT_FLOAT_EQ(app.touches[i].at.x, x) << i;
            EXPECT_FLOAT_EQ(app.touches[i].at.y, y) << i;
            EXPECT_EQ(app.touches[i].frame, frame) << i;
        }
        // Frames 0 to 12 make 13 steps; with no quit line or frame limit, the script's last line
        // decides the end.
        EXPECT_EQ(p.scenes().frameCount(), 13u); // ends after the last line's frame
    });
    EXPECT_EQ(status, 0);
}

TEST(RunnerLoop, PressTapsTheVisibleEnabledItemShowingTheImage) {
    int status = runScript("at 1 press btn_test.png\nat 3 press btn_test.png\n", {},
                           [](ProbeApp& app, engine::Platform&) {
        EXPECT_EQ(app.pressed, 2);
        EXPECT_TRUE(app.touches.empty()); // the menu swallowed both
    });
    EXPECT_EQ(status, 0);

    // Disabled at frame 2: the second press finds nothing; the run stops there.
    runner::RunnerHooks hooks;
    ProbeApp* seen = nullptr;
    hooks.onStart = [&](runner::RunnerContext& c) { seen = static_cast<ProbeApp*>(&c.app); };
    testing::internal::CaptureStderr();
    status = runScript("at 1 press btn_test.png\nat 2 press other.png\nat 9 quit\n", {},
                       [](ProbeApp& app, engine::Platform& p) {
        EXPECT_EQ(app.pressed, 1);
        // Frames 0 and 1 were stepped; the failed press comes before frame 2 steps, so the count
        // stays at 2.
        EXPECT_EQ(p.scenes().frameCount(), 2u);
    }, hooks);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 3);
    EXPECT_EQ(err.rfind("script line 2: press other.png: ", 0), 0u) << err;
    ASSERT_NE(seen, nullptr);
}

TEST(RunnerLoop, HiddenOrDisabledItemsCannotBePressed) {
    for (const char* how : {"hidden", "disabled", "menu-disabled"}) {
        runner::RunnerHooks hooks;
        const std::string mode = how;
        hooks.onStart = [mode](runner::RunnerContext& c) {
            auto& app = static_cast<ProbeApp&>(c.app);
            // Hides the menu and not the button, so the search has to look at the item's parents
            // as well as its own flag.
            if (mode == "hidden") app.button->getParent()->setVisible(false);
            if (mode == "disabled") app.button->setEnabled(false);
            if (mode == "menu-disabled") static_cast<engine::Menu*>(app.button->getParent())->setEnabled(false);
        };
        // Captured to keep the expected error line out of the test's output; its text is checked
        // in the test above.
        testing::internal::CaptureStderr();
        const int status = runScript("at 1 press btn_test.png\n", {},
                                     [](ProbeApp& app, engine::Platform&) { EXPECT_EQ(app.pressed, 0); },
                                     hooks);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 3) << how;
    }
}

TEST(RunnerLoop, BackgroundFreezesFramesAndQuitStopsBeforeItsFrame) {
    const int status = runScript("at 3 background\nat 8 foreground\nat 10 quit\n", {"--frames", "100"},
                                 [](ProbeApp& app, engine::Platform& p) {
        // Both events carry 3 because the count stands still in the background, while the script's
        // own frame numbers go on from 3 to 8.
        EXPECT_EQ(app.events, (std::vector<std::string>{"background@3", "foreground@3"}));
        // Frames 0-2 and 8-9 were stepped; 3-7 were frozen; 10 never ran.
        EXPECT_EQ(p.scenes().frameCount(), 5u);
    });
    EXPECT_EQ(status, 0);
}

TEST(RunnerLoop, FramesOptionBoundsTheRun) {
    int status = runScript("", {"--frames", "7"}, [](ProbeApp&, engine::Platform& p) {
        EXPECT_EQ(p.scenes().frameCount(), 7u);
    });
    EXPECT_EQ(status, 0);
    // The limit wins over a later script line: the run ends after 20 frames with status 0, and the
    // tap at 50 is dropped without an error.
    status = runScript("at 50 tap 1 1\n", {"--frames", "20"}, [](ProbeApp& app, engine::Platform& p) {
        EXPECT_EQ(p.scenes().frameCount(), 20u);
        EXPECT_TRUE(app.touches.empty()); // its frame never came
    });
    EXPECT_EQ(status, 0);
}

TEST(RunnerLoop, GrantGoldArrivesFromAnotherThreadAndRunsOnTheMainOne) {
    // Taken in the test's thread, which is also the one that runs the frame loop, as the runner is
    // called in-process.
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> seen;
    runner::RunnerHooks hooks;
    hooks.grantGold = [&] {
        seen.push_back(std::this_thread::get_id() == mainThread ? "hook on main" : "hook on other");
        // The hook runs on another thread, so it only queues the task. The task refers to the
        // test's local variables, which stay alive until runScript has returned.
        engine::sceneManager().runOnMainThread([&] {
            seen.push_back(std::string(std::this_thread::get_id() == mainThread ? "task on main" : "task on other") +
                           " @" + std::to_string(engine::sceneManager().frameCount()));
        });
    };
    const int status = runScript("at 4 grant-gold\nat 6 quit\n", {}, [](ProbeApp&, engine::Platform&) {}, hooks);
    EXPECT_EQ(status, 0);
    // The order shows the hand-over, and @4 shows that the task ran in the frame of its script
    // line, before that frame stepped.
    EXPECT_EQ(seen, (std::vector<std::string>{"hook on other", "task on main @4"}));
}

TEST(RunnerLoop, DumpAppendsTheTreeAtEachDumpLine) {
    platformtest::TempFolder dir;
    // Kept in a folder of this test's own, because the one made inside runScript is gone by the
    // time the dump is read.
    const std::string dumpPath = dir.file("tree.jsonl");
    const int status = runScript("at 0 dump\nat 2 dump\n", {"--dump-file", dumpPath},
                                 [](ProbeApp&, engine::Platform&) {});
    EXPECT_EQ(status, 0);
    const std::string dump = platformtest::readFile(dumpPath);
    // scene, layer, menu, menu-item and its three looks, twice.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 14) << dump;
    EXPECT_NE(dump.find("\"frame\":0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"frame\":2"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"kind\":\"menu-item\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("btn_test.png"), std::string::npos) << dump;
}

TEST(RunnerLoop, HostMethodsAreOfferedAndRecorded) {
    runner::RunnerHooks hooks;
    std::vector<std::string> calls;
    hooks.onStart = [](runner::RunnerContext& c) {
        engine::StaticMethodInfo info;
        // (IIII)V is the JNI form for four ints and no result. A failed ASSERT here leaves only
        // this lambda; the run itself goes on.
        ASSERT_TRUE(engine::javaBridge().getStaticMethodInfo(info, kHostActivityClass, "showRank", "(IIII)V"));
        engine::javaBridge().callStaticVoid(info, 1, 2, 3, 4);
        // The name alone is not enough: the same method asked for with another signature must not
        // be found.
        EXPECT_FALSE(engine::javaBridge().getStaticMethodInfo(info, kHostActivityClass, "showRank", "()V"));
        (void)c;
    };
    hooks.onFinish = [&](runner::RunnerContext& c) { calls = c.host.calls(); };
    platformtest::TempFolder dir;
    // The runner is called directly because runScript would replace onFinish, which this test
    // needs for reading the host's calls.
    hooks.makeApp = [] { return std::unique_ptr<engine::Application>(new ProbeApp()); };
    const int status = runner::runRunner({"--headless", "--seed", "1", "--frames", "1", "--save",
                                          dir.file("s.txt"), "--assets", ROTORFALL_ASSET_DIR},
                                         hooks);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"showRank(1,2,3,4)"}));
}
