// Action timing in whole frames of 1/60 s.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "EngineCoreTestSupport.h"

using namespace engine;

namespace {

// Gives the tests a running scene holding one sprite and six picture frames, f0.png to f5.png.
// Tests read the digit in the shown frame's name to tell how far an animation has got, so they
// check it without looking at pixels.
class ActionsTest : public coretest::SceneTest {
protected:
    void SetUp() override {
        scene = runScene();
        for (int i = 0; i < 6; ++i) {
            const std::string name = "f" + std::to_string(i) + ".png";
            frames.push_back(SpriteFrame::create(
                textureCache().texture(picture(name, 10 + i, 10)), Rect(0, 0, 10.0f + i, 10), name));
        }
        sprite = Sprite::createWithFrame(frames[0].get());
        scene->addChild(sprite.get());
    }
    // Plays the first count frames, delay seconds apiece. The count must lie between 0 and 6,
    // because the list is copied from the iterator range without a check.
    RefPtr<PlayFrames> play(int count, float delay) {
        std::vector<RefPtr<SpriteFrame>> list(frames.begin(), frames.begin() + count);
        return PlayFrames::create(FrameAnimation::create(list, delay).get());
    }
    // The character at index 1 is the frame number: "f3.png" gives '3' - '0' = 3. This holds for
    // one digit only, so a fixture with more than ten frames would need another way to read it.
    int shown() const { return sprite->getFrame()->name()[1] - '0'; }

    // A plain pointer that owns nothing, whereas the frames and the sprite below are held by
    // reference count.
    Scene* scene = nullptr;
    std::vector<RefPtr<SpriteFrame>> frames;
    RefPtr<Sprite> sprite;
};

TEST_F(ActionsTest, HalfSecondMoveEndsExactlyOnFrame30) {
    sprite->setPosition(0, 100);
    sprite->runAction(MoveTo::create(0.5f, {300, 40}).get());
    // 15 of 30 steps is half the way from (0, 100) to (300, 40): x = 150, y = 100 - 30 = 70.
    step(15);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 150);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 70);
    // After 29 steps the move must still be short of its end and still counted as running. The
    // 30th step both lands it and takes it off the node, so an end one frame early or late fails
    // here.
    step(14);
    EXPECT_LT(sprite->getPositionX(), 300);
    EXPECT_EQ(sprite->runningActionCount(), 1);
    step(1);
    EXPECT_EQ(sprite->getPosition(), Vec2(300, 40));
    EXPECT_EQ(sprite->runningActionCount(), 0);
}

TEST_F(ActionsTest, SixFramesAtFiftyMillisecondsShowEachFrameThreeFrames) {
    // Run before the frame is drawn: the first frame shows at once and is
    // drawn after this frame and after steps 1 and 2.
    int endedAt = -1;
    // While a step runs, frameCount() still gives the steps finished before it, so the call-back
    // adds 1 to get the number of the current step, counted from 1.
    sprite->runAction(Sequence::create({play(6, 0.05f).get(), CallBack::create([&] {
                                            endedAt = static_cast<int>(scenes().frameCount()) + 1;
                                        }).get()})
                          .get());
    std::vector<int> seen{shown()};
    for (int i = 0; i < 20; ++i) {
        step();
        seen.push_back(shown());
    }
    // Entry k is what shows after k steps. A frame lasts 0.05 * 60 = 3 steps, so the entry is k /
    // 3 rounded down, held at 5 from step 15 on. The animation has its full length only at step 6
    // * 3 = 18, when the call-back after it runs, although the last picture came up three steps
    // earlier.
    const std::vector<int> expected{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 5, 5};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(endedAt, 18);
}

