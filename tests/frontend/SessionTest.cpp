// The one loop every program drives: what a frame does, in which order, as
// its driver sees it; where a run ends; and the live pass on the clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "Script.h"
#include "Session.h"
#include "engine/Engine.h"

namespace {

// Every touch the game gets and every call the loop makes, in one log with
// the frame the scene manager is on.
struct Log {
    std::vector<std::string> lines;
    void add(const std::string& what) {
        lines.push_back(what + "@" + std::to_string(engine::sceneManager().frameCount()));
    }
};

class LoggingApp : public engine::Application {
public:
    explicit LoggingApp(Log& log) : mLog(log) {}
    bool startUp() override {
        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        engine::TouchListener listener;
        listener.onBegan = [this](const engine::Touch&) {
            mLog.add("began");
            return true;
        };
        listener.onMoved = [this](const engine::Touch&) { mLog.add("moved"); };
        listener.onEnded = [this](const engine::Touch&) { mLog.add("ended"); };
        layer->setTouchListener(listener);
        scene->addChild(layer);
        engine::sceneManager().runWithScene(scene);
        return true;
    }
    void enterBackground() override { engine::sceneManager().stopFrames(); }
    void enterForeground() override { engine::sceneManager().startFrames(); }

private:
    Log& mLog;
};

class LoggingDriver : public frontend::Driver {
public:
    LoggingDriver(Log& log, engine::SceneManager& scenes) : mLog(log), mScenes(scenes) {}
    void pollInput() override { mLog.add("poll"); }
    bool movement(engine::Vec2&) override {
        mLog.add("movement");
        return false;
    }
    void beforeStep(uint64_t frame) override { mLog.add("before " + std::to_string(frame)); }
    void stepWorld() override {
        mLog.add("step");
        mScenes.stepFrame();
    }
    void draw() override { mLog.add("draw"); }
    void present() override { mLog.add("present"); }

private:
    Log& mLog;
    engine::SceneManager& mScenes;
};

class SessionTest : public ::testing::Test {
protected:
    SessionTest() {
        engine::PlatformOptions options;
        options.storePath = dir.file("store.txt");
        options.assetRoot = ROTORFALL_ASSET_DIR;
        platform = std::make_unique<engine::Platform>(options);
        app = std::make_unique<LoggingApp>(log);
        driver = std::make_unique<LoggingDriver>(log, platform->scenes());
    }

    std::unique_ptr<frontend::Session> start(const std::string& script, frontend::Session::Setup setup = {}) {
        frontend::ScriptError error;
        EXPECT_TRUE(frontend::parseScript(script, setup.script, error)) << error.text();
        auto session = std::make_unique<frontend::Session>(*platform, *app, hooks, std::move(setup), *driver);
        app->startUp();
        log.lines.clear();
        return session;
    }

    platformtest::TempFolder dir;
    Log log;
    frontend::Hooks hooks;
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<LoggingApp> app;
    std::unique_ptr<LoggingDriver> driver;
};

TEST_F(SessionTest, AFramesScriptLinesComeBeforeItsDriverCallsAndItsStep) {
    auto session = start("at 1 drag 10 10 50 10 1\nat 2 tap 5 5\n");
    for (int i = 0; i < 4; ++i) session->step();
    // The drag's touch began at frame 1; its one move and its end come
    // before frame 2's own lines, and all of them before the driver's calls.
    const std::vector<std::string> expected = {
        "before 0@0", "movement@0", "step@0",
        "began@1",    "before 1@1", "movement@1", "step@1",
        "moved@2",    "ended@2",    "began@2",    "ended@2",    "before 2@2", "movement@2", "step@2",
        "before 3@3", "movement@3", "step@3",
    };
    EXPECT_EQ(log.lines, expected);
}

TEST_F(SessionTest, TheRunEndsAtItsLastFrameOrAtQuitOrAtAFailedPress) {
    struct Case {
        const char* script;
        std::optional<uint64_t> lastFrame;
        uint64_t stepped;
        int status;
    };
    const Case cases[] = {
        {"", 3, 3, 0},
        {"at 2 quit\n", 10, 2, 0},
        {"at 1 press no_such_button.png\n", 10, 1, 3},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        frontend::Session::Setup setup;
        setup.lastFrame = c.lastFrame;
        auto session = start(c.script, setup);
        for (int i = 0; i < 20 && !session->over(); ++i) session->step();
        EXPECT_TRUE(session->over()) << c.script;
        EXPECT_EQ(session->frame(), c.stepped) << c.script;
        EXPECT_EQ(session->status(), c.status) << c.script;
        session.reset();
        platform->scenes().startFrames();
    }
}

TEST_F(SessionTest, ALivePassPollsStepsWhatTheClockOwesThenDrawsAndPresents) {
    auto session = start("");
    session->pass(100.0);        // the first reading only starts the clock
    session->pass(100.0 + 0.02); // a little more than one step
    const std::vector<std::string> expected = {
        "poll@0", "draw@0", "present@0",
        "poll@0", "before 0@0", "movement@0", "step@0", "draw@1", "present@1",
    };
    EXPECT_EQ(log.lines, expected);

    // A ten-second stall is not raced through with ten seconds of steps.
    session->pass(100.0 + 10);
    EXPECT_GT(session->frame(), 1u);
    EXPECT_LT(session->frame(), 1u + 60u);

    frontend::Session::Setup fast;
    fast.fast = true;
    auto quick = start("", fast);
    quick->pass(0);
    quick->pass(0);
    EXPECT_EQ(quick->frame(), 2u) << "a fast pass steps once whatever the clock says";
}

} // namespace
