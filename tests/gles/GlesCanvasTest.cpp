// The OpenGL ES 2 canvas (the browser's and the Android module's) drawing
// real frames of the game into an offscreen EGL context: the pictures match
// the desktop window's screenshots of the same frames, a lost context is
// recovered by uploading every picture again, and pictures handed over by a
// host (as an APK's packed assets are) draw as files do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "GameApp.h"
#include "GlesCanvas.h"
#include "OffscreenGles.h"
#include "PlatformTestSupport.h"
#include "TouchInput.h"
#include "engine/Assets.h"
#include "engine/Platform.h"
#include "engine/Pictures.h"

namespace {

constexpr int kW = 1136, kH = 640;

struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba; // top row first
};

// The window's own picture of frame `frame` (before it is stepped), after
// `script` (runner lines) has run; empty when there is no window to be had.
Shot windowShot(const platformtest::TempFolder& dir, const std::string& script, int frame) {
    const std::string shot = dir.file("window.png");
    platformtest::writeFile(dir.file("script.txt"), script + "at " + std::to_string(frame) + " screenshot " + shot +
                                                        "\nat " + std::to_string(frame + 1) + " quit\n");
    std::string command = "env SDL_AUDIODRIVER=dummy " + platformtest::keepModulesLoaded();
    if (!std::getenv("DISPLAY")) command = "xvfb-run -a -s '-screen 0 1280x720x24' " + command;
    command += std::string("'") + ROTORFALL_RUNNER + "' --assets '" + ROTORFALL_ASSET_DIR +
               "' --fast --seed 7 --lang en --size 1136x640 --save '" + dir.file("window-save.txt") +
               "' --script '" + dir.file("script.txt") + "' >/dev/null 2>&1";
    Shot out;
    if (std::system(command.c_str()) != 0) return out;
    engine::DecodedPicture decoded;
    if (!engine::decodePicture(platformtest::readFile(shot), decoded)) return out;
    out.w = decoded.width;
    out.h = decoded.height;
    out.rgba = std::move(decoded.rgba);
    return out;
}

struct Difference {
    double mean = 0;      // per channel, in 1/255
    double farOff = 0;    // share of pixels off by more than 48 in a channel
};

Difference compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference d;
    if (a.size() != b.size() || a.empty()) return {255, 1};
    size_t far = 0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int delta = std::abs(int(a[i + c]) - int(b[i + c]));
            sum += delta;
            worst = std::max(worst, delta);
        }
        if (worst > 48) ++far;
    }
    d.mean = sum / (a.size() / 4 * 3);
    d.farOff = double(far) / (a.size() / 4);
    return d;
}

// The game in this process, stepped as the runner steps it: the frame's
// script lines (here only presses) before the step.
struct Game {
    platformtest::TempFolder dir;
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<GameApp> app;
    frontend::TouchInput input;

    Game() {
        engine::PlatformOptions options;
        options.seed = 7;
        options.language = "en";
        options.visibleSize = {kW, kH};
        options.storePath = dir.file("save.txt");
        options.assetRoot = ROTORFALL_ASSET_DIR;
        platform = std::make_unique<engine::Platform>(options);
        app = std::make_unique<GameApp>();
        (void)app->surfaceAttributes();
        app->startUp();
    }
    void stepTo(uint64_t frame, uint64_t pressAt = ~0ull, const std::string& image = {}) {
        while (platform->scenes().frameCount() < frame) {
            input.advanceFrame();
            if (platform->scenes().frameCount() == pressAt) {
                EXPECT_TRUE(input.press(image)) << image;
            }
            platform->scenes().stepFrame();
        }
    }
    std::vector<uint8_t> draw(glestest::OffscreenGles& gl, engine::gles::GlesCanvas& canvas) {
        canvas.setOutputSize(gl.width(), gl.height());
        platform->scenes().drawFrame(canvas);
        return gl.readPixels();
    }
};

class GlesCanvasTest : public testing::Test {
protected:
    void SetUp() override {
        gl = std::make_unique<glestest::OffscreenGles>(kW, kH);
        if (!gl->ready()) GTEST_SKIP() << "no offscreen OpenGL ES here: " << gl->error();
    }
    std::unique_ptr<glestest::OffscreenGles> gl;
};

