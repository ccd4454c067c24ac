// Looping frame animations kept as a frame index (Sprite::loopFrames), and
// the running order of actions whose slots are reused.
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "EngineCoreTestSupport.h"

using namespace engine;

namespace {

class FrameLoopTest : public coretest::EightFramesTest {
protected:
    std::vector<RefPtr<SpriteFrame>> first(int n) const { return {frames.begin(), frames.begin() + n}; }
    static int shown(const Sprite* s) { return s->getFrame()->name()[1] - '0'; }
};

// A frame lasts delay * 60 steps; after step k a loop of n frames shows
// floor(k / (delay * 60)) mod n, for hours on end. The cadences the battle
// uses: enemies 0.02 s, explosions 0.03 s, missiles 0.04 s, 0.05 s, pickups
// 0.1 s (and a helicopter kind at 0.06 s).
TEST_F(FrameLoopTest, ALoopShowsTheFrameItsClockNamesOnEveryStep) {
    struct Case {
        int frames;
        float delay;
        long long stepsPer5Frames; // 5 frames last this many steps
    };
    const Case cases[] = {{4, 0.02f, 6}, {8, 0.03f, 9}, {4, 0.04f, 12}, {6, 0.05f, 15}, {3, 0.06f, 18}, {8, 0.1f, 30}};
    std::vector<RefPtr<Sprite>> sprites;
    for (const Case& c : cases) {
        sprites.push_back(added());
        sprites.back()->loopFrames(first(c.frames), c.delay);
        EXPECT_EQ(shown(sprites.back().get()), 0) << "the first frame shows at once";
    }
    const long long steps = 60LL * 60 * 60; // an hour
    std::vector<int> wrong(std::size(cases), 0);
    for (long long k = 1; k <= steps; ++k) {
        step();
        for (size_t i = 0; i < std::size(cases); ++i) {
            const long long expected = (5 * k / cases[i].stepsPer5Frames) % cases[i].frames;
            if (shown(sprites[i].get()) != static_cast<int>(expected)) ++wrong[i];
        }
    }
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(wrong[i], 0) << cases[i].frames << " frames at " << cases[i].delay << " s";
    // The content size follows the frame shown.
    EXPECT_EQ(sprites[0]->getContentSize().width, 10.0f + static_cast<float>(shown(sprites[0].get())));
}

// Any delay, any number of frames: after step k (k/60 s) a loop shows frame
// floor((k/60 s + 1 us) / delay) mod n, the clock's microsecond of tolerance
// included. Delays whose frames fall between the steps' microseconds (1/30 s
// as 33333 us), a long repeat (7 frames at 43.7 ms repeat only after 9177
// steps), a short one (7 at 12.3 ms: 2583 steps), rounds shorter than a
// step (5 at 417 us) and frames of 20 steps (333333 us, where the clock is
// looked at only near each change), for an hour each. Where a step falls exactly on the
// tolerance before a frame's start, rounding alone decides: those steps
// are not looked at.
TEST_F(FrameLoopTest, AnyCadenceShowsTheFrameItsClockNames) {
    struct Case {
        int frames;
        float delay;
        long long micros; // the delay in whole microseconds
    };
    const Case cases[] = {{3, 0.033333f, 33333}, {7, 0.0437f, 43700}, {7, 0.0123f, 12300}, {5, 0.000417f, 417},
                          {3, 0.333333f, 333333}};
    std::vector<RefPtr<Sprite>> sprites;
    for (const Case& c : cases) {
        sprites.push_back(added());
        sprites.back()->loopFrames(first(c.frames), c.delay);
    }
    std::vector<int> wrong(std::size(cases), 0);
    for (long long k = 1; k <= 60LL * 60 * 60; ++k) {
        step();
        for (size_t i = 0; i < std::size(cases); ++i) {
            // (k * 1e6 / 60 + 1) / micros, in whole numbers.
            const long long at = 50000 * k + 3, frame = 3 * cases[i].micros;
            if (at % frame == 0) continue;
            const long long expected = (at / frame) % cases[i].frames;
            if (shown(sprites[i].get()) != static_cast<int>(expected)) ++wrong[i];
        }
    }
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(wrong[i], 0) << cases[i].frames << " frames at " << cases[i].micros << " us";
}

TEST_F(FrameLoopTest, ALoopWithoutDelayShowsItsLastFrame) {
    auto s = added();
    s->loopFrames(first(3), 0);
    EXPECT_EQ(shown(s.get()), 0);
    for (int i = 0; i < 5; ++i) {
        step();
        EXPECT_EQ(shown(s.get()), 2);
    }
}

TEST_F(FrameLoopTest, ALoopCountsAsARunningActionAndStopsWithTheOthers) {
    auto s = added();
    s->loopFrames(first(6), 0.05f);
    s->runAction(MoveTo::create(1.0f, {100, 0}).get());
    EXPECT_EQ(s->runningActionCount(), 2);
    step(4); // frame 1
    s->stopAllActions();
    EXPECT_EQ(s->runningActionCount(), 0);
    step(30);
    EXPECT_EQ(shown(s.get()), 1) << "a stopped loop leaves its frame";

    // Started again it starts from its first frame; a second loop on the
    // same sprite runs beside it.
    s->loopFrames(first(6), 0.05f);
    s->loopFrames(first(2), 0.05f);
    EXPECT_EQ(s->runningActionCount(), 2);

    // Taken out of the scene, its loop ends with its other actions.
    s->removeFromParent();
    EXPECT_EQ(s->runningActionCount(), 0);
}

// A loop shows its frames without holding them itself: they are its
// animation's. The frame it showed last stays alive with the sprite when the
// sprite loops something else (here a loop of no frames, which shows none
// of its own) and the old animation goes.
TEST_F(FrameLoopTest, TheFrameALoopShowedLastLivesOnAfterItsAnimationGoes) {
    auto s = added();
    SpriteFrame* second = nullptr;
    {
        std::vector<RefPtr<SpriteFrame>> own;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "own" + std::to_string(i) + ".png";
            own.push_back(SpriteFrame::create(textureCache().texture(picture(name, 4, 4)), Rect(0, 0, 4, 4), name));
        }
        second = own[1].get();
        s->loopFrames(own, 0.05f);
    }
    step(3); // 0.05 s: the second frame
    ASSERT_EQ(s->getFrame(), second);
    s->stopAllActions();
    s->loopFrames({}, 0.05f);
    // Other loops push the old animation out of those kept for sharing.
    auto other = added();
    for (int i = 1; i <= 20; ++i) {
        other->stopAllActions();
        other->loopFrames(first(2), 0.01f * static_cast<float>(i));
    }
    step(2);
    ASSERT_EQ(s->getFrame(), second);
    EXPECT_EQ(second->name(), "own1.png");
    EXPECT_GE(second->refCount(), 1);
    EXPECT_EQ(s->getContentSize().width, 4.0f);
}

