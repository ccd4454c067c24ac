// The phone's session without a Java VM: the world's size for every screen
// shape, the letterbox a later surface size brings, a paused activity,
// the back key, a surface lost with its EGL context, and the numbers a host
// gets wrong: degenerate first surfaces, NaN, infinite and huge touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "AndroidSession.h"
#include "GameApp.h"
#include "GameScene.h"
#include "SpriteHelicopter.h"
#include "Letterbox.h"
#include "OffscreenGles.h"
#include "PlatformTestSupport.h"
#include "RecordingAudio.h"
#include "ScreenButtons.h"
#include "engine/Assets.h"
#include "engine/KeyValueStore.h"
#include "engine/Menu.h"
#include "engine/Platform.h"

namespace {

TEST(AndroidSession, TheWorldIs640PointsHighAndAsWideAsTheScreensShape) {
    struct Case {
        int w, h;
        float worldWidth;
    };
    const Case cases[] = {
        {1600, 720, 1422},  // 20:9: 640 x 1600 / 720 = 1422.2
        {2400, 1080, 1422}, // the same shape, more pixels
        {1920, 1080, 1138}, // 16:9: 1137.8
        {1280, 960, 853},   // 4:3 tablet: 853.3
        {2560, 1080, 1517}, // 21:9: 1517.0
        {720, 1600, 1422},  // a surface that comes up in portrait is turned
    };
    for (const Case& c : cases) {
        const engine::Size s = androidhost::visibleSizeFor(c.w, c.h);
        EXPECT_EQ(s.width, c.worldWidth) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, 640.0f) << c.w << "x" << c.h;
    }
    const engine::Size none = androidhost::visibleSizeFor(0, 0);
    EXPECT_GT(none.width, 0.0f);
    EXPECT_GT(none.height, 0.0f);
}

// Too small (under 64 pixels on a side) or of a shape outside 1:1 to 21:9,
// either way round: not a surface to fix the world's shape with.
TEST(AndroidSession, OnlyUsableSurfacesFixTheWorldsShape) {
    struct Case {
        int w, h;
        bool usable;
    };
    const Case cases[] = {
        {0, 0, false},       {1, 1, false},     {1, 100000, false}, {100, 1, false},  {63, 63, false},
        {64, 64, true},      {1600, 720, true}, {720, 1600, true},  {2100, 900, true}, {2101, 900, false},
        {900, 2101, false},  {-5, 720, false},
    };
    for (const Case& c : cases) EXPECT_EQ(androidhost::surfaceIsUsable(c.w, c.h), c.usable) << c.w << "x" << c.h;
}

TEST(AndroidSession, DegenerateFirstSurfacesLeaveTheWorldWaitingForAUsableOne) {
    glestest::OffscreenGles gl(1600, 720);
    if (!gl.ready()) GTEST_SKIP() << "no offscreen OpenGL ES here: " << gl.error();
    platformtest::TempFolder files;
    engine::setAssetRoot(ROTORFALL_ASSET_DIR);
    androidhost::Config config;
    config.filesFolder = files.path();
    GameApp app;
    androidhost::AndroidSession session(config, app, std::make_unique<engine::RecordingAudio>(), nullptr);
    double now = 50.0;
    const struct {
        int w, h;
        bool created; // surfaceCreated, else surfaceChanged
    } first[] = {{0, 0, true}, {1, 1, false}, {1, 100000, false}, {100, 1, true}, {1, 1, false}};
    for (const auto& f : first) {
        if (f.created) session.surfaceCreated(f.w, f.h, 2.0f);
        else session.surfaceChanged(f.w, f.h);
        for (int i = 0; i < 3; ++i) session.drawFrame(now += 1.0 / 60.0);
        session.touch(androidhost::TouchPhase::Began, 10, 10);
        EXPECT_FALSE(session.started()) << f.w << "x" << f.h;
        EXPECT_EQ(session.platform(), nullptr);
    }
    session.surfaceChanged(1600, 720);
    ASSERT_TRUE(session.started());
    engine::setAssetRoot(ROTORFALL_ASSET_DIR);
    EXPECT_EQ(session.platform()->scenes().visibleSize(), engine::Size(1422, 640)) << "20:9, as if first";
    session.drawFrame(now += 1.0 / 60.0);
    session.drawFrame(now += 1.0 / 60.0 + 1e-9);
    EXPECT_EQ(session.platform()->scenes().frameCount(), 1u);
}

