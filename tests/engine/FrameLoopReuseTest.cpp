// A sprite's frame loop started again after other uses of the sprite (as a
// pooled missile is launched, explodes and is launched again), frames set on
// a looping sprite, and loops carried across a change of frame interval. The
// loop writes its sprite's frame without reading it, so these check that the
// frame and the size shown are those of the clock after every history.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineCoreTestSupport.h"
#include "FrameValidator.h"

using namespace engine;

namespace {

class FrameLoopReuseTest : public coretest::EightFramesTest {
protected:
    std::vector<RefPtr<SpriteFrame>> list(std::initializer_list<int> which) const {
        std::vector<RefPtr<SpriteFrame>> l;
        for (int i : which) l.push_back(frames[static_cast<size_t>(i)]);
        return l;
    }
    static int shown(const Sprite& s) { return s.getFrame()->name()[1] - '0'; }
    std::string fault() { return FrameValidator::firstBrokenInvariant(scenes()); }
};

// What each history ends with, from that moment: four frames at 0.04 s show
// frame floor(5k / 12) mod 4 after step k (a frame lasts 2.4 steps); three
// (f5, f6, f7) at 0.05 s show f(5 + floor(k / 3) mod 3). The size is the
// frame's (f<i> is 10 + i wide).
struct Expected {
    int stepsPer5Frames;
    int count;
    int firstName;
    int at(int k) const { return firstName + (5 * k / stepsPer5Frames) % count; }
};
constexpr Expected kFour{12, 4, 0};
constexpr Expected kThree{15, 3, 5};

TEST_F(FrameLoopReuseTest, ALoopStartedAgainShowsItsClocksFramesWhateverCameBefore) {
    const auto four = list({0, 1, 2, 3});
    const auto three = list({5, 6, 7});
    using History = std::function<void(Sprite&)>;
    struct Case {
        const char* history;
        History run; // ends with the loop whose frames are then counted
        Expected expected;
    };
    const Case cases[] = {
        {"a first loop", [&](Sprite& s) { s.loopFrames(four, 0.04f); }, kFour},
        {"the same animation again",
         [&](Sprite& s) {
             s.loopFrames(four, 0.04f);
             step(7);
             s.stopAllActions();
             s.loopFrames(four, 0.04f);
         },
         kFour},
        {"another animation",
         [&](Sprite& s) {
             s.loopFrames(four, 0.04f);
             step(7);
             s.stopAllActions();
             s.loopFrames(three, 0.05f);
         },
         kThree},
        {"another animation, then the first again",
         [&](Sprite& s) {
             s.loopFrames(four, 0.04f);
             step(3);
             s.stopAllActions();
             s.loopFrames(three, 0.05f);
             step(4);
             s.stopAllActions();
             s.loopFrames(four, 0.04f);
         },
         kFour},
        {"an explosion played once between",
         [&](Sprite& s) {
             s.loopFrames(four, 0.04f);
             step(5);
             s.stopAllActions();
             auto boom = FrameAnimation::create(list({4, 6}), 0.03f);
             s.playFramesOnce(boom.get(), [](Sprite& played) { played.setVisible(false); });
             step(4); // two frames at 0.03 s end at the fourth step
             ASSERT_FALSE(s.isVisible());
             s.setVisible(true);
             s.loopFrames(four, 0.04f);
         },
         kFour},
        {"stopped, left a while, started again",
         [&](Sprite& s) {
             s.loopFrames(four, 0.04f);
             step(5);
             s.stopAllActions();
             step(20);
             s.loopFrames(four, 0.04f);
         },
         kFour},
        {"a frame set while stopped",
         [&](Sprite& s) {
             s.loopFrames(three, 0.05f);
             step(5);
             s.stopAllActions();
             s.setFrame(frames[1].get());
             s.loopFrames(three, 0.05f);
         },
         kThree},
        {"taken out of the scene and back",
         [&](Sprite& s) {
             s.loopFrames(four, 0.04f);
             step(5);
             RefPtr<Sprite> keep(&s);
             s.removeFromParent(); // stops the loop
             scene->addChild(&s);
             s.loopFrames(four, 0.04f);
         },
         kFour},
    };
    for (const Case& c : cases) {
        auto s = added();
        c.run(*s);
        for (int k = 0; k <= 60; ++k) {
            if (k > 0) step();
            const int name = c.expected.at(k);
            ASSERT_EQ(shown(*s), name) << c.history << ", step " << k;
            ASSERT_EQ(s->getContentSize().width, 10.0f + static_cast<float>(name)) << c.history << ", step " << k;
            ASSERT_EQ(fault(), "") << c.history << ", step " << k;
        }
        s->removeFromParent();
    }
}

// A sprite that looped under one platform loops afresh under the next: the
// manager it named is gone, and with it its place.
TEST_F(FrameLoopReuseTest, ASpriteLoopsAgainUnderAnotherSceneManager) {
    auto s = added();
    s->loopFrames(list({5, 6, 7}), 0.05f);
    step(4);
    ASSERT_EQ(shown(*s), 6);
    s->removeFromParent();
    frames.clear();
    platform.reset();
    engine::PlatformOptions options;
    options.assetRoot = dir.path();
    platform = std::make_unique<engine::Platform>(options);
    SetUp(); // a scene and frames of the new platform
    scene->addChild(s.get());
    s->loopFrames(list({0, 1, 2, 3}), 0.04f);
    for (int k = 0; k <= 30; ++k) {
        if (k > 0) step();
        ASSERT_EQ(shown(*s), kFour.at(k)) << "step " << k;
        ASSERT_EQ(fault(), "") << "step " << k;
    }
}

// A frame set on a looping sprite stays until the loop's next frame or
// round, which shows its own frame again, as a repeated frame animation
// does: even where that frame is the one the loop showed before the set
// (a loop of one frame starts a round every 3 steps at 0.05 s; in
// f0 f0 f1 at 0.05 s the index changes at step 3 to the same frame).
TEST_F(FrameLoopReuseTest, AFrameSetOnALoopingSpriteStaysUntilTheLoopsNextChange) {
    struct Case {
        std::initializer_list<int> loop;
        float delay;
        int setAfterStep;
        std::vector<int> expected; // steps 1, 2, ... after the loop started
    };
    const Case cases[] = {
        {{0}, 0.05f, 1, {6, 6, 0, 0, 0, 0}},
        {{0}, 0.05f, 4, {0, 0, 0, 6, 6, 0, 0}},
        {{0, 0, 1}, 0.05f, 1, {6, 6, 0, 0, 0, 1, 1, 1, 0}},
        {{0, 1, 2, 3}, 0.04f, 1, {6, 6, 1, 1, 2, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        auto s = added();
        s->loopFrames(list(c.loop), c.delay);
        for (size_t k = 1; k <= c.expected.size(); ++k) {
            step();
            if (static_cast<int>(k) == c.setAfterStep) s->setFrame(frames[6].get());
            const int name = c.expected[k - 1];
            ASSERT_EQ(shown(*s), name) << c.loop.size() << " frames, set after step " << c.setAfterStep << ", step " << k;
            ASSERT_EQ(s->getContentSize().width, 10.0f + static_cast<float>(name)) << "step " << k;
            ASSERT_EQ(fault(), "") << "step " << k;
        }
        s->removeFromParent();
    }
}

// Steps are counted, and the clock reads them at the interval of the moment:
// a loop started at 1/30 s a step, then stepped at 1/60 s, shows after step
// k (all counted) what four frames at 0.04 s show at k / 60 s, from the
// first step after the change, whatever it showed before.
TEST_F(FrameLoopReuseTest, ALoopCarriedAcrossAChangeOfIntervalFollowsTheNewClock) {
    scenes().setFrameInterval(1.0 / 30);
    auto s = added();
    s->loopFrames(list({0, 1, 2, 3}), 0.04f);
    step(5); // 1/6 s: the first frame of the second round
    ASSERT_EQ(shown(*s), 0);
    scenes().setFrameInterval(1.0 / 60);
    for (int k = 6; k <= 120; ++k) {
        step();
        ASSERT_EQ(shown(*s), kFour.at(k)) << "step " << k;
        ASSERT_EQ(fault(), "") << "step " << k;
    }
}

// A frame written behind the loop's back (a sprite kind that sets its own
// frame field) is what the validating walk reports: the loop would not see it.
class FrameWriter : public Sprite {
public:
    static RefPtr<FrameWriter> make(SpriteFrame* frame) {
        RefPtr<FrameWriter> s(new FrameWriter());
        if (!s->initWithFrame(frame)) return nullptr;
        s->setName("writer");
        return s;
    }
    void writeFrame(SpriteFrame* frame) {
        mFrame = frame;
        mOwnFrame = frame;
    }
};

TEST_F(FrameLoopReuseTest, TheValidatingWalkFindsALoopingSpriteShowingAnotherFrameThanItsStep) {
    auto s = FrameWriter::make(frames[7].get());
    scene->addChild(s.get());
    s->loopFrames(list({0, 1, 2, 3}), 0.04f);
    step(2);
    ASSERT_EQ(fault(), "");
    s->writeFrame(frames[5].get());
    EXPECT_NE(fault().find("\"writer\" shows another frame than its loop's step"), std::string::npos) << fault();
    s->setFrame(frames[4].get()); // the proper way: its loop knows
    EXPECT_EQ(fault(), "");
}

} // namespace