TEST_F(ActionsTest, RepeatedAnimationsKeepTheirCadenceForHours) {
    // 4 frames at 0.02 s: a frame lasts 1.2 steps, so the frame shown after
    // step k is floor(5k/6) mod 4 for ever; 6 frames at 0.05 s: floor(k/3) mod 6.
    auto other = Sprite::createWithFrame(frames[0].get());
    scene->addChild(other.get());
    sprite->runAction(RepeatForever::create(play(4, 0.02f).get()).get());
    other->runAction(RepeatForever::create(play(6, 0.05f).get()).get());
    int ticks = 0;
    bool ticksOnTime = true;
    // A second endless action on the same sprite: 0.1 s is 6 steps, so the call-back is due at
    // steps 6, 12, 18 and so on. A time lost or gained at the turn of a round would add up and
    // move it off the multiples of 6.
    sprite->runAction(RepeatForever::create(Sequence::create({Delay::create(0.1f).get(), CallBack::create([&] {
                                                                  ++ticks;
                                                                  const auto k = scenes().frameCount() + 1;
                                                                  // Once false it stays false, so a single late tick
                                                                  // among the 108000 is enough to fail the check at
                                                                  // the end.
                                                                  ticksOnTime &= k % 6 == 0;
                                                              }).get()})
                                                .get())
                          .get());
    const long long hours = 3, steps = 60LL * 60 * 60 * hours;
    int wrong = 0;
    for (long long k = 1; k <= steps; ++k) {
        step();
        // With 1.2 steps to a frame, step 2 gives 10 / 6 = 1, step 5 gives 25 / 6 = 4, which wraps
        // to 0, and step 6 gives 30 / 6 = 5, which wraps to 1. At multiples of 6 the change falls
        // exactly on a step, where the smallest rounding error would show the frame before. Misses
        // are counted, so a drift gives one failure and not one for every step.
        if (shown() != static_cast<int>((5 * k / 6) % 4)) ++wrong;
        if (other->getFrame()->name()[1] - '0' != static_cast<int>((k / 3) % 6)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(ticks, steps / 6);
    EXPECT_TRUE(ticksOnTime);
}

TEST_F(ActionsTest, SequenceRunsCallBacksInOrderAtTheStepTheyAreReached) {
    std::vector<std::string> log;
    // The text records both the order and the step. The pointer is copied into the call-back,
    // which works because the names passed are string literals and outlive it.
    auto note = [&](const char* what) {
        return CallBack::create([&log, what, this] {
            log.push_back(std::string(what) + "@" + std::to_string(scenes().frameCount() + 1));
        });
    };
    // The call-backs take no time, so a and b run in step 1 and the move still ends at step 6. The
    // null entry is skipped, the 0 s delay passes within the same step, and d therefore follows c
    // at step 6. The last delay adds 3 steps, which puts e at 9.
    sprite->runAction(Sequence::create({note("a").get(), note("b").get(), MoveTo::create(0.1f, {60, 0}).get(),
                                        nullptr, note("c").get(), Delay::create(0).get(), note("d").get(),
                                        Delay::create(0.05f).get(), note("e").get()})
                          .get());
    step(12);
    const std::vector<std::string> expected{"a@1", "b@1", "c@6", "d@6", "e@9"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(sprite->getPosition(), Vec2(60, 0));
}

TEST_F(ActionsTest, SequencesKeepTheSumOfTheirLengths) {
    // 0.02 s does not fall on a frame; a sequence of five still ends at 0.1 s.
    int endedAt = -1;
    std::vector<RefPtr<Action>> parts;
    // Each delay is 1.2 steps long. Rounding every part up to a whole step would take 2 steps
    // apiece and end at step 10. Carrying the remainder into the next part gives 5 * 1.2 = 6.
    for (int i = 0; i < 5; ++i) parts.push_back(Delay::create(0.02f));
    parts.push_back(CallBack::create([&] { endedAt = static_cast<int>(scenes().frameCount()) + 1; }));
    sprite->runAction(Sequence::create(parts).get());
    // Ten steps are enough to catch the late ending too, so a failure reports the step at which it
    // really ended.
    step(10);
    EXPECT_EQ(endedAt, 6);
}

TEST_F(ActionsTest, InterpolationsReachTheirEnds) {
    auto overlay = ProgressOverlay::create(Sprite::createWithFrame(frames[0].get()).get());
    scene->addChild(overlay.get());
    overlay->setPercentage(100);
    overlay->runAction(ProgressTo::create(0, 40).get()); // 0 s: done at its first step
    sprite->setPosition(0, 0);
    // The two middle points are the controls and the last is the end. Halfway along, the curve is
    // (start + 3 * first + 3 * second + end) / 8, so x = (300 + 100) / 8 = 50 and y = (300 + 300)
    // / 8 = 75.
    sprite->runAction(BezierTo::create(1.0f, {0, 100}, {100, 100}, {100, 0}).get());
    sprite->setOpacity(255);
    sprite->runAction(FadeOut(0.5f).get());
    step();
    EXPECT_FLOAT_EQ(overlay->getPercentage(), 40);
    EXPECT_EQ(overlay->runningActionCount(), 0);
    // This starts one step after the curve and the fade. After the next 29 steps those two have
    // had 30, but this one only 29 of its 60: 40 + 60 * 29 / 60 = 69.
    overlay->runAction(ProgressTo::create(1.0f, 100).get());
    step(29);
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_NEAR(sprite->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(sprite->getPositionY(), 75, 1e-3); // the curve's midpoint
    EXPECT_NEAR(overlay->getPercentage(), 69, 1e-3);
    // 31 more steps bring the overlay to its 60th, the one that ends it. The curve was done one
    // step before.
    step(31);
    EXPECT_EQ(sprite->getPosition(), Vec2(100, 0));
    EXPECT_FLOAT_EQ(overlay->getPercentage(), 100);
    sprite->runAction(FadeIn(0.25f).get());
    step(15);
    EXPECT_EQ(sprite->getOpacity(), 255);
}

TEST_F(ActionsTest, ReversedAnimationPlaysBackwardsAndPingPongs) {
    auto forward = play(3, 0.05f);
    sprite->runAction(forward->reversed().get());
    // Read before a step is taken: running the animation shows its first frame at once, which for
    // the reversed one is frame 2.
    std::vector<int> seen{shown()};
    for (int i = 0; i < 9; ++i) {
        step();
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 2, 2, 1, 1, 1, 0, 0, 0, 0}));

    // Forward then backward, repeated: 0 1 2 2 1 0 0 1 2 ...
    sprite->runAction(RepeatForever::create(Sequence::create({forward.get(), forward->reversed().get()}).get()).get());
    // Sampled at the start and then after every third step, which is once for each animation
    // frame. The end frames appear twice in a row because both halves contain them. One round is
    // 18 steps, so the last two samples are already in the second round.
    seen = {shown()};
    for (int i = 0; i < 21; ++i) {
        step();
        if (i % 3 == 2) seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 2, 1, 0, 0, 1}));

    // A reversed sequence reverses its children and their order.
    auto seq = Sequence::create({play(2, 0.05f).get(), Delay::create(0.05f).get()});
    // Two frames of 0.05 s and a delay of 0.05 s make 0.15 s in either direction.
    EXPECT_DOUBLE_EQ(seq->reversed()->duration(), seq->duration());
}

