// Frames of a busy scene allocate nothing once its storage has grown.
// Every allocation of this test binary goes through the shared counter
// (AllocationCounter.cpp); it counts only while a test asks it to.
#include <cstdio>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "EngineCoreTestSupport.h"

using namespace engine;

namespace {

// Draws nothing but touches every vertex, as a backend would.
struct SummingCanvas : Canvas {
    float sum = 0;
    void drawTriangles(Texture*, const Vertex* v, int count) override {
        for (int i = 0; i < count; ++i) sum += v[i].position.x;
    }
};

class AllocationTest : public coretest::SceneTest {
protected:
    long countFrames(int frames) {
        alloccounter::startCounting();
        for (int i = 0; i < frames; ++i) {
            frame(i);
            scenes().stepFrame();
            scenes().drawFrame(canvas);
        }
        return static_cast<long>(alloccounter::stopCounting());
    }
    std::function<void(int)> frame = [](int) {};
    SummingCanvas canvas;
};

TEST_F(AllocationTest, IdleFrameAllocatesNothing) {
    Scene* scene = runScene();
    scene->addChild(Layer::create().get());
    countFrames(2);
    EXPECT_EQ(countFrames(600), 0);
}

TEST_F(AllocationTest, RunningActionsAndNumberLabelsAllocateNothingPerFrame) {
    Scene* scene = runScene();
    auto layer = Layer::create();
    scene->addChild(layer.get());
    std::vector<RefPtr<SpriteFrame>> frames;
    for (int i = 0; i < 6; ++i) {
        const std::string name = picture("f" + std::to_string(i) + ".png", 16, 16);
        frames.push_back(SpriteFrame::create(textureCache().texture(name), Rect(0, 0, 16, 16), name));
    }
    auto animation = FrameAnimation::create(frames, 0.05f);
    int callbacks = 0;
    for (int i = 0; i < 300; ++i) {
        auto s = Sprite::createWithFrame(frames[0].get());
        s->setPosition(static_cast<float>(i), 100);
        layer->addChild(s.get(), i % 3);
        s->runAction(RepeatForever::create(PlayFrames::create(animation.get()).get()).get());
        if (i % 2 == 0) {
            auto play = PlayFrames::create(animation.get());
            s->runAction(RepeatForever::create(
                Sequence::create({MoveTo::create(0.5f, {500, 300}).get(),
                                  BezierTo::create(0.3f, {0, 0}, {100, 600}, {static_cast<float>(i), 100}).get(),
                                  CallBack::create([&callbacks] { ++callbacks; }).get(), play.get(),
                                  play->reversed().get(), FadeTo::create(0.2f, 90).get(), FadeIn(0.1f).get()})
                    .get()).get());
        }
    }
    auto overlay = ProgressOverlay::create(Sprite::createWithFrame(frames[0].get()).get());
    layer->addChild(overlay.get());
    overlay->runAction(RepeatForever::create(
        Sequence::create({ProgressTo::create(0.7f, 100).get(), ProgressTo::create(0, 0).get()}).get()).get());
    auto bars = DrawingNode::create();
    layer->addChild(bars.get());

    ::mkdir(asset("fonts").c_str(), 0755);
    coretest::writeText(asset("fonts/test.ttf"),
                        platformtest::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    coretest::writePicture(asset("fonts/d.png"), 64, 64);
    std::string fnt = "common lineHeight=20 base=16\npage id=0 file=\"d.png\"\n";
    for (int d = 0; d < 10; ++d)
        fnt += "char id=" + std::to_string('0' + d) + " x=" + std::to_string(d * 6) +
               " y=0 width=6 height=10 xoffset=0 yoffset=0 xadvance=7 page=0\n";
    coretest::writeText(asset("fonts/d.fnt"), fnt);
    auto score = TextLabel::create("0123456789", "fonts/test.ttf", 34);
    score->enableOutline({0, 0, 0, 120}, 1);
    score->enableShadow({0, 0, 0, 255}, {2, -2});
    auto level = BitmapFontLabel::create("0123456789", "fonts/d.fnt");
    layer->addChild(score.get());
    layer->addChild(level.get());

    std::string text;
    text.reserve(16);
    frame = [&](int i) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04d", 1000 + (i * 37) % 9000);
        text = digits;
        score->setText(text);
        level->setText(text);
        bars->clear();
        bars->drawSolidRect({0, 0}, {static_cast<float>(i % 50), 8}, {1, 0, 0, 1});
        bars->drawSolidRect({0, 0}, {50, 8}, {0, 0, 0, 1});
    };
    countFrames(120); // pools and buffers grow here
    const long during = countFrames(3600);
    EXPECT_EQ(during, 0) << "allocations in a minute of frames";
    EXPECT_GT(callbacks, 150 * 3);
    EXPECT_GT(canvas.sum, 0);
}

// Ended actions leave holes in the table the actions run from, cleared away
// after a pass once they are many. Once the table has grown to hold 600, no
// clearing of fewer allocates, however large.
TEST_F(AllocationTest, ClearingAwayEndedActionsAllocatesNothingOnceTheirTableHasGrown) {
    Scene* scene = runScene();
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 600; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back().get());
        nodes.back()->startMove(10, {1, 1});
    }
    countFrames(1);
    for (auto& n : nodes) n->stopAllActions();
    countFrames(2);
    frame = [&nodes](int i) {
        if (i == 0) // 500 moves, of which the first 400 stop a frame later
            for (size_t n = 0; n < 500; ++n) nodes[n]->startMove(10, {2, 2});
        if (i == 1)
            for (size_t n = 0; n < 400; ++n) nodes[n]->stopAllActions();
        if (i == 2)
            for (size_t n = 0; n < 500; n += 2) nodes[n]->startMove(0, {3, 3});
    };
    EXPECT_EQ(countFrames(6), 0);
    EXPECT_EQ(nodes[0]->runningActionCount(), 0);
    EXPECT_EQ(nodes[498]->runningActionCount(), 1) << "its 0 s move has ended, the 10 s one runs";
    EXPECT_EQ(nodes[499]->runningActionCount(), 1);
}

// The action table is packed after a pass once half its slots have ended
// before a live one. A table packed at about 300 slots that later grows to
// about 380 (within what its storage grew to when it first passed 256, at
// least 1.5 times that) and is packed again allocates nothing. Moves are
// table entries alone, so nothing else here allocates.
TEST_F(AllocationTest, PackingTheActionTableAllocatesNothingWhileItsStorageHolds) {
    Scene* scene = runScene();
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 384; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back().get());
    }
    // Every sixth frame: `n` moves of two steps, then one of 18 steps after
    // them (on one of four nodes), so the short ones end before a live one.
    const auto round = [&](int i, int n) {
        if (i % 6 != 0) return;
        for (int k = 0; k < n; ++k) nodes[static_cast<size_t>(k)]->startMove(2.0f / 60.0f, {10, 10});
        nodes[static_cast<size_t>(380 + i / 6 % 4)]->startMove(18.0f / 60.0f, {20, 20});
    };
    frame = [&](int i) { round(i, 300); };
    countFrames(30); // packed at about 300 slots
    frame = [&](int i) { round(i, 300 + 16 * (i / 6 % 6)); };
    EXPECT_EQ(countFrames(360), 0) << "allocations while the table grows from 300 to 380 slots and is packed";
    EXPECT_EQ(nodes[379]->getPosition(), Vec2(10, 10));
}

} // namespace
