// Frame animations played once with a call at their end (Sprite::playFramesOnce),
// kept as data among the actions, and the places of ended frame loops.
#include <string>
#include <utility>
#include <vector>

#include "EngineCoreTestSupport.h"
#include "FrameValidator.h"

using namespace engine;

namespace {

// The calls made at the ends of plays, with the step each was made on.
struct EndLog {
    uint64_t step = 0; // steps taken so far, the current one included
    std::vector<std::pair<uint64_t, std::string>> calls;
};
EndLog& endLog() {
    static EndLog log;
    return log;
}
void logEnd(Sprite& s) { endLog().calls.emplace_back(endLog().step, s.getName()); }

class FramePlayTest : public coretest::SceneTest {
protected:
    void SetUp() override {
        endLog() = EndLog{};
        scene = runScene();
        for (int i = 0; i < 8; ++i) {
            const std::string name = "p" + std::to_string(i) + ".png";
            frames.push_back(SpriteFrame::create(
                textureCache().texture(picture(name, 10 + i, 10)), Rect(0, 0, 10.0f + i, 10), name));
        }
    }
    RefPtr<Sprite> sprite(const char* name, bool inScene = true) {
        auto s = Sprite::createWithFrame(frames[7].get());
        s->setName(name);
        if (inScene) scene->addChild(s.get());
        return s;
    }
    RefPtr<FrameAnimation> animation(int n, float delay) const {
        return FrameAnimation::create({frames.begin(), frames.begin() + n}, delay);
    }
    void stepLogged(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++endLog().step;
            step();
        }
    }
    static int shown(const Sprite* s) { return s->getFrame()->name()[1] - '0'; }
    std::string validatorFault() { return FrameValidator::firstBrokenInvariant(scenes()); }

    Scene* scene = nullptr;
    std::vector<RefPtr<SpriteFrame>> frames;
};

