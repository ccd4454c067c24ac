// The phone's session without a Java VM: the world's size for every screen
// shape, the letterbox a later surface size brings, a paused activity,
// the back key and a surface lost with its EGL context.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AndroidSession.h"
#include "GameApp.h"
#include "Letterbox.h"
#include "OffscreenGles.h"
#include "PlatformTestSupport.h"
#include "RecordingAudio.h"
#include "ScreenButtons.h"
#include "engine/Assets.h"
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

} // namespace