class PhoneSession : public testing::Test {
protected:
    static constexpr int kW = 1600, kH = 720;
    void SetUp() override {
        gl = std::make_unique<glestest::OffscreenGles>(kW, kH);
        if (!gl->ready()) GTEST_SKIP() << "no offscreen OpenGL ES here: " << gl->error();
        engine::setAssetRoot(ROTORFALL_ASSET_DIR);
        androidhost::Config config;
        config.filesFolder = files.path();
        config.seed = 7;
        auto audio = std::make_unique<engine::RecordingAudio>();
        sound = audio.get();
        session = std::make_unique<androidhost::AndroidSession>(config, app, std::move(audio), nullptr);
        session->surfaceCreated(kW, kH, 3.0f);
        ASSERT_TRUE(session->started());
        engine::setAssetRoot(ROTORFALL_ASSET_DIR); // the Platform took the default root
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += 1.0 / 60.0 + 1e-9;
            session->drawFrame(now);
        }
    }
    uint64_t stepped() { return session->platform()->scenes().frameCount(); }
    engine::Node* running() { return session->platform()->scenes().runningScene(); }
    void tap(float x, float y) {
        session->touch(androidhost::TouchPhase::Began, x, y);
        frames(1);
        session->touch(androidhost::TouchPhase::Ended, x, y);
        frames(1);
    }
    // The pixel of the button showing `image` on a surface of w x h.
    engine::Vec2 pixelOf(const std::string& image, int w, int h) {
        engine::MenuItem* item = frontend::buttonShowing(image, running());
        EXPECT_NE(item, nullptr) << image;
        if (!item) return {};
        return engine::backends::Letterbox::fit(session->platform()->scenes().visibleSize(), w, h)
            .toPixels(item->worldPosition());
    }

    platformtest::TempFolder files;
    std::unique_ptr<glestest::OffscreenGles> gl;
    GameApp app;
    engine::RecordingAudio* sound = nullptr;
    std::unique_ptr<androidhost::AndroidSession> session;
    double now = 100.0;
};

TEST_F(PhoneSession, StepsOnTheClockNotWhilePausedAndTakesTheBackKeyOnlyWithABackButton) {
    frames(61);
    EXPECT_EQ(stepped(), 60u) << "a second of the host's frames is 60 steps";
    EXPECT_FALSE(session->backPressed()) << "the title has no back button";

    const engine::Vec2 start = pixelOf("btn_start_en.png", kW, kH);
    tap(start.x, start.y);
    frames(2);
    ASSERT_NE(frontend::buttonShowing("notPassYet.png", running()), nullptr) << "the level select";

    session->pause();
    const uint64_t pausedAt = stepped();
    frames(30);
    EXPECT_EQ(stepped(), pausedAt);
    EXPECT_FALSE(session->backPressed()) << "a paused game takes no key";
    now += 120.0; // two minutes away
    session->resume();
    frames(3);
    EXPECT_LE(stepped(), pausedAt + 3) << "no catching up on the time away";

    EXPECT_TRUE(session->backPressed());
    frames(2);
    EXPECT_NE(frontend::buttonShowing("btn_start_en.png", running()), nullptr) << "back at the title";
}

TEST_F(PhoneSession, AWiderSurfaceLetterboxesTheWorldAndTouchesOnTheBarsAreNotTheGames) {
    frames(10);
    // The world stays 1422 x 640; on 2000 x 720 pixels it is drawn 1600 wide
    // between two 200-pixel bars.
    session->surfaceChanged(2000, 720);
    frames(2);
    const engine::Vec2 start = pixelOf("btn_start_en.png", 2000, 720);
    tap(100.0f, start.y); // on the left bar
    frames(2);
    EXPECT_NE(frontend::buttonShowing("btn_start_en.png", running()), nullptr) << "a touch on the bar does nothing";
    tap(start.x, start.y);
    frames(2);
    EXPECT_NE(frontend::buttonShowing("notPassYet.png", running()), nullptr) << "the button, through the letterbox";
}