// After step k (k/60 s) a play of n frames at `delay` shows frame
// min(n - 1, floor((k/60 s + 1 us) / delay)) and ends at the first step that
// reaches n * delay. Six frames at 0.03 s: a frame lasts 1.8 steps, the play
// 10.8, so it ends at step 11. Three at 0.05 s end on the dot at step 9; one
// frame at 0.03 s at step 2.
TEST_F(FramePlayTest, APlayShowsEachFrameOnItsStepAndCallsOnceAtTheStepItEnds) {
    struct Case {
        int frames;
        float delay;
        std::vector<int> shownAfterStep; // [0] before the first step
        uint64_t endStep;
    };
    const Case cases[] = {
        {6, 0.03f, {0, 0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 5}, 11},
        {3, 0.05f, {0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, 9},
        {1, 0.03f, {0, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.delay << " s");
        endLog() = EndLog{};
        auto s = sprite("s");
        s->playFramesOnce(animation(c.frames, c.delay).get(), logEnd);
        EXPECT_EQ(s->runningActionCount(), 1);
        for (size_t k = 0; k < c.shownAfterStep.size(); ++k) {
            if (k > 0) stepLogged();
            EXPECT_EQ(shown(s.get()), c.shownAfterStep[k]) << "after step " << k;
            EXPECT_EQ(s->getContentSize().width, 10.0f + static_cast<float>(shown(s.get())));
        }
        EXPECT_EQ(endLog().calls, (std::vector<std::pair<uint64_t, std::string>>{{c.endStep, "s"}}));
        EXPECT_EQ(s->runningActionCount(), 0);
        s->removeFromParent();
    }
}

// The call at a play's end comes in the step and at the place among the other
// actions' steps where a sequence of the frames and a call-back run at the
// same moment would make it: actions step in the order they were run, and a
// play run from an update steps in that same frame. Every call below but one
// falls on step 6:
//   before step 1:   a (6 frames at 0.03 s: 10.8 steps, ends at 11),
//                    x (wait 0.1 s = 6 steps, then call),
//                    b (3 frames at 0.03 s: 5.4 steps, ends at 6),
//                    r (every 0.05 s = 3 steps: a call at 3, 6, 9 ...),
//   update, frame 1: u (3 frames at 0.03 s from step 1: ends at 6),
//   after step 2:    d (2 frames at 0.03 s: 3.6 steps, from step 3 ends at 6),
//   after step 3:    y (wait 0.05 s = 3 steps from step 4: ends at 6),
//                    z (3 frames at 0.03 s, stopped after step 5: no call),
//   after step 4:    b again from its start: its first play ends without a
//                    call, the new one runs last and ends 6 steps on, at 10.
TEST_F(FramePlayTest, EndCallsComeInTheOrderTheirActionsWereRun) {
    std::vector<std::pair<uint64_t, std::string>>& calls = endLog().calls;
    auto call = [&calls](const char* name) {
        return CallBack::create([&calls, name] { calls.emplace_back(endLog().step, name); });
    };
    struct Starter : Node {
        RefPtr<Sprite> target;
        RefPtr<FrameAnimation> frames;
        void update(float) override {
            if (endLog().step == 1) target->playFramesOnce(frames.get(), logEnd);
        }
    };
    auto a = sprite("a"), b = sprite("b"), u = sprite("u"), d = sprite("d"), z = sprite("z");
    auto x = Node::create(), y = Node::create(), r = Node::create();
    scene->addChild(x);
    scene->addChild(y);
    scene->addChild(r);
    RefPtr<Starter> starter(new Starter());
    starter->target = u;
    starter->frames = animation(3, 0.03f);
    scene->addChild(starter.get());
    starter->scheduleUpdate();

    a->playFramesOnce(animation(6, 0.03f).get(), logEnd);
    x->runAction(Sequence::create({Delay::create(0.1f), call("x")}));
    b->playFramesOnce(animation(3, 0.03f).get(), logEnd);
    r->runAction(RepeatForever::create(Sequence::create({Delay::create(0.05f), call("r")})));
    stepLogged(2);
    d->playFramesOnce(animation(2, 0.03f).get(), logEnd);
    stepLogged();
    y->runAction(Sequence::create({Delay::create(0.05f), call("y")}));
    z->playFramesOnce(animation(3, 0.03f).get(), logEnd);
    stepLogged();
    b->stopAllActions();
    b->playFramesOnce(animation(3, 0.03f).get(), logEnd);
    stepLogged();
    z->stopAllActions();
    stepLogged(6);
    EXPECT_EQ(calls, (std::vector<std::pair<uint64_t, std::string>>{
                         {3, "r"}, {6, "x"}, {6, "r"}, {6, "u"}, {6, "d"}, {6, "y"}, {9, "r"}, {10, "b"}, {11, "a"}}));
    EXPECT_EQ(shown(z.get()), 1) << "a stopped play leaves its frame (two steps: 0.0333 s, frame 1)";
}

TEST_F(FramePlayTest, ThePlayCountsUntilItsCallReturnsAndTheCallMayEndItsSprite) {
    static int countInCall = -1;
    countInCall = -1;
    auto s = sprite("s");
    s->playFramesOnce(animation(1, 0.03f).get(), [](Sprite& me) {
        countInCall = me.runningActionCount();
        me.removeFromParent(); // the scene lets go of it: only the test's handle keeps it
    });
    Sprite* raw = s.get();
    s = nullptr;
    ASSERT_EQ(raw->getParent(), scene);
    stepLogged(2);
    EXPECT_EQ(countInCall, 1);
    EXPECT_TRUE(scene->getChildren().empty());
    EXPECT_EQ(validatorFault(), "");
    stepLogged();
}

// A play waits while its sprite is not in the running scene, and one on a
// sprite of a scene not shown yet starts stepping in the frame that shows it.
TEST_F(FramePlayTest, APlayStepsOnlyWhileItsSpriteRuns) {
    auto loose = sprite("loose", false);
    loose->playFramesOnce(animation(6, 0.03f).get(), logEnd);
    stepLogged(20);
    EXPECT_EQ(shown(loose.get()), 0);
    EXPECT_TRUE(endLog().calls.empty());
    scene->addChild(loose.get());
    stepLogged(2); // 0.0333 s of its own: frame 1
    EXPECT_EQ(shown(loose.get()), 1);
    stepLogged(9);
    EXPECT_EQ(endLog().calls, (std::vector<std::pair<uint64_t, std::string>>{{31, "loose"}}));

    auto next = Scene::create();
    auto waiting = Sprite::createWithFrame(frames[7].get());
    waiting->setName("waiting");
    next->addChild(waiting.get());
    waiting->playFramesOnce(animation(6, 0.03f).get(), logEnd);
    scenes().replaceScene(next.get());
    stepLogged(); // the switch, then its first step
    EXPECT_EQ(shown(waiting.get()), 0);
    stepLogged();
    EXPECT_EQ(shown(waiting.get()), 1);
    stepLogged(9);
    EXPECT_EQ(endLog().calls.back(), (std::pair<uint64_t, std::string>{42, "waiting"}));
}

// Places of ended loops are reused, and packed away once most are empty; the
// loops left keep their frames and their own sprites throughout. Four frames
// at 0.04 s: after step k a loop started at step s shows
// floor(5 (k - s) / 12) mod 4.
TEST_F(FramePlayTest, LoopsLeftAfterMostHaveEndedKeepTheirSpritesAndFrames) {
    const auto list = std::vector<RefPtr<SpriteFrame>>(frames.begin(), frames.begin() + 4);
    std::vector<RefPtr<Sprite>> sprites;
    for (int i = 0; i < 600; ++i) {
        sprites.push_back(sprite("l"));
        sprites.back()->loopFrames(list, 0.04f);
    }
    stepLogged(5);
    // Every sixth keeps looping; the ended ones leave their frame.
    for (size_t i = 0; i < sprites.size(); ++i)
        if (i % 6) sprites[i]->stopAllActions();
    auto late = sprite("late");
    late->loopFrames(list, 0.04f); // takes an ended loop's place
    for (int k = 6; k <= 40; ++k) {
        stepLogged();
        ASSERT_EQ(validatorFault(), "") << "step " << k;
        for (size_t i = 0; i < sprites.size(); ++i) {
            int expected = (5 * k / 12) % 4;
            if (i % 6) expected = (5 * 5 / 12) % 4;
            else if (i == 6 && k > 22) expected = (5 * 22 / 12) % 4;
            ASSERT_EQ(shown(sprites[i].get()), expected) << "sprite " << i << " after step " << k;
        }
        ASSERT_EQ(shown(late.get()), (5 * (k - 5) / 12) % 4) << "after step " << k;
        // Stopping one after the packing stops that one only.
        if (k == 22) sprites[6]->stopAllActions();
    }
    EXPECT_EQ(sprites[0]->runningActionCount(), 1);
    EXPECT_EQ(sprites[1]->runningActionCount(), 0);
}

// A sprite keeps its place among the loops while it lives, so stopping and
// starting its loop again, over and over, grows nothing; the places of
// sprites that are gone go to others, and are packed away once most are
// empty. Every loop left shows its own sprite's frames throughout: after
// step k one started at step s (four frames at 0.04 s) shows
// floor(5 (k - s) / 12) mod 4.
TEST_F(FramePlayTest, PlacesOfGoneSpritesGoToOthersAndTheLoopsLeftKeepTheirFrames) {
    const auto list = std::vector<RefPtr<SpriteFrame>>(frames.begin(), frames.begin() + 4);
    std::vector<RefPtr<Sprite>> sprites;
    std::vector<int> startedAt;
    for (int i = 0; i < 600; ++i) {
        sprites.push_back(sprite("l"));
        sprites.back()->loopFrames(list, 0.04f);
        startedAt.push_back(0);
    }
    stepLogged(3);
    // Every other one stops and starts again, three times; then five in six
    // of them go, and the others keep looping.
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < sprites.size(); i += 2) {
            sprites[i]->stopAllActions();
            sprites[i]->loopFrames(list, 0.04f);
            startedAt[i] = 3 + round;
            ASSERT_EQ(sprites[i]->runningActionCount(), 1);
        }
        stepLogged();
        ASSERT_EQ(validatorFault(), "");
    }
    size_t kept = 0;
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (i % 6 == 0) {
            sprites[kept] = sprites[i];
            startedAt[kept++] = startedAt[i];
        } else {
            sprites[i]->removeFromParent();
        }
    }
    sprites.resize(kept); // the handles of those gone are the last ones
    startedAt.resize(kept);
    auto late = sprite("late");
    late->loopFrames(list, 0.04f); // at step 6, in a place left by a sprite gone
    for (int k = 7; k <= 40; ++k) {
        stepLogged();
        ASSERT_EQ(validatorFault(), "") << "step " << k;
        for (size_t i = 0; i < sprites.size(); ++i)
            ASSERT_EQ(shown(sprites[i].get()), (5 * (k - startedAt[i]) / 12) % 4) << "sprite " << i << " after step " << k;
        ASSERT_EQ(shown(late.get()), (5 * (k - 6) / 12) % 4) << "after step " << k;
    }
}

} // namespace