TEST_F(ActionsTest, StopAllActionsFreezesTheNodeWhereItStood) {
    bool fired = false;
    sprite->setPosition(0, 0);
    sprite->runAction(MoveTo::create(1.0f, {600, 0}).get());
    sprite->runAction(RepeatForever::create(play(6, 0.05f).get()).get());
    // Due at step 30. The actions are stopped after step 10 and 60 more steps follow, so a
    // call-back or move that had survived would have had time to show itself.
    sprite->runAction(Sequence::create({Delay::create(0.5f).get(), CallBack::create([&] { fired = true; }).get()}).get());
    step(10);
    sprite->stopAllActions();
    const Vec2 at = sprite->getPosition();
    const int frame = shown();
    step(60);
    EXPECT_EQ(sprite->getPosition(), at);
    EXPECT_EQ(shown(), frame);
    EXPECT_FALSE(fired);
    EXPECT_EQ(sprite->runningActionCount(), 0);

    // stopAction stops only the one named.
    Action* move = sprite->runAction(MoveTo::create(1.0f, {0, 0}).get());
    sprite->runAction(RepeatForever::create(play(6, 0.05f).get()).get());
    sprite->stopAction(move);
    EXPECT_EQ(sprite->runningActionCount(), 1);
}

TEST_F(ActionsTest, ActionsWaitUntilTheirNodeIsInTheRunningScene) {
    auto loose = Sprite::createWithFrame(frames[0].get());
    loose->setPosition(0, 0);
    loose->runAction(MoveTo::create(0.5f, {30, 0}).get());
    // More than the 30 steps the move needs. None of them count while the node is outside the
    // scene, so after it is added the move still takes its full 30.
    step(40);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    scene->addChild(loose.get());
    step(29);
    EXPECT_LT(loose->getPositionX(), 30);
    step(1);
    EXPECT_EQ(loose->getPosition(), Vec2(30, 0));
}

