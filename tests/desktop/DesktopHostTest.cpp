// The desktop host answers the game's seven host calls through the Java
// bridge, and its panels take the clicks they cover and no others.
#include <SDL.h>
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "DesktopHost.h"
#include "DesktopTestSupport.h"
#include "LayoutCheck.h"
#include "ScreenButtons.h"
#include "StoreScene.h"
#include "TextPainter.h"
#include "engine/RegistryJavaBridge.h"

namespace desktoptest {
namespace {

using desktop::DesktopHost;
using engine::backends::Letterbox;

// The game's own way of calling its host.
void call(engine::JavaBridge& bridge, const char* method, const char* signature,
          std::vector<int32_t> args = {}) {
    // A failed lookup returns from this helper alone, not from the test that called it, so the
    // test runs on with the call not made. Exactly four arguments are passed through; with a
    // vector of another length the method is called with none, which suits the "()V" methods.
    engine::StaticMethodInfo info;
    ASSERT_TRUE(bridge.getStaticMethodInfo(info, DesktopHost::kHostClass, method, signature)) << method;
    if (args.size() == 4)
        bridge.callStaticVoid(info, args[0], args[1], args[2], args[3]);
    else
        bridge.callStaticVoid(info);
}

// A host attached to its own bridge, with a clock and a grant counter the test can read and move.
// The host's two lambdas hold `this`, so a rig must stay where it was built: a copy's host would
// still count and tell time in the first one. Attaching waits for the constructor body because the
// bridge is declared after the host and does not exist while the host is being built.
struct HostRig {
    uint64_t now = 1000;
    int grants = 0;
    DesktopHost host{[this] { ++grants; }, [this] { return now; }};
    engine::RegistryJavaBridge bridge;
    HostRig() { host.attach(bridge); }
};

TEST(DesktopHost, AnswersAllSevenMethodsWithTheirSignatures) {
    HostRig rig;
    // The six methods without arguments share one signature; the seventh, showRank, takes four
    // ints and is looked up apart below.
    for (const char* m : {"showAds2", "hideAds2", "shareGame", "rateGame", "hideProduct", "showProduct"}) {
        engine::StaticMethodInfo info;
        EXPECT_TRUE(rig.bridge.getStaticMethodInfo(info, DesktopHost::kHostClass, m, "()V")) << m;
    }
    engine::StaticMethodInfo info;
    EXPECT_TRUE(rig.bridge.getStaticMethodInfo(info, DesktopHost::kHostClass, "showRank", "(IIII)V"));
    EXPECT_FALSE(rig.bridge.getStaticMethodInfo(info, DesktopHost::kHostClass, "showRank", "()V"))
        << "a wrong signature is not found";
    // The same lookup succeeded in the loop above, so its failure now shows that detaching took
    // the method off the bridge.
    rig.host.detach(rig.bridge);
    EXPECT_FALSE(rig.bridge.getStaticMethodInfo(info, DesktopHost::kHostClass, "rateGame", "()V"));
}

TEST(DesktopHost, RankPanelShowsTheFourFiguresAndClosesOnClickOrEsc) {
    HostRig rig;
    const Letterbox box = Letterbox::fit({1136, 640}, 1136, 640);
    EXPECT_FALSE(rig.host.escape()) << "Esc is the game's while no panel is open";
    EXPECT_FALSE(rig.host.click(500, 300, box));

    call(rig.bridge, "showRank", "(IIII)V", {1200, 34000, 560, 3});
    EXPECT_TRUE(rig.host.rankOpen());
    EXPECT_TRUE(rig.host.isModal());
    EXPECT_EQ(rig.host.rankFigures(), (std::array<int, 4>{1200, 34000, 560, 3}));
    EXPECT_TRUE(rig.host.click(10, 10, box)) << "any click closes it and does not reach the game";
    EXPECT_FALSE(rig.host.rankOpen());

    // The click has closed the panel, so it is opened afresh to try the other way out. Neither way
    // may touch the grant counter.
    call(rig.bridge, "showRank", "(IIII)V", {0, 0, 0, 1});
    EXPECT_TRUE(rig.host.escape());
    EXPECT_FALSE(rig.host.rankOpen());
    EXPECT_EQ(rig.grants, 0);
}

TEST(DesktopHost, ProductPanelGrantsThroughItsButtonOnlyWhileShown) {
    // The second window is wider in shape than the game (2000/900 is about 2.22, 1136/640 about
    // 1.78), so a click test that forgot the letterbox's scale or offset would pass in the first
    // box and fail in the second.
    for (const Letterbox& box : {Letterbox::fit({1136, 640}, 1136, 640), Letterbox::fit({1136, 640}, 2000, 900)}) {
        HostRig rig;
        const SDL_Rect b = DesktopHost::productButton(box);
        const float bx = b.x + b.w / 2.0f, by = b.y + b.h / 2.0f;
        EXPECT_FALSE(rig.host.click(bx, by, box)) << "no panel: the click is the game's";
        call(rig.bridge, "showProduct", "()V");
        EXPECT_TRUE(rig.host.click(bx, by, box));
        EXPECT_EQ(rig.grants, 1);
        EXPECT_NE(rig.host.notice(), "");
        // The point (1100, 600) is in the game's own units, close to the bottom right corner of
        // 1136 x 640, and is turned into window pixels by scale and offset as the host's clicks
        // are.
        EXPECT_FALSE(rig.host.click(box.offsetX + 1100 * box.scale, box.offsetY + 600 * box.scale, box))
            << "outside the panel the store gets its clicks";
        // Unlike the leaderboard, an open product panel is not modal: the store under it has to
        // stay usable.
        EXPECT_FALSE(rig.host.isModal());
        call(rig.bridge, "hideProduct", "()V");
        EXPECT_FALSE(rig.host.click(bx, by, box));
        EXPECT_EQ(rig.grants, 1);
    }
}

// The chest opens once a day of the player's clock, and what it gives is
// the game's own grant; the time of the opening is kept in the settings.
TEST(DesktopHost, TheCrystalChestOpensOncePerDay) {
    // Both times are in seconds of the wall clock, and a lastOpened of 0 stands for a chest that
    // was never opened.
    struct Case {
        int64_t lastOpened, now;
        bool opens;
        const char* why;
    };
    constexpr int64_t kDay = 24 * 60 * 60, kNoon = 1767182400; // 2025-12-31 12:00 UTC
    const Case cases[] = {
        {0, kNoon, true, "never opened"},
        {kNoon - kDay, kNoon, true, "a whole day later"},
        {kNoon - kDay + 1, kNoon, false, "a second short of a day"},
        {kNoon - 60, kNoon, false, "a minute ago"},
        {kNoon + 3 * kDay, kNoon, false, "the clock set back: the day counts from this try"},
    };
    const Letterbox box = Letterbox::fit({1136, 640}, 1136, 640);
    const SDL_Rect b = DesktopHost::productButton(box);
    for (const Case& c : cases) {
        HostRig rig;
        frontend::SettingsKeeper settings;
        settings.values().lastChest = c.lastOpened;
        // The lambda below reads this variable by reference, so adding to it later moves the
        // chest's clock. It is separate from rig.now, the clock the rig was built with.
        int64_t wall = c.now;
        rig.host.keepChestIn(settings, [&wall] { return wall; });
        call(rig.bridge, "showProduct", "()V");
        // The button takes the click whether or not the chest opens; a refused try must not fall
        // through to the store.
        EXPECT_TRUE(rig.host.click(b.x + b.w / 2.0f, b.y + b.h / 2.0f, box)) << c.why;
        EXPECT_EQ(rig.grants, c.opens ? 1 : 0) << c.why;
        // A refused try leaves the stored time alone unless it lies in the future, when it is
        // pulled back to now. So kNoon - 60 stays as it is, while kNoon + 3 days becomes kNoon.
        // Without that the player would wait three extra days after a clock change.
        EXPECT_EQ(settings.values().lastChest, c.opens ? c.now : std::min(c.lastOpened, c.now)) << c.why;
        // Opened or not, a second click the same moment gives nothing.
        EXPECT_TRUE(rig.host.click(b.x + b.w / 2.0f, b.y + b.h / 2.0f, box));
        EXPECT_EQ(rig.grants, c.opens ? 1 : 0) << c.why;
        // One day is enough in each case. Where the clock was set back, the stored time is now
        // kNoon, so kNoon + kDay is exactly a day later and the chest opens.
        wall += kDay;
        rig.host.click(b.x + b.w / 2.0f, b.y + b.h / 2.0f, box);
        EXPECT_EQ(rig.grants, c.opens ? 2 : 1) << c.why << ": a day on, it opens again";
    }
    // 18180 seconds give 5 hours and 3 minutes, the minutes padded to two digits. The next line's
    // 2490 seconds are 41.5 minutes and read as 42, so a started minute is not cut off.
    EXPECT_EQ(frontend::DailyChest::waitText(5 * 3600 + 3 * 60, frontend::Language::English), "5 h 03 min");
    EXPECT_EQ(frontend::DailyChest::waitText(42 * 60 - 30, frontend::Language::English), "42 min");
}

TEST(DesktopHost, NoticesLastABriefMoment) {
    HostRig rig;
    call(rig.bridge, "rateGame", "()V");
    EXPECT_NE(rig.host.notice().find("Thank you"), std::string::npos);
    // The notice was set at 1000, and the last millisecond it shows is 1000 + kNoticeMs - 1; at
    // 1000 + kNoticeMs it is gone.
    rig.now += DesktopHost::kNoticeMs - 1;
    EXPECT_NE(rig.host.notice(), "");
    rig.now += 1;
    EXPECT_EQ(rig.host.notice(), "");
    // The ads calls are answered and show nothing.
    call(rig.bridge, "showAds2", "()V");
    call(rig.bridge, "hideAds2", "()V");
    EXPECT_EQ(rig.host.notice(), "");
    EXPECT_FALSE(rig.host.rankOpen());
    EXPECT_FALSE(rig.host.productOpen());
}

TEST(DesktopHost, ShareGamePutsTheTextOnTheClipboard) {
    if (!SDL_getenv("DISPLAY")) GTEST_SKIP() << "the clipboard needs a display";
    // SDL's clipboard belongs to its video subsystem, which has to be up before the host is asked
    // to share.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    HostRig rig;
    call(rig.bridge, "shareGame", "()V");
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, DesktopHost::kShareText);
    // SDL hands the caller its own copy of the clipboard text, to be released with SDL_free.
    SDL_free(text);
    EXPECT_NE(rig.host.notice().find("clipboard"), std::string::npos);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

class HostDrawingTest : public CanvasFixture {};

TEST_F(HostDrawingTest, PanelsAreDrawnOverTheGame) {
    // copy_file does not make missing parent folders, so the folder comes first.
    std::filesystem::create_directories(dir.file("fonts"));
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir.file("fonts/host.ttf"));
    desktop::TextPainter painter(mRenderer, dir.file("fonts/host.ttf"));
    ASSERT_TRUE(painter.hasFont());
    HostRig rig;
    // One flat colour under the panels, so a pixel that differs from it was changed by the host's
    // drawing.
    runScene()->addChild(engine::ColorLayer::create({0, 120, 0, 255}).get());