// The host's NaN and infinities begin nothing and end a drag where it was;
// huge coordinates count as the surface's edge. The player stays a finite
// point of the screen, and the title's buttons take no such touch.
TEST_F(PhoneSession, NonFiniteAndHugeTouchesNeitherMoveThePlayerAwayNorPressButtons) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    using androidhost::TouchPhase;
    frames(5);
    const engine::Vec2 start = pixelOf("btn_start_en.png", kW, kH);
    for (const engine::Vec2 bad : {engine::Vec2{nan, start.y}, engine::Vec2{start.x, inf}, engine::Vec2{-inf, nan},
                                   engine::Vec2{1e30f, 1e30f}, engine::Vec2{-1e30f, start.y}}) {
        tap(bad.x, bad.y);
        session->touch(TouchPhase::Began, bad.x, bad.y);
        session->touch(TouchPhase::Moved, start.x, start.y); // no touch began: nothing to move
        session->touch(TouchPhase::Ended, start.x, start.y);
        frames(3);
        EXPECT_NE(frontend::buttonShowing("btn_start_en.png", running()), nullptr) << bad.x << ", " << bad.y;
    }
    const engine::Vec2 resume = pixelOf("btn_resume_en.png", kW, kH);
    tap(resume.x, resume.y);
    frames(3);
    auto* battle = dynamic_cast<GameScene*>(running()->getChildren().front().get());
    ASSERT_NE(battle, nullptr) << "the battle";
    const engine::Size world = session->platform()->scenes().visibleSize();
    struct Case {
        float x, y;
        bool dragGoesOn; // a later move still moves the player
    };
    const Case cases[] = {
        {nan, 300, false}, {300, nan, false}, {inf, 300, false}, {300, -inf, false},
        {1e30f, 1e30f, true}, {-1e30f, -1e30f, true}, {3e38f, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        session->touch(TouchPhase::Began, 800, 360);
        session->touch(TouchPhase::Moved, 810, 350);
        frames(1);
        session->touch(TouchPhase::Moved, c.x, c.y);
        frames(1);
        const engine::Vec2 after = battle->record().mPlayer->getPosition();
        ASSERT_TRUE(std::isfinite(after.x) && std::isfinite(after.y));
        EXPECT_GE(after.x, 0.0f);
        EXPECT_LE(after.x, world.width);
        EXPECT_GE(after.y, 0.0f);
        EXPECT_LE(after.y, world.height);
        // A step left and down from where the finger was taken to be: always applied.
        const float lx = std::isfinite(c.x) ? std::clamp(c.x, 0.0f, static_cast<float>(kW)) - 20 : 820;
        const float ly = std::isfinite(c.y) ? std::clamp(c.y, 0.0f, static_cast<float>(kH)) + 20 : 340;
        session->touch(TouchPhase::Moved, lx, ly);
        frames(1);
        const engine::Vec2 later = battle->record().mPlayer->getPosition();
        EXPECT_EQ(!(later == after), c.dragGoesOn) << "(" << after.x << ", " << after.y << ") then (" << later.x << ", "
                                                << later.y << ")";
        session->touch(TouchPhase::Ended, 820, 340);
        frames(1);
        for (SpriteHelicopter* h : battle->record().mEnemyWave1) {
            if (!h) continue;
            EXPECT_TRUE(std::isfinite(h->getPosition().x) && std::isfinite(h->getPosition().y));
        }
    }
}

TEST_F(PhoneSession, ASurfaceMadeAgainAfterItsContextWentUploadsEveryPictureAgain) {
    frames(10);
    frames(1);
    EXPECT_EQ(session->canvas()->lastFrame().uploads, 0);
    ASSERT_TRUE(gl->replaceContext()) << gl->error();
    session->surfaceCreated(kW, kH, 3.0f);
    frames(1);
    EXPECT_GT(session->canvas()->lastFrame().uploads, 3) << "the title's pictures, again";
    EXPECT_EQ(session->platform()->scenes().visibleSize().width, 1422.0f) << "the same game goes on";
}

