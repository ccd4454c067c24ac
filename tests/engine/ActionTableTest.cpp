// The table the running actions live in: when many of them have ended and
// their slots are packed away, the ones still running keep their order, and
// every handle to them (a node's moves and chain of actions, an action's own
// place) still reaches the right one.
#include <string>
#include <utility>
#include <vector>

#include "EngineCoreTestSupport.h"
#include "FrameValidator.h"
#include "engine/Actions.h"

using namespace engine;

namespace {

// Steps for ever, noting each step.
class Note : public Action {
public:
    Note(std::vector<int>& log, int id) : mLog(log), mId(id) {}
    void advanceTo(double) override { mLog.push_back(mId); }
    RefPtr<Action> clone() const override { return RefPtr<Action>(new Note(mLog, mId)); }

private:
    std::vector<int>& mLog;
    int mId;
};

class ActionTableTest : public coretest::SceneTest {
protected:
    void SetUp() override { scene = runScene(); }
    RefPtr<Node> node() {
        auto n = Node::create();
        scene->addChild(n.get());
        return n;
    }
    // A crowd of nodes whose one action ends with the first step: a 0 s move.
    void shortLived(int count) {
        for (int i = 0; i < count; ++i) {
            auto n = node();
            n->startMove(0, {1, 1});
            crowd.push_back(n);
        }
    }
    std::string validatorFault() { return FrameValidator::firstBrokenInvariant(scenes()); }

    Scene* scene = nullptr;
    std::vector<RefPtr<Node>> crowd;
};

void expectAt(const Node& n, Vec2 p, const char* what) {
    EXPECT_NEAR(n.getPositionX(), p.x, 1e-3) << what;
    EXPECT_NEAR(n.getPositionY(), p.y, 1e-3) << what;
}

// Survivors among hundreds of actions that end at once, before them, after
// them or between them: afterwards each survivor still steps in the order it
// was run, and each is still reached through its node and its handle.
TEST_F(ActionTableTest, WhatStillRunsKeepsItsOrderAndItsHandlesWhenEndedActionsAreCleared) {
    enum Layout { CrowdFirst, CrowdLast, CrowdBetween };
    const struct {
        const char* name;
        Layout layout;
    } layouts[] = {{"crowd first", CrowdFirst}, {"crowd last", CrowdLast}, {"crowd between", CrowdBetween}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        scene = runScene();
        crowd.clear();
        std::vector<int> log;
        const auto between = [&] {
            if (layout.layout == CrowdBetween) shortLived(150);
        };
        if (layout.layout == CrowdFirst) shortLived(300);
        // Two notes on one node with others run between them, a move, and a
        // MoveTo whose handle is kept; then notes on nodes of their own.
        auto twoNotes = node();
        twoNotes->runAction(RefPtr<Action>(new Note(log, 1)).get());
        between();
        auto mover = node();
        mover->startMove(0.5f, {60, 30});
        auto single = node();
        RefPtr<Action> singleNote(new Note(log, 2));
        single->runAction(singleNote.get());
        between();
        twoNotes->runAction(RefPtr<Action>(new Note(log, 3)).get());
        auto handled = node();
        auto moveTo = MoveTo::create(0.5f, {300, 0});
        handled->runAction(moveTo.get());
        auto last = node();
        last->runAction(RefPtr<Action>(new Note(log, 4)).get());
        if (layout.layout == CrowdLast) shortLived(300);

        step(); // the crowd's moves end here
        EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
        crowd.clear();
        step(14); // the moves are 15/30 of the way
        ASSERT_EQ(validatorFault(), "");
        expectAt(*mover, {30, 15}, "the move");
        expectAt(*handled, {150, 0}, "the MoveTo");

        // Each still reached through its node or its handle.
        EXPECT_TRUE(mover->restartMove({30, 45})) << "the node's move";
        moveTo->setDestination({150, 300});
        EXPECT_TRUE(handled->restartAction(moveTo.get())) << "the action's own place";
        single->stopAction(singleNote.get());
        EXPECT_EQ(single->runningActionCount(), 0);
        EXPECT_EQ(twoNotes->runningActionCount(), 2);
        auto newcomer = node();
        newcomer->runAction(RefPtr<Action>(new Note(log, 5)).get());
        log.clear();
        step(15); // half of each restarted 0.5 s
        expectAt(*mover, {30, 30}, "the restarted move");
        expectAt(*handled, {150, 150}, "the restarted MoveTo");
        std::vector<int> frames;
        for (int i = 0; i < 15; ++i) frames.insert(frames.end(), {1, 3, 4, 5});
        EXPECT_EQ(log, frames) << "the order they were run in, the stopped one gone";
        twoNotes->stopAllActions();
        EXPECT_EQ(twoNotes->runningActionCount(), 0);
        log.clear();
        step();
        EXPECT_EQ(log, (std::vector<int>{4, 5}));
        step(15);
        expectAt(*mover, {30, 45}, "the move's end");
        EXPECT_EQ(mover->runningActionCount(), 0);
        EXPECT_EQ(validatorFault(), "");
        scenes().replaceScene(Scene::create());
        step();
    }
}

// A long battle's churn: every frame some actions end and others start. The
// running ones step in the order they were run, frame after frame.
TEST_F(ActionTableTest, ActionsStartedAndEndedEveryFrameStepInTheOrderTheyWereRun) {
    std::vector<int> log;
    std::vector<std::pair<RefPtr<Node>, int>> running; // node and its note, in run order
    int ids = 0;
    for (int frame = 0; frame < 200; ++frame) {
        shortLived(5 + frame % 7);
        for (int i = 0; i < 3; ++i) {
            auto n = node();
            n->runAction(RefPtr<Action>(new Note(log, ++ids)).get());
            running.emplace_back(n, ids);
        }
        // Every third frame the oldest two go, from the front and the middle.
        if (frame % 3 == 0) {
            for (size_t at : {size_t{0}, running.size() / 2}) {
                running[at].first->stopAllActions();
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        log.clear();
        step();
        std::vector<int> expected;
        for (const auto& r : running) expected.push_back(r.second);
        ASSERT_EQ(log, expected) << "frame " << frame;
        if (frame % 20 == 0) {
            ASSERT_EQ(validatorFault(), "") << "frame " << frame;
        }
        crowd.clear();
    }
}

} // namespace
