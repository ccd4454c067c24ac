// The screen's shape changes between scenes, never under one: a size the
// host asks for is taken by the next scene made, while the running scene,
// and all that is made for it until it is replaced, keeps the size it was
// built for, and is drawn, culled and touched in that size.
#include <vector>

#include "EngineCoreTestSupport.h"
#include "Letterbox.h"
#include "engine/Menu.h"

using namespace engine;

namespace {

// Keeps the size every frame was begun with.
struct ShapeCanvas : coretest::RecordingCanvas {
    std::vector<Size> frames;
    void beginFrame(Size visibleSize) override { frames.push_back(visibleSize); }
};

class SceneShapeTest : public coretest::SceneTest {
protected:
    // What a frame drawn now is begun with, and how many pictures it draws.
    std::pair<Size, size_t> drawn() {
        ShapeCanvas canvas;
        scenes().drawFrame(canvas);
        EXPECT_EQ(canvas.frames.size(), 1u);
        return {canvas.frames.empty() ? Size{} : canvas.frames[0], canvas.batches.size()};
    }
};

TEST_F(SceneShapeTest, ARequestedSizeIsTakenByTheNextSceneAndNotByTheRunningOne) {
    // The title runs at 16:9; the window turns 4:3 (1024 x 768), which the
    // shell asks for as 640 high and 853 wide.
    // Held here: the last check reads it after the switch has released it.
    const RefPtr<Scene> title = runScene();
    step();
    scenes().requestVisibleSize({853, 640});
    EXPECT_EQ(scenes().requestedVisibleSize(), Size(853, 640));

    // What the running scene makes from now on is still made for it (a
    // battle's pause layer, the next page of a level select).
    EXPECT_EQ(scenes().visibleSize(), Size(1136, 640));
    auto pauseLayer = Layer::create();
    auto dim = ColorLayer::create({0, 0, 0, 128});
    auto menu = Menu::create();
    EXPECT_EQ(pauseLayer->getContentSize(), Size(1136, 640));
    EXPECT_EQ(dim->getContentSize(), Size(1136, 640));
    EXPECT_EQ(menu->getContentSize(), Size(1136, 640));
    title->addChild(pauseLayer.get());
    step(3); // frames pass: the running scene keeps its size
    EXPECT_EQ(scenes().runningVisibleSize(), Size(1136, 640));
    EXPECT_EQ(title->visibleSize(), Size(1136, 640));

    // A picture at x = 1000: inside the old width, outside the new one.
    const std::string pic = picture("box.png", 20, 20);
    auto oldBox = Sprite::create(pic);
    oldBox->setPosition(1000, 320);
    title->addChild(oldBox.get());
    EXPECT_EQ(drawn(), std::make_pair(Size(1136, 640), size_t{1}));

    // The next scene is made: it and all made for it take the new size.
    auto next = Scene::create();
    EXPECT_EQ(next->visibleSize(), Size(853, 640));
    EXPECT_EQ(next->getContentSize(), Size(853, 640));
    EXPECT_EQ(scenes().visibleSize(), Size(853, 640));
    auto screen = Layer::create();
    EXPECT_EQ(screen->getContentSize(), Size(853, 640));
    auto newBox = Sprite::create(pic);
    newBox->setPosition(1000, 320);
    screen->addChild(newBox.get());
    next->addChild(screen.get());

    // Until the switch the old scene is shown, in its own size.
    scenes().replaceScene(next.get());
    EXPECT_EQ(scenes().runningVisibleSize(), Size(1136, 640));
    EXPECT_EQ(drawn(), std::make_pair(Size(1136, 640), size_t{1}));
    step();
    EXPECT_EQ(scenes().runningScene(), next.get());
    EXPECT_EQ(scenes().runningVisibleSize(), Size(853, 640));
    // Drawn in 853 x 640: the picture at x = 1000 is off the screen now.
    EXPECT_EQ(drawn(), std::make_pair(Size(853, 640), size_t{0}));
    EXPECT_EQ(title->visibleSize(), Size(1136, 640)) << "a scene keeps the size it was built for";
}

TEST_F(SceneShapeTest, TheLastGoodRequestBeforeASceneIsMadeIsTheOneItTakes) {
    runScene();
    scenes().requestVisibleSize({1422, 640}); // 20:9
    scenes().requestVisibleSize({853, 640});  // then 4:3
    scenes().requestVisibleSize({0, 640});    // a minimised window asks nothing
    scenes().requestVisibleSize({-5, -5});
    EXPECT_EQ(Scene::create()->visibleSize(), Size(853, 640));
    // Made once, taken by every scene after it until the next request.
    EXPECT_EQ(Scene::create()->visibleSize(), Size(853, 640));
}

// Where a window's pixel lands in the world follows the running scene: a
// 4:3 window shows a 16:9 scene between bars, and the 4:3 scene after it
// from edge to edge.
TEST_F(SceneShapeTest, TheLetterboxAndTheInputMappingFollowTheRunningScene) {
    runScene();
    step();
    scenes().requestVisibleSize({853, 640});
    const auto before = backends::Letterbox::fit(scenes().runningVisibleSize(), 1024, 768);
    // 1024 / 1136 points: 577 pixels high, 95.5 of bar above and below.
    EXPECT_NEAR(before.scale, 1024.0f / 1136.0f, 1e-5);
    EXPECT_NEAR(before.offsetY, (768 - 640 * 1024.0f / 1136.0f) / 2, 1e-3);
    EXPECT_FALSE(before.containsPixel(512, 40)) << "the top bar";
    const Vec2 middleBefore = before.toWorld(512, 384);
    EXPECT_NEAR(middleBefore.x, 568, 1e-2);
    EXPECT_NEAR(middleBefore.y, 320, 1e-2);

    scenes().replaceScene(Scene::create());
    step();
    const auto after = backends::Letterbox::fit(scenes().runningVisibleSize(), 1024, 768);
    EXPECT_NEAR(after.scale, 1.2f, 1e-3); // 768 / 640
    EXPECT_LT(after.offsetY, 0.5f);
    EXPECT_LT(after.offsetX, 0.5f);
    EXPECT_TRUE(after.containsPixel(512, 40));
    const Vec2 middle = after.toWorld(512, 384);
    EXPECT_NEAR(middle.x, 853 / 2.0f, 0.5f);
    EXPECT_NEAR(middle.y, 320, 0.5f);
    const Vec2 topRight = after.toWorld(1023, 0);
    EXPECT_NEAR(topRight.x, 853, 1.0f);
    EXPECT_NEAR(topRight.y, 640, 1.0f);
}

} // namespace