// A new round that shows the frame already shown changes nothing, as
// showing the same frame again does not: a size set meanwhile stays. A loop
// of one frame starts a round every 3 steps at 0.05 s; rounds of 5 frames
// in 417 us are shorter than a step, so every step shows the last frame.
TEST_F(FrameLoopTest, ARoundShowingTheSameFrameLeavesTheSizeAsSet) {
    struct Case {
        int frames;
        float delay;
    };
    for (const Case c : {Case{1, 0.05f}, Case{5, 0.000417f}}) {
        auto s = added();
        s->loopFrames(first(c.frames), c.delay);
        step(2);
        s->setContentSize({99, 7});
        step(7);
        EXPECT_EQ(s->getContentSize(), Size(99, 7)) << c.frames << " frames at " << c.delay << " s";
        EXPECT_EQ(s->getFrame(), frames[static_cast<size_t>(c.frames - 1)].get());
    }
}

TEST_F(FrameLoopTest, ALoopWaitsUntilItsSpriteIsInTheRunningScene) {
    auto loose = Sprite::createWithFrame(frames[7].get());
    loose->loopFrames(first(6), 0.05f);
    EXPECT_EQ(shown(loose.get()), 0);
    step(10);
    EXPECT_EQ(shown(loose.get()), 0);
    scene->addChild(loose.get());
    step(3); // its third step: frame 1
    EXPECT_EQ(shown(loose.get()), 1);
}

TEST_F(FrameLoopTest, LoopingTheSameFramesAgainTakesNoMemory) {
    auto s = added();
    const auto list = first(4);
    s->loopFrames(list, 0.04f);
    step(5);
    alloccounter::startCounting();
    for (int i = 0; i < 100; ++i) {
        s->stopAllActions();
        s->loopFrames(list, 0.04f);
        step();
    }
    EXPECT_EQ(alloccounter::stopCounting(), 0u);
}

TEST_F(FrameLoopTest, ActionsStepInTheOrderTheyWereRunWhereverTheirSlotIs) {
    std::vector<std::string> log;
    auto logger = [&log](const char* what) {
        return RepeatForever::create(CallBack::create([&log, what] { log.push_back(what); }).get());
    };
    auto a = added(), b = added(), c = added();
    a->runAction(Delay::create(1.0f / 60).get()); // ends at its first step, freeing its place
    b->runAction(logger("b").get());
    c->runAction(logger("c").get());
    step();
    a->runAction(logger("a").get()); // run last: steps last
    Action* second = b->runAction(logger("b2").get());
    log.clear();
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "a", "b2"}));

    // Stopping one leaves the order of the rest.
    b->stopAction(second);
    c->stopAllActions();
    c->runAction(logger("c2").get());
    log.clear();
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c2"}));
    EXPECT_EQ(b->runningActionCount(), 1);
    EXPECT_EQ(c->runningActionCount(), 1);
}

} // namespace
