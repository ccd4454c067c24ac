// MyUtil's frame animations: which frames show, in which order, and when the
// follow-up calls run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "MyUtil.h"

namespace {

// Plays three-picture animations on a sprite in a running scene and checks what shows while frames
// are stepped by hand. run() steps the scene and lists the pictures seen, and the calls made by
// record() note which picture was showing when they ran. Together they tell the order of the
// pictures and the moment of the follow-up calls.
class AnimationUtil : public gametest::GameTest {
protected:
    void SetUp() override {
        // Three frames of one in-memory picture, told apart by their rectangles.
        texture = engine::TextureCache::fromPixels("anim-test", 30, 10,
                                                   std::vector<uint8_t>(30 * 10 * 4, 255));
        for (int i = 0; i < 3; ++i) {
            // The rectangles start at x 0, 10 and 20 and so share the 30-pixel width without
            // overlapping.
            frames.push_back(engine::SpriteFrame::create(
                texture.get(), {static_cast<float>(i * 10), 0, 10, 10}, "f" + std::to_string(i)));
        }
        scene = engine::Scene::create();
        engine::sceneManager().runWithScene(scene.get());
        sprite = engine::Sprite::createWithFrame(frames[0].get());
        scene->addChild(sprite.get());
    }

    // Frames are matched by address, and -1 means that the sprite shows none of the three.
    int shownIndex() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->getFrame() == frames[i].get()) return static_cast<int>(i);
        return -1;
    }

    // Steps `steps` frames; returns the shown frame indexes with repeats collapsed.
    std::vector<int> run(int steps) {
        std::vector<int> seen;
        for (int i = 0; i < steps; ++i) {
            engine::sceneManager().stepFrame();
            // Only a change is noted, so a picture held for three steps gives one entry, and so
            // does one shown at the end of a pass and again at the start of the next.
            if (seen.empty() || seen.back() != shownIndex()) seen.push_back(shownIndex());
        }
        return seen;
    }

    engine::RefPtr<engine::CallBack> record(const char* what) {
        return engine::CallBack::create([this, what] {
            calls.push_back(std::string(what) + "@" + std::to_string(shownIndex()));
        });
    }

    engine::RefPtr<engine::Texture> texture;
    MyUtil::FrameList frames;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Sprite> sprite;
    std::vector<std::string> calls;
};

// 0.05 s per frame: each picture shows for three steps, one pass takes nine.

TEST_F(AnimationUtil, OnceThenFirstThenSecondAfterTheLastFrame) {
    // The temporary references from record() are gone after this statement, so the animation has
    // to hold its own until the calls run.
    MyUtil::playAnim(sprite.get(), frames, 0.05f, false, record("first").get(),
                     record("second").get());
    // Eight steps are one short of a full pass: the last picture is already up, but the calls are
    // not yet due.
    EXPECT_EQ(run(8), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(calls.empty()) << "calls wait for the end of the animation";
    run(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"first@2", "second@2"}));
    EXPECT_EQ(shownIndex(), 2) << "a single play stays on its last frame";
    EXPECT_EQ(sprite->runningActionCount(), 0);
}

TEST_F(AnimationUtil, OnceWithOnlyOneCall) {
    MyUtil::playAnim(sprite.get(), frames, 0.05f, false, nullptr, record("second").get());
    run(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"second@2"}));
    MyUtil::playAnim(sprite.get(), frames, 0.05f, false);
    // The sprite still shows picture 2 from the play before, so the leading 0 proves that a new
    // play starts over at once.
    EXPECT_EQ(run(30), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AnimationUtil, LoopRepeatsForwardAndIgnoresTheCalls) {
    MyUtil::playAnim(sprite.get(), frames, 0.05f, true, record("first").get(),
                     record("second").get());
    // Two passes take 18 steps, and the 25th reaches the last picture of the third.
    EXPECT_EQ(run(25), (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2}));
    run(200);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(sprite->runningActionCount(), 1);
}

TEST_F(AnimationUtil, ReverseLoopPlaysBackAndForth) {
    MyUtil::playAnimDoReverse(sprite.get(), frames, 0.05f, true, record("first").get(),
                              record("second").get());
    // These are four passes of nine steps, forward and back in turn. The picture at each turn ends
    // one pass and starts the next, so it shows for six steps but is listed once.
    EXPECT_EQ(run(36), (std::vector<int>{0, 1, 2, 1, 0, 1, 2, 1, 0}));
    EXPECT_TRUE(calls.empty());
}

TEST_F(AnimationUtil, ReverseWithoutLoopIsAPlainPlay) {
    MyUtil::playAnimDoReverse(sprite.get(), frames, 0.05f, false, record("first").get(),
                              record("second").get());
    // Forty steps leave ample time for a way back after the nine of the forward pass, so its
    // absence here is real.
    EXPECT_EQ(run(40), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(calls, (std::vector<std::string>{"first@2", "second@2"}));
}

} // namespace