TEST_F(ActionsTest, OneActionRunOnTwoNodesRunsACopy) {
    auto other = Sprite::createWithFrame(frames[0].get());
    scene->addChild(other.get());
    auto move = MoveTo::create(0.5f, {90, 90});
    // The first run uses the object itself. It is then busy, so the second run gets a copy with
    // its own progress, and only the returned pointer refers to that copy.
    Action* first = sprite->runAction(move.get());
    Action* second = other->runAction(move.get());
    EXPECT_EQ(first, move.get());
    EXPECT_NE(second, first);
    step(30);
    EXPECT_EQ(sprite->getPosition(), Vec2(90, 90));
    EXPECT_EQ(other->getPosition(), Vec2(90, 90));

    // One animation handed to two sequences plays on both nodes, and the
    // call-back after it runs in both.
    int calls = 0;
    auto shared = play(6, 0.05f);
    auto after = CallBack::create([&] { ++calls; });
    // Here the shared actions are children of two sequences. After 9 steps both nodes show frame 9
    // / 3 = 3, and after 18 the call-back has run once for each node.
    sprite->runAction(Sequence::create({shared.get(), after.get()}).get());
    other->runAction(Sequence::create({shared.get(), after.get()}).get());
    step(9);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(other->getFrame(), frames[3].get());
    step(9);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionsTest, CallBackMayRemoveItsOwnTargetOrReplaceTheScene) {
    // Counted before the doomed node exists, so an equal count later means it was really freed and
    // not merely detached.
    const int before = Node::liveNodeCount();
    bool after = false;
    {
        auto doomed = Sprite::createWithFrame(frames[0].get());
        scene->addChild(doomed.get());
        // The call-back holds a plain pointer. A counted reference would make a ring, from node to
        // action to call-back and back to the node, which could keep the node alive and spoil the
        // count. The braces end the local reference, leaving the scene as the holder.
        Node* raw = doomed.get();
        doomed->runAction(Sequence::create({CallBack::create([raw] { raw->removeFromParent(); }).get(),
                                            CallBack::create([&] { after = true; }).get()})
                              .get());
    }
    step();
    EXPECT_EQ(Node::liveNodeCount(), before); // gone once its step ended
    EXPECT_FALSE(after) << "removal stops the rest of its actions";

    // A call-back that replaces the scene, while the scene's own actions run.
    auto next = Scene::create();
    sprite->runAction(Sequence::create({CallBack::create([&] { scenes().replaceScene(next.get()); }).get(),
                                        MoveTo::create(0.1f, {5, 5}).get()})
                          .get());
    // Drops the fixture's own reference, so the sprite is not kept alive from here when its
    // call-back replaces the scene it belongs to.
    sprite.reset();
    step(2);
    EXPECT_EQ(scenes().runningScene(), next.get());
}

TEST_F(ActionsTest, StoppedFramesFreezeUpdatesActionsAndTasks) {
    // Counts its updates. It gets them only after scheduleUpdate(), called below.
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    RefPtr<Counter> counter(new Counter());
    scene->addChild(counter.get());
    counter->scheduleUpdate();
    sprite->setPosition(0, 0);
    sprite->runAction(MoveTo::create(1.0f, {60, 0}).get());
    step(10);
    int tasks = 0;
    scenes().stopFrames();
    // Queued while frames are stopped, so it has to wait. It runs with the first step after
    // startFrames().
    scenes().runOnMainThread([&] { ++tasks; });
    step(100);
    EXPECT_EQ(counter->updates, 10);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 10);
    EXPECT_EQ(tasks, 0);
    EXPECT_EQ(scenes().frameCount(), 10u);
    scenes().startFrames();
    // One step of progress, not 101: the steps asked for while stopped are not made up. The move
    // covers 60 units in 60 steps, so it goes from 10 to 11.
    step();
    EXPECT_EQ(counter->updates, 11);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 11);
    EXPECT_EQ(tasks, 1);
}

} // namespace