TEST_F(GlesCanvasTest, EntrySceneAndABattleFrameLookAsInTheDesktopWindow) {
    struct Case {
        const char* what;
        uint64_t frame;
        uint64_t pressAt;
        const char* press;
    };
    const Case cases[] = {
        {"the entry scene", 30, ~0ull, ""},
        {"a battle frame", 240, 10, "btn_resume_en.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platformtest::TempFolder dir;
        const std::string script =
            c.press[0] ? "at " + std::to_string(c.pressAt) + " press " + c.press + "\n" : std::string();
        const Shot window = windowShot(dir, script, static_cast<int>(c.frame));
        if (window.rgba.empty()) GTEST_SKIP() << "no desktop window to compare with";
        ASSERT_EQ(window.w, kW);
        ASSERT_EQ(window.h, kH);

        Game game;
        engine::gles::GlesCanvas canvas;
        ASSERT_TRUE(canvas.ready());
        game.stepTo(c.frame, c.pressAt, c.press);
        const Difference d = compare(game.draw(*gl, canvas), window.rgba);
        EXPECT_LT(d.mean, 1.5) << "mean difference " << d.mean << "/255";
        EXPECT_LT(d.farOff, 0.005) << d.farOff * 100 << " % of the pixels far off";
        EXPECT_GT(canvas.lastFrame().batches, 0);
    }
}

TEST_F(GlesCanvasTest, ALostContextIsRecoveredByUploadingEveryPictureAgain) {
    Game game;
    engine::gles::GlesCanvas canvas;
    ASSERT_TRUE(canvas.ready());
    game.stepTo(30);
    const std::vector<uint8_t> before = game.draw(*gl, canvas);
    const int pictures = canvas.lastFrame().uploads;
    ASSERT_GT(pictures, 3);
    game.draw(*gl, canvas);
    EXPECT_EQ(canvas.lastFrame().uploads, 0) << "pictures are uploaded once";

    // The surface goes and a new context comes, as on a phone after resume.
    canvas.contextLost();
    ASSERT_TRUE(gl->replaceContext()) << gl->error();
    ASSERT_TRUE(canvas.contextRestored());
    const std::vector<uint8_t> after = game.draw(*gl, canvas);
    EXPECT_EQ(canvas.lastFrame().uploads, pictures) << "every picture drawn is uploaded again";
    const Difference d = compare(after, before);
    EXPECT_EQ(d.mean, 0.0);
}

TEST_F(GlesCanvasTest, PicturesHandedOverByAHostDrawAsFilesDo) {
    Game fromFiles;
    engine::gles::GlesCanvas canvas;
    fromFiles.stepTo(30);
    const std::vector<uint8_t> files = fromFiles.draw(*gl, canvas);
    fromFiles.platform.reset();

    // A host that keeps the tree packed: every byte comes through the reader,
    // and the file system root names nothing.
    int reads = 0;
    engine::setAssetReader([&reads](const std::string& name, std::string& bytes) {
        ++reads;
        const std::string path = std::string(ROTORFALL_ASSET_DIR) + "/" + name;
        if (!platformtest::fileExists(path)) return false;
        bytes = platformtest::readFile(path);
        return true;
    });
    struct Reset {
        ~Reset() { engine::setAssetReader(nullptr); }
    } reset;
    engine::PlatformOptions options;
    options.seed = 7;
    options.language = "en";
    options.visibleSize = {kW, kH};
    options.assetRoot = "/nonexistent-asset-root";
    engine::Platform platform(options);
    GameApp app;
    app.startUp();
    while (platform.scenes().frameCount() < 30) platform.scenes().stepFrame();
    engine::gles::GlesCanvas hostCanvas;
    hostCanvas.setOutputSize(kW, kH);
    platform.scenes().drawFrame(hostCanvas);
    EXPECT_GT(reads, 10);
    EXPECT_EQ(compare(gl->readPixels(), files).mean, 0.0);
}

} // namespace