// The first save that fails in a run is told on screen, over the game, for a
// few seconds; saving that works again and fails again is not told twice
// (the log has every line).
TEST_F(PhoneSession, TheFirstFailedSaveOfARunIsShownOnceOverTheGame) {
    namespace fs = std::filesystem;
    const fs::path folder = files.path(), aside = files.path() + ".gone";
    engine::KeyValueStore& store = session->platform()->store();
    frames(10);
    struct Step {
        bool folderThere;
        double seconds; // host time run after the save
        const char* notice;
    };
    const Step steps[] = {
        {false, 0.1, "Saving has stopped working: progress from now on is not kept"},
        {false, 2.0, "Saving has stopped working: progress from now on is not kept"},
        {false, 4.0, ""}, // gone after its few seconds
        {true, 1.0, ""},  // works again: nothing to tell on the phone
        {false, 1.0, ""}, // fails again: told once a run
    };
    int32_t gold = 0;
    for (const Step& s : steps) {
        // The folder put aside and a plain file in its place: no save can land.
        const bool there = fs::is_directory(folder);
        if (s.folderThere && !there) {
            fs::remove(folder);
            fs::rename(aside, folder);
        } else if (!s.folderThere && there) {
            fs::rename(folder, aside);
            platformtest::writeFile(folder.string(), "not a folder");
        }
        store.setInt("GOLD_NUM", gold += 10);
        testing::internal::CaptureStderr();
        store.flush();
        testing::internal::GetCapturedStderr();
        const int shown = static_cast<int>(s.seconds * 60.0);
        frames(2); // the frame that sees the failure, then the first drawn with its notice
        if (gold == 10) {
            EXPECT_GT(session->canvas()->lastFrame().uploads, 0) << "the notice is drawn";
        }
        frames(shown - 2);
        EXPECT_EQ(session->notice(), s.notice) << gold;
        EXPECT_EQ(session->platform()->scenes().messageOverlay() != nullptr, *s.notice != 0) << gold;
    }
    if (!fs::is_directory(folder)) {
        fs::remove(folder);
        fs::rename(aside, folder);
    }
}

// A files folder nativeInit could not use: the run plays from memory, and the
// player is told so once, in their language, from the first usable surface.
TEST(AndroidSession, AFilesFolderThatCannotHoldTheStoreIsToldOnceOnScreen) {
    glestest::OffscreenGles gl(1600, 720);
    if (!gl.ready()) GTEST_SKIP() << "no offscreen OpenGL ES here: " << gl.error();
    std::string english;
    for (const char* language : {"en", "zh"}) {
        engine::setAssetRoot(ROTORFALL_ASSET_DIR);
        androidhost::Config config;
        config.language = language;
        config.filesFolderUnusable = true;
        GameApp app;
        androidhost::AndroidSession session(config, app, std::make_unique<engine::RecordingAudio>(), nullptr);
        session.surfaceCreated(1, 1, 2.0f); // not usable: nothing yet
        EXPECT_EQ(session.notice(), "");
        session.surfaceCreated(1600, 720, 2.0f);
        double now = 10.0;
        session.drawFrame(now);
        const std::string told = session.notice();
        EXPECT_FALSE(told.empty()) << language;
        if (english.empty()) {
            english = told;
        } else {
            EXPECT_NE(told, english) << "told in Chinese";
        }
        for (int i = 0; i < 600; ++i) session.drawFrame(now += 1.0 / 60.0);
        EXPECT_EQ(session.notice(), "") << language;
        ASSERT_TRUE(gl.replaceContext()) << gl.error();
        session.surfaceCreated(1600, 720, 2.0f); // a new context, the same run
        session.drawFrame(now += 1.0 / 60.0);
        EXPECT_EQ(session.notice(), "") << "told once";
    }
}

} // namespace
