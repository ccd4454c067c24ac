// Moves kept as data among the running actions (Node::startMove,
// Node::restartMove): their points step by step, restarts, stops, and their
// place in the running order.
#include <vector>

#include "EngineCoreTestSupport.h"
#include "FrameValidator.h"
#include "engine/Actions.h"

using namespace engine;

namespace {

class NodeMoveTest : public coretest::SceneTest {
protected:
    void SetUp() override { scene = runScene(); }
    RefPtr<Node> node(bool inScene = true) {
        auto n = Node::create();
        if (inScene) scene->addChild(n.get());
        return n;
    }
    std::string validatorFault() { return FrameValidator::firstBrokenInvariant(scenes()); }
    Scene* scene = nullptr;
};

void expectAt(Vec2 seen, Vec2 p, const char* what = "") {
    EXPECT_NEAR(seen.x, p.x, 1e-3) << what;
    EXPECT_NEAR(seen.y, p.y, 1e-3) << what;
}
void expectAt(const Node& n, Vec2 p, const char* what) { expectAt(n.getPosition(), p, what); }

// A 0.5 s move from (0,0) to (60,30) at 1/60 s a step is k/30 of the way
// after step k: (2,1) after 1, (30,15) after 15, the end point (exactly)
// after 30, where it ends; it stays there after 31.
TEST_F(NodeMoveTest, AMoveIsAtItsShareOfTheWayAfterEachStepAndEndsOnTheStepThatReachesItsLength) {
    auto n = node();
    n->startMove(0.5f, {60, 30});
    EXPECT_EQ(n->runningActionCount(), 1);
    EXPECT_EQ(n->getPosition(), (Vec2{0, 0})) << "a move takes its first step with the next frame";
    struct Expect {
        int afterStep;
        Vec2 at;
        int running;
    };
    const Expect expected[] = {
        {1, {2, 1}, 1}, {15, {30, 15}, 1}, {29, {58, 29}, 1}, {30, {60, 30}, 0}, {31, {60, 30}, 0},
    };
    int stepped = 0;
    for (const Expect& e : expected) {
        step(e.afterStep - stepped);
        stepped = e.afterStep;
        SCOPED_TRACE(testing::Message() << "after step " << e.afterStep);
        expectAt(*n, e.at, "position");
        EXPECT_EQ(n->runningActionCount(), e.running);
    }
    EXPECT_EQ(n->getPosition(), (Vec2{60, 30})) << "the end point itself, no rounding";
    EXPECT_FALSE(n->restartMove({0, 0})) << "an ended move is not started over";
    EXPECT_EQ(validatorFault(), "");
}

// Lengths that are not whole steps and points that do not divide evenly: the
// positions must be those of a MoveTo, bit for bit, as recorded sessions
// replay with them.
TEST_F(NodeMoveTest, AMoveGoesThroughTheVeryPointsOfAMoveToAndEndsOnTheSameStep) {
    struct Case {
        float seconds;
        Vec2 from, to;
    };
    const Case cases[] = {
        {0.5f, {0, 0}, {60, 30}},         {0.3f, {17.3f, -4.1f}, {803.7f, 411.9f}},
        {0.05f, {1, 1}, {2, 3}},          {1.0f / 3.0f, {-100.25f, 7}, {0.1f, 0.2f}},
        {0.7f, {1e4f, 3e-3f}, {-1e3f, 9}}, {0, {5, 5}, {6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s");
        auto moved = node(), reference = node();
        moved->setPosition(c.from);
        reference->setPosition(c.from);
        moved->startMove(c.seconds, c.to);
        reference->runAction(MoveTo::create(c.seconds, c.to));
        for (int k = 1; k <= 50; ++k) {
            step();
            ASSERT_EQ(moved->getPosition(), reference->getPosition()) << "after step " << k;
            ASSERT_EQ(moved->runningActionCount(), reference->runningActionCount()) << "after step " << k;
        }
    }
}

// Started over from where it stands, towards a new point, it counts its
// steps again and keeps its place among the running actions: a call run
// before it sees the node before the move's step, one run after it sees it
// after, also after the restart. The 0.5 s move from (0,0) to (60,30) is at
// (20,10) after step 10 and goes on towards (90,15): after step 29 it has
// taken 19 of its 30 new steps, (20 + 70 x 19/30, 10 + 5 x 19/30) =
// (64.333, 13.167); after step 30, 20 of them: (66.667, 13.333).
TEST_F(NodeMoveTest, ARestartGoesOnFromWhereTheNodeIsTowardsTheNewPointInTheSamePlaceOfTheOrder) {
    auto n = node(), watcher = node();
    Vec2 seenBefore, seenAfter;
    Node* moving = n.get();
    watcher->runAction(
        Sequence::create({Delay::create(0.5f), CallBack::create([&] { seenBefore = moving->getPosition(); })}));
    n->startMove(0.5f, {60, 30});
    watcher->runAction(
        Sequence::create({Delay::create(0.5f), CallBack::create([&] { seenAfter = moving->getPosition(); })}));
    step(10);
    expectAt(*n, {20, 10}, "before the restart");
    ASSERT_TRUE(n->restartMove({90, 15}));
    EXPECT_EQ(n->runningActionCount(), 1) << "started over, not a second move";
    step(20);
    expectAt(seenBefore, {64.3333f, 13.1667f});
    expectAt(seenAfter, {66.6667f, 13.3333f});
    step(10);
    EXPECT_EQ(n->getPosition(), (Vec2{90, 15}));
    EXPECT_EQ(n->runningActionCount(), 0);
    EXPECT_EQ(validatorFault(), "");
}

// While the actions are being stepped a restart is refused (it could step
// again in the same pass); a move started then waits for the next frame and
// the one under way runs on beside it.
TEST_F(NodeMoveTest, InsideTheActionPassARestartIsRefusedAndANewMoveWaitsForTheNextFrame) {
    auto n = node(), caller = node();
    n->startMove(0.5f, {60, 30});
    bool restarted = true;
    Node* moving = n.get();
    caller->runAction(Sequence::create({Delay::create(0.25f), CallBack::create([&] {
                                            restarted = moving->restartMove({0, 60});
                                            moving->startMove(0.5f, {0, 60});
                                        })}));
    step(15);
    EXPECT_FALSE(restarted);
    expectAt(*n, {30, 15}, "the new move has not stepped yet");
    EXPECT_EQ(n->runningActionCount(), 2);
    // The new move, later in the order, sets the position after the old one:
    // from (30,15) towards (0,60), 1/30 of the way after its first step.
    step();
    expectAt(*n, {29, 16.5f}, "the newer move's first step");
    // The restart now reaches the newer move, the latest one.
    ASSERT_TRUE(n->restartMove({29, 100}));
    step(15);
    EXPECT_EQ(n->runningActionCount(), 1) << "the older move has ended at step 30";
    expectAt(*n, {29, 16.5f + (100 - 16.5f) * 0.5f}, "half way along the restarted one");
    EXPECT_EQ(validatorFault(), "");
}

// Stopped with the node's actions it stays where it stood and cannot be
// started over; the same with its node taken out of the scene.
TEST_F(NodeMoveTest, AStoppedMoveStaysWhereItStoodAndCannotBeStartedOver) {
    for (bool byRemoval : {false, true}) {
        SCOPED_TRACE(byRemoval ? "node removed" : "stopAllActions");
        auto n = node();
        n->startMove(0.5f, {60, 30});
        step(10);
        if (byRemoval) n->removeFromParent();
        else n->stopAllActions();
        EXPECT_EQ(n->runningActionCount(), 0);
        EXPECT_FALSE(n->restartMove({100, 100}));
        if (byRemoval) scene->addChild(n.get());
        step(5);
        expectAt(*n, {20, 10}, "where it was stopped");
        EXPECT_EQ(validatorFault(), "");
    }
}

// A move waits while its node is not in the running scene: it takes no step
// and its count of steps does not run on.
TEST_F(NodeMoveTest, AMoveStepsOnlyWhileItsNodeRuns) {
    auto loose = node(false);
    loose->startMove(0.5f, {60, 30});
    step(40);
    EXPECT_EQ(loose->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(loose->runningActionCount(), 1);
    scene->addChild(loose.get());
    step(15);
    expectAt(*loose, {30, 15}, "fifteen steps of its own");

    auto next = Scene::create();
    auto waiting = Node::create();
    next->addChild(waiting.get());
    waiting->startMove(0.5f, {60, 30});
    scenes().replaceScene(next.get());
    step(); // the switch, then its first step
    expectAt(*waiting, {2, 1}, "one step in the frame that shows its scene");
    EXPECT_EQ(validatorFault(), "");
}

} // namespace