    draw();
    // The host paints after the game's frame, or the scene would cover its panels. The flush then
    // carries out SDL's queued drawing before pixels are compared.
    rig.host.draw(painter, canvas->letterbox());
    SDL_RenderFlush(mRenderer);
    const Rgb game = pixel(568, 320);
    const SDL_Rect b = DesktopHost::productButton(canvas->letterbox());
    EXPECT_EQ(pixel(b.x + 3, b.y + 3), game) << "nothing shown until the game asks";

    // Both panels are opened together so that one Esc can show which closes: the leaderboard goes
    // and the product panel stays.
    rig.host.showProduct();
    rig.host.showRank(1, 2, 3, 4);
    draw();
    rig.host.draw(painter, canvas->letterbox());
    SDL_RenderFlush(mRenderer);
    EXPECT_NE(pixel(568, 320), game) << "the leaderboard covers the middle";
    EXPECT_NE(pixel(30, 30), game) << "the rest of the game is dimmed";
    rig.host.escape();
    draw();
    rig.host.draw(painter, canvas->letterbox());
    SDL_RenderFlush(mRenderer);
    EXPECT_EQ(pixel(568, 320), game);
    EXPECT_NE(pixel(b.x + 3, b.y + 3), game) << "the product button is drawn";
}

// A face that cannot be read costs one line and leaves the panels without
// text; one that is not a regular file is never opened (a FIFO in its place
// would hold the game for ever waiting for a writer).
TEST_F(HostDrawingTest, AFaceThatIsNotAReadableFileLeavesThePanelsWithoutText) {
    // `make` puts the case's object at the given path, or leaves the path empty for the missing
    // file.
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p); }},
        {"missing", [](const std::string&) {}},
        {"empty", [](const std::string& p) { platformtest::writeFile(p, ""); }},
        {"not a face", [](const std::string& p) { platformtest::writeFile(p, "OTTO but not a font at all"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, as all of them use the same file name and one case's
        // leftovers would spoil the next.
        platformtest::TempFolder folder;
        const std::string face = folder.file("host.ttf");
        c.make(face);
        desktop::TextPainter painter(mRenderer, face);
        const SDL_Rect box = painter.measure("Resume", 24);
        EXPECT_EQ(box.w, 0);
        EXPECT_EQ(box.h, 0);
        EXPECT_FALSE(painter.hasFont());
        // Asked again, it does not try again.
        EXPECT_EQ(painter.measure("Quit game", 30).w, 0);
    }
    // The same face as a regular file draws.
    std::filesystem::create_directories(dir.file("fonts"));
    // The counterpart to the cases above: with a real face the same call gives a width, so the
    // zeros came from the bad files and not from the renderer.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir.file("fonts/host.ttf"));
    desktop::TextPainter painter(mRenderer, dir.file("fonts/host.ttf"));
    EXPECT_GT(painter.measure("Resume", 24).w, 0);
    EXPECT_TRUE(painter.hasFont());
}


// The store shows the product panel over the game; at every shape and size
// it must leave each of the store's buttons clear, or the player could not
// press it (the back button first of all).
TEST(DesktopHost, ProductPanelLeavesEveryStoreButtonClearAtEveryShape) {
    // Three shapes, about 4:3, 16:9 and 21:9, each at heights of 320, 640 and 1440.
    const engine::Size sizes[] = {{427, 320}, {569, 320}, {747, 320}, {853, 640},  {1136, 640},
                                  {1493, 640}, {1920, 1440}, {2560, 1440}, {3360, 1440}};
    for (const engine::Size size : sizes) {
        SCOPED_TRACE(std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
        platformtest::TempFolder dir;
        HostRig rig;
        engine::PlatformOptions options;
        options.assetRoot = ROTORFALL_ASSET_DIR;
        options.storePath = dir.file("store.txt");
        options.visibleSize = size;
        // The platform takes ownership of its bridge, so the rig's own cannot be used and the host
        // is attached to a second one. That has to happen before the move, which leaves this
        // pointer null. The rig is declared before the platform and so outlives it, keeping the
        // host alive while the scene can still call it.
        auto bridge = std::make_unique<engine::RegistryJavaBridge>();
        rig.host.attach(*bridge);
        engine::Platform platform(options, nullptr, std::move(bridge));
        platform.scenes().runWithScene(StoreScene::createScene().get());
        platform.scenes().stepFrame();
        ASSERT_TRUE(rig.host.productOpen()) << "the store shows the product panel";

        const Letterbox box = Letterbox::fit(size, int(size.width), int(size.height));
        const SDL_Rect panel = DesktopHost::productPanel(box);
        const auto buttons = frontend::pressableButtons(platform.scenes().runningScene());
        // With no buttons found the loop below would check nothing and the test would pass.
        ASSERT_FALSE(buttons.empty());
        for (const frontend::ScreenButton& b : buttons) {
            const layoutcheck::Box w = layoutcheck::boundsOf(b.item);
            // World points (origin bottom left) to the window's pixels (origin top left).
            const float left = w.left * box.scale + box.offsetX, right = w.right * box.scale + box.offsetX;
            // The y axis flips here: at height 640 with scale 1 and no offset, a button top at 600
            // points lands at pixel 40, and its lower edge gets the larger pixel value.
            const float top = (size.height - w.top) * box.scale + box.offsetY;
            const float bottom = (size.height - w.bottom) * box.scale + box.offsetY;
            // Two rectangles overlap when each starts before the other ends on both axes. The
            // comparisons are strict, so a button that merely touches the panel's edge counts as
            // clear: with the panel ending at 300, a left edge of 300 is not covered.
            const bool covered = left < panel.x + panel.w && right > panel.x && top < panel.y + panel.h &&
                                 bottom > panel.y;
            EXPECT_FALSE(covered) << b.image << " lies under the product panel";
        }
    }
}

} // namespace
} // namespace desktoptest
