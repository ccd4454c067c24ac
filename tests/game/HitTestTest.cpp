// Hit boxes and the on-screen test: centre distances are truncated to whole
// points and compared strictly against the reaches.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "MyUtil.h"

namespace {

class HitTest : public gametest::GameTest {};

engine::RefPtr<engine::Node> box(float w, float h, float x, float y) {
    engine::RefPtr<engine::Node> n = engine::Node::create();
    n->setContentSize({w, h});
    n->setPosition(x, y);
    return n;
}

struct ReachCase {
    float dx, dy;
    bool hits;
};

TEST_F(HitTest, ReachHitIsStrictAfterTruncation) {
    const float reachX = 30, reachY = 20;
    const ReachCase cases[] = {
        {0, 0, true},
        {30, 0, false},     // exactly reachX apart
        {29, 0, true},      // reachX - 1
        {-30, 0, false},
        {-29, 0, true},
        {30.9f, 0, false},  // truncates to 30
        {0, 20, false},     // exactly reachY apart
        {0, 19.99f, true},  // truncates to 19
        {0, -19.5f, true},
        {29, 19, true},
        {29, 20, false},    // both must pass
        {31, 0, false},
    };
    for (const ReachCase& c : cases) {
        auto a = box(10, 10, 100, 200);
        auto b = box(10, 10, 100 + c.dx, 200 + c.dy);
        EXPECT_EQ(MyUtil::hit(a, b, reachX, reachY), c.hits) << c.dx << "," << c.dy;
        EXPECT_EQ(MyUtil::hit(b, a, reachX, reachY), c.hits) << "swapped " << c.dx << "," << c.dy;
    }
}

TEST_F(HitTest, FractionalDistancesCountAsTheirWholePart) {
    auto a = box(0, 0, 0, 0);
    for (float dx : {10.9f, -10.9f}) {
        auto b = box(0, 0, dx, 0);
        EXPECT_TRUE(MyUtil::hit(a, b, 10.5f, 5)) << dx << " counts as 10 < 10.5";
        EXPECT_FALSE(MyUtil::hit(a, b, 10, 5)) << dx << " counts as 10, not < 10";
        EXPECT_TRUE(MyUtil::hit(a, b, 11, 5)) << dx;
    }
}

TEST_F(HitTest, ScaledBoxesUseHalfSizesMinusInsets) {
    // a 40x20, b 60x30, both at scale 0.5, insets (2, 1):
    // reachX = 10 + 15 - 2 = 23, reachY = 5 + 7.5 - 1 = 11.5
    struct Case { float dx, dy; bool hits; };
    const Case cases[] = {{22, 0, true}, {23, 0, false}, {0, 11, true}, {0, 12, false},
                          {-22, -11, true}, {22.9f, 11.9f, true}};
    for (const Case& c : cases) {
        auto a = box(40, 20, 500, 300);
        auto b = box(60, 30, 500 + c.dx, 300 + c.dy);
        EXPECT_EQ(MyUtil::hit(a, b, 0.5f, 2, 1), c.hits) << c.dx << "," << c.dy;
        EXPECT_EQ(MyUtil::hit(a, b, 0.5f, 0.5f, 2, 1), c.hits) << "two scales " << c.dx << "," << c.dy;
    }
}

TEST_F(HitTest, EachBoxUsesItsOwnScale) {
    // a 40x20 at 1.0, b 60x30 at 2.0, no insets: reachX = 20 + 60 = 80, reachY = 10 + 30 = 40
    auto a = box(40, 20, 0, 0);
    auto right79 = box(60, 30, 79, 0), right80 = box(60, 30, 80, 0);
    auto up39 = box(60, 30, 0, 39), up40 = box(60, 30, 0, 40);
    EXPECT_TRUE(MyUtil::hit(a, right79, 1, 2, 0, 0));
    EXPECT_FALSE(MyUtil::hit(a, right80, 1, 2, 0, 0));
    EXPECT_TRUE(MyUtil::hit(a, up39, 1, 2, 0, 0));
    EXPECT_FALSE(MyUtil::hit(a, up40, 1, 2, 0, 0));
    // The order of the scales follows the order of the sprites.
    EXPECT_FALSE(MyUtil::hit(a, right79, 2, 1, 0, 0)); // 40 + 30 = 70
}

TEST_F(HitTest, NegativeReachNeverHits) {
    auto a = box(20, 20, 50, 50);
    auto b = box(20, 20, 50, 50); // same centre
    EXPECT_FALSE(MyUtil::hit(a, b, 1, 25, 0));   // insetX above the half-sizes
    EXPECT_FALSE(MyUtil::hit(a, b, 1, 0, 25));   // insetY above the half-sizes
    EXPECT_FALSE(MyUtil::hit(a, b, 1, 1, 21, 0));
    EXPECT_FALSE(MyUtil::hit(a, b, -1.0f, 10.0f));
    EXPECT_FALSE(MyUtil::hit(a, b, 10.0f, -1.0f));
    EXPECT_FALSE(MyUtil::hit(a, b, 0.0f, 0.0f)); // zero reach: 0 < 0 fails too
}

TEST_F(HitTest, OnScreenUntilOneWholeSizePastAnEdge) {
    const engine::Size area{1136, 640};
    const float W = area.width, H = area.height;
    // 20x10 at scale 2: scaled 40 wide, 20 high.
    struct Case { float x, y; bool on; };
    const Case cases[] = {
        {-39, 300, true},  {-41, 300, false}, {W + 39, 300, true}, {W + 41, 300, false},
        {500, -19, true},  {500, -21, false}, {500, H + 19, true}, {500, H + 21, false},
        {-40, 300, true},  {W + 40, 300, true},  // exactly one width out still counts
        {-40.9f, 300, true},                   // position truncates toward zero
        {-41, -21, false}, {W / 2, H / 2, true},
    };
    for (const Case& c : cases) {
        auto s = box(20, 10, c.x, c.y);
        s->setScale(2);
        EXPECT_EQ(MyUtil::inScreen(s, area), c.on) << c.x << "," << c.y;
    }
}

// A centre near an edge is judged by its whole points, however small the
// sprite; a negative scale makes the margin negative, so such a sprite is off
// screen even with its centre inside, once it is nearer an edge than its size.
TEST_F(HitTest, OnScreenNearTheEdgesAndWithANegativeScale) {
    const engine::Size area{1136, 640};
    const float W = area.width, H = area.height;
    struct Case { float w, x, y, scale; bool on; };
    const Case cases[] = {
        {0, W / 2, H / 2, 1, true},    {0, 0.5f, H / 2, 1, true},    {0, -0.5f, H / 2, 1, true},
        {0, -1.5f, H / 2, 1, false},   {0, W + 0.5f, H / 2, 1, true}, {0, W + 1.5f, H / 2, 1, false},
        {0, W / 2, -1.5f, 1, false},   {0, W / 2, H + 0.9f, 1, true}, {0, 1, 1, 1, true},
        {20, 30, H / 2, -2, false},    // 30 - 40 < 0
        {20, W - 30, H / 2, -2, false}, // W - 30 + 40 > W
        {20, W / 2, H / 2, -2, true},  {20, W / 2, 30, -2, true},   // its height is 0 at any scale
    };
    for (const Case& c : cases) {
        auto s = box(c.w, 0, c.x, c.y);
        s->setScale(c.scale);
        EXPECT_EQ(MyUtil::inScreen(s, area), c.on) << c.w << " wide at " << c.x << "," << c.y << " scale " << c.scale;
    }
}

} // namespace
