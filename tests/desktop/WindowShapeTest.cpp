// The window's shape after a resize: the screen shown when the window
// changes stays as it was built, letterboxed; the next screen is laid out
// for the window's new shape, 640 points high and as wide as the shape.
#include "WindowSupport.h"

namespace desktoptest {
namespace {

// The width of the running scene, and where the level select's next-page
// button stands, as the frame's dump shows them.
struct Screen {
    float width = -1;
    float nextPageX = -1;
};

Screen screenAt(const std::string& dump, uint64_t frame) {
    Screen s;
    const std::vector<DumpLine> lines = dumpAt(dump, frame);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].at("kind") == "scene") s.width = std::stof(lines[i].at("w"));
        // The page buttons are menus of one item each; the next-page one shows "nextPage.png".
        if (lines[i].at("kind") == "menu" && i + 1 < lines.size() && lines[i + 1].at("image") == "nextPage.png")
            s.nextPageX = std::stof(lines[i].at("x"));
    }
    return s;
}

bool black(uint32_t px) { return colourDistance(px, 0xff000000u) <= 2; }

TEST(WindowShape, AfterAResizeTheNextScreenIsLaidOutForTheWindowsNewShape) {
    if (!haveWindowDisplay()) GTEST_SKIP() << "no display and no xvfb-run";
    platformtest::TempFolder dir;
    // 16:9 at start, then 4:3 on the title; start opens the level select.
    platformtest::writeFile(dir.file("play.txt"),
                            "at 20 resize 1024 768\n"
                            "at 22 screenshot " + dir.file("title.png") + "\n"
                            "at 23 dump\n"
                            "at 25 press btn_start_en.png\n"
                            "at 40 dump\n"
                            "at 41 screenshot " + dir.file("select.png") + "\n");
    ASSERT_EQ(runGame("--fast --seed 3 --lang en --size 1136x640 --save '" + dir.file("store.txt") + "' --script '" +
                          dir.file("play.txt") + "' --dump-file '" + dir.file("dump.json") + "'",
                      dir.file("log.txt"), true),
              0)
        << platformtest::readFile(dir.file("log.txt.err"));

    // The title keeps its 1136 points, between bars above and below.
    const Screen title = screenAt(dir.file("dump.json"), 23);
    EXPECT_EQ(title.width, 1136);
    Picture before;
    ASSERT_TRUE(before.load(dir.file("title.png")));
    ASSERT_EQ(before.w, 1024);
    ASSERT_EQ(before.h, 768);
    // 1024 / 1136 of 640 points is 577 pixels: 95 of bar above and below.
    for (int x : {10, 512, 1000}) {
        EXPECT_TRUE(black(before.at(x, 40))) << "the bar above, at x " << x;
        EXPECT_TRUE(black(before.at(x, 727))) << "the bar below, at x " << x;
    }
    EXPECT_FALSE(black(before.at(512, 384)));

    // The level select is made for 4:3: 853 points wide, its next-page
    // button 100 points in from the right edge, drawn from edge to edge.
    const Screen select = screenAt(dir.file("dump.json"), 40);
    EXPECT_EQ(select.width, 853);
    EXPECT_EQ(select.nextPageX, 753);
    Picture after;
    ASSERT_TRUE(after.load(dir.file("select.png")));
    ASSERT_EQ(after.w, 1024);
    ASSERT_EQ(after.h, 768);
    int barPixels = 0;
    for (int x = 0; x < after.w; x += 8)
        barPixels += black(after.at(x, 2)) + black(after.at(x, 765));
    EXPECT_EQ(barPixels, 0) << "no bars above or below the 4:3 screen";
    // The button at (753, 320) points is at (904, 384) pixels (1.2 pixels a point).
    const uint32_t button = after.at(904, 384);
    EXPECT_GT(channel(button, 0), channel(button, 16) + 40) << "the blue next-page button is where the layout puts it";
}

} // namespace
} // namespace desktoptest
