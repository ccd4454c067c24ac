// The world a screen asks for: 640 points high, as wide as the screen's
// shape, within 5:4 and 21:9; a screen that changes to nearly the shape it
// has (a window shrunk to fit the desktop) keeps the world it has.
#include <gtest/gtest.h>

#include "WorldShape.h"

namespace {

// Checks the world's size for a new screen and then for a resized one. The width is 640 times the
// screen's width over its height, rounded: 1024 x 768 gives 853.3, so 853. It is held between 800
// (5:4) and 1493 (21:9), and the height is 640 in every case.
TEST(WorldShape, AScreenGivesAWorld640HighAsWideAsItsShape) {
    struct Case { double w, h; float width; const char* what; };
    const Case cases[] = {
        {1136, 640, 1136, "the phone's own 1136 x 640"},
        {1024, 768, 853, "4:3"},
        {1600, 720, 1422, "20:9"},
        {2048, 1536, 853, "4:3 on a dense screen: only the shape counts"},
        {1920, 1080, 1138, "16:9"},
        {1000, 800, 800, "5:4, the squarest shape laid out for"},
        {800, 800, 800, "square: held at 5:4"},
        {420, 760, 800, "a phone held upright: held at 5:4"},
        {2100, 900, 1493, "21:9, the widest"},
        {3000, 900, 1493, "wider still: held at 21:9"},
        {0, 0, 1136, "no size yet: the phone's"},
    };
    for (const Case& c : cases) {
        const engine::Size world = frontend::worldForScreen(c.w, c.h);
        EXPECT_EQ(world.width, c.width) << c.what;
        EXPECT_EQ(world.height, 640) << c.what;
    }
}

TEST(WorldShape, AResizeToAnotherShapeAsksForItAndOneToTheSameShapeKeepsTheWorld) {
    struct Case { float current; double w, h; float width; const char* what; };
    // A world of 1136 on 1100 x 620 is drawn about 619.7 pixels high, so it stays. On 1920 x 1080
    // it would be 1917 wide, 3 pixels short, so the world changes to 1138. The last row shows that
    // the held shape is what counts: 3000 x 900 asks for 1493 again, however wide its bars.
    const Case cases[] = {
        {1136, 1024, 768, 853, "16:9 to 4:3"},
        {853, 1136, 640, 1136, "and back"},
        {1136, 1600, 720, 1422, "16:9 to 20:9"},
        {1136, 1100, 620, 1136, "shrunk to 1100 x 620: bars under a pixel, the world stays"},
        {1136, 2272, 1280, 1136, "twice as large"},
        {1136, 1920, 1080, 1138, "fullscreen at 16:9: 1136 would leave 3 pixels of bar"},
        {1136, 1280, 1024, 800, "fullscreen on a 5:4 screen"},
        {1136, 0, 0, 1136, "minimised: nothing to fit"},
        {1493, 3000, 900, 1493, "wider than 21:9 and already 21:9"},
    };
    for (const Case& c : cases) {
        const engine::Size world = frontend::worldAfterResize({c.current, 640}, c.w, c.h);
        EXPECT_EQ(world.width, c.width) << c.what;
        EXPECT_EQ(world.height, 640) << c.what;
    }
}

} // namespace