namespace {

// Steps for ever, noting each step.
class Tick : public Action {
public:
    // The log is held by reference and must outlive the last step this action takes. A clone
    // writes to the same log under the same node number and id.
    Tick(std::vector<std::pair<int, int>>& log, int node, int id) : mLog(log), mNode(node), mId(id) {}
    void advanceTo(double) override { mLog.push_back({mNode, mId}); }
    RefPtr<Action> clone() const override { return RefPtr<Action>(new Tick(mLog, mNode, mId)); }

private:
    std::vector<std::pair<int, int>>& mLog;
    int mNode, mId;
};

// Nodes starting and stopping actions at random between frames: every node's
// actions keep stepping in the order they were run, a stopped one never steps
// again, and each node counts only its own.
TEST_F(ActionsTest, StoppingSomeNodesLeavesTheOthersRunningInOrder) {
    constexpr int kNodes = 12;
    std::vector<RefPtr<Sprite>> nodes;
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(Sprite::createWithFrame(frames[0].get()));
        scene->addChild(nodes.back().get());
    }
    std::vector<std::pair<int, int>> ticks; // (node, action id) in step order
    std::vector<std::vector<int>> model(kNodes); // live action ids per node, in run order
    int ids = 0;
    // A fixed seed gives the same starts and stops on every run, so a failure at some frame can be
    // repeated. The unsigned arithmetic wraps by definition.
    uint32_t r = 99;
    const auto next = [&r](uint32_t n) {
        r = r * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken.
        return (r >> 8) % n;
    };
    for (int frame = 0; frame < 150; ++frame) {
        for (int change = 0; change < 4; ++change) {
            const auto n = static_cast<size_t>(next(kNodes));
            // One change in three stops a node, which may have nothing running. The others start
            // an action, so the lists grow and shrink throughout.
            if (next(3) == 0) {
                nodes[n]->stopAllActions();
                model[n].clear();
            } else {
                // Ids rise by one with each action run, across all nodes. Sorted ids therefore
                // mean run order, which the last check of the frame relies on.
                nodes[n]->runAction(RefPtr<Action>(new Tick(ticks, static_cast<int>(n), ++ids)).get());
                model[n].push_back(ids);
            }
        }
        ticks.clear();
        step();
        std::vector<std::vector<int>> seen(kNodes);
        // Splits the shared log by node and keeps the order of steps. A stopped action that still
        // stepped would appear here as an extra id, and one that was skipped would be missing from
        // the comparison with the model.
        for (auto& [node, id] : ticks) seen[static_cast<size_t>(node)].push_back(id);
        for (size_t n = 0; n < kNodes; ++n) {
            ASSERT_EQ(seen[n], model[n]) << "node " << n << " frame " << frame;
            ASSERT_EQ(nodes[n]->runningActionCount(), static_cast<int>(model[n].size()));
        }
        // All of them together in the order they were run.
        EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end(),
                                   [](const auto& a, const auto& b) { return a.second < b.second; }));
    }
}

} // namespace

namespace {

// A move started over from where the node stands, to a new end, takes its
// whole length again and stays the node's one action. A node's action it
// does not run, or a restart from inside the action pass, is refused.
TEST_F(ActionsTest, ARestartedMoveRunsItsWholeLengthAgainFromWhereTheNodeIs) {
    sprite->setPosition(0, 0);
    auto move = MoveTo::create(0.5f, {300, 0});
    sprite->runAction(move.get());
    step(10);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 100);
    // The new end is set first and the restart then measures from where the node stands, (100, 0).
    // The way is now straight up, so halfway is (100, 150).
    move->setDestination({100, 300});
    ASSERT_TRUE(sprite->restartAction(move.get()));
    EXPECT_EQ(sprite->runningActionCount(), 1);
    step(15); // half of 0.5 s from (100, 0)
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 100);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 150);
    // This makes 29 steps since the restart. Had the 10 steps before it counted towards the
    // length, the move would have been over by now.
    step(14);
    EXPECT_EQ(sprite->runningActionCount(), 1);
    step(1);
    EXPECT_EQ(sprite->getPosition(), Vec2(100, 300));
    EXPECT_EQ(sprite->runningActionCount(), 0);
    EXPECT_FALSE(sprite->restartAction(move.get())) << "it has ended";

    auto other = Sprite::createWithFrame(frames[0].get());
    scene->addChild(other.get());
    auto elsewhere = MoveTo::create(1.0f, {0, 0});
    other->runAction(elsewhere.get());
    EXPECT_FALSE(sprite->restartAction(elsewhere.get())) << "it runs on another node";

    // Starts as true so that only a refused restart can make it false. If the call-back did not
    // run at all, the check would fail too.
    bool restarted = true;
    auto long_ = MoveTo::create(1.0f, {50, 50});
    sprite->runAction(long_.get());
    sprite->runAction(CallBack::create([&] { restarted = sprite->restartAction(long_.get()); }).get());
    step(1);
    EXPECT_FALSE(restarted) << "inside the action pass";
}

} // namespace
