// The validating build's walk over the world after a frame, and where broken
// contracts go.
#include <string>
#include <vector>

#include "EngineCoreTestSupport.h"
#include "FrameValidator.h"
#include "engine/Contract.h"

using namespace engine;

namespace {

// A node whose tree fields a test can break behind the engine's back, as a
// bug in a pool or a tree edit would.
class Tampered : public Node {
public:
    static RefPtr<Tampered> make(const char* name) {
        RefPtr<Tampered> n(new Tampered());
        n->setName(name);
        return n;
    }
    void listChild(Node* child) { mChildren.push_back(RefPtr<Node>(child)); }
    void nameParent(Node* parent) { mParent = parent; }
    void markRunning(bool running) { mRunning = running; }
};

// A sprite whose running state a test can set without telling the scene
// manager, as a node kind that forgot to call Node::onEnter would.
class TamperedSprite : public Sprite {
public:
    static RefPtr<TamperedSprite> make(const char* name, SpriteFrame* frame) {
        RefPtr<TamperedSprite> s(new TamperedSprite());
        if (!s->initWithFrame(frame)) return nullptr;
        s->setName(name);
        return s;
    }
    void markRunning(bool running) { mRunning = running; }
};

std::vector<std::string>& reported() {
    static std::vector<std::string> lines;
    return lines;
}
void record(const char* what, const char*, int) { reported().push_back(what); }

class FrameValidation : public coretest::SceneTest {
protected:
    FrameValidation() { reported().clear(); }
    ~FrameValidation() override { setBrokenContractHandler(nullptr); }
    std::string fault() { return FrameValidator::firstBrokenInvariant(scenes()); }

    // A running scene with a layer of sprites that move, fade and update.
    Scene* busyScene() {
        Scene* scene = runScene();
        auto layer = Layer::create();
        scene->addChild(layer);
        for (int i = 0; i < 12; ++i) {
            auto s = Node::create();
            layer->addChild(s, i % 3);
            s->runAction(Sequence::create({MoveTo::create(0.1f, {50, 50}), FadeOut(0.05f)}));
            if (i % 2) s->runAction(RepeatForever::create(Delay::create(0.2f)));
            if (i % 4 == 0) s->scheduleUpdate();
        }
        return scene;
    }
};

TEST_F(FrameValidation, ASoundWorldPassesEveryFrame) {
    Scene* scene = busyScene();
    for (int frame = 0; frame < 20; ++frame) {
        step();
        ASSERT_EQ(fault(), "") << "frame " << frame;
        // Removing some nodes mid-run stops their actions and updates.
        if (frame == 4) scene->getChildren()[0]->getChildren()[0]->removeFromParent();
        if (frame == 8) scene->getChildren()[0]->getChildren()[3]->stopAllActions();
    }
}

TEST_F(FrameValidation, EachPlantedBrokenInvariantIsFoundAndNamesItsNode) {
    struct Case {
        const char* planted;
        void (*plant)(Scene& scene, Tampered& holder, Tampered& pooled, Node& stranger);
    };
    const Case cases[] = {
        {"a child names another node as its parent",
         [](Scene&, Tampered&, Tampered& pooled, Node& stranger) { pooled.nameParent(&stranger); }},
        {"a pooled node listed twice under the same parent",
         [](Scene&, Tampered& holder, Tampered& pooled, Node&) { holder.listChild(&pooled); }},
        {"a pooled node under two parents",
         [](Scene& scene, Tampered&, Tampered& pooled, Node&) {
             auto other = Tampered::make("other");
             scene.addChild(other);
             other->listChild(&pooled);
         }},
        {"a stopped node in the running tree",
         [](Scene&, Tampered&, Tampered& pooled, Node&) { pooled.markRunning(false); }},
    };
    for (const Case& c : cases) {
        Scene* scene = runScene();
        step();
        auto holder = Tampered::make("holder");
        auto pooled = Tampered::make("pooled");
        auto stranger = Node::create();
        scene->addChild(holder);
        holder->addChild(pooled);
        ASSERT_EQ(fault(), "") << c.planted << ": before planting";
        c.plant(*scene, *holder, *pooled, *stranger);
        const std::string found = fault();
        EXPECT_NE(found.find("\"pooled\""), std::string::npos) << c.planted << ": " << found;
        pooled->nameParent(holder.get()); // put right again, so the tree can be released
        pooled->markRunning(true);
        scenes().replaceScene(Scene::create());
        step();
    }
}

// Frame plays, loops and moves step without reading their sprite: each keeps
// whether the sprite runs, and a stale copy would step a sprite that waits (or stall
// one that runs).
TEST_F(FrameValidation, AFramePlayOrLoopThatMissedItsSpritesStartIsFound) {
    Scene* scene = runScene();
    auto texture = textureCache().texture(picture("v.png", 8, 8));
    auto frame = SpriteFrame::create(texture, Rect(0, 0, 8, 8), "v.png");
    const std::vector<RefPtr<SpriteFrame>> frames{frame, frame};
    struct Case {
        const char* what;
        void (*start)(TamperedSprite& s, const std::vector<RefPtr<SpriteFrame>>& frames);
    };
    const Case cases[] = {
        {"a frame play",
         [](TamperedSprite& s, const std::vector<RefPtr<SpriteFrame>>& f) {
             s.playFramesOnce(FrameAnimation::create(f, 0.03f).get(), nullptr);
         }},
        {"a frame loop", [](TamperedSprite& s, const std::vector<RefPtr<SpriteFrame>>& f) { s.loopFrames(f, 0.04f); }},
        {"a move", [](TamperedSprite& s, const std::vector<RefPtr<SpriteFrame>>&) { s.startMove(0.5f, {40, 20}); }},
    };
    for (const Case& c : cases) {
        auto loose = TamperedSprite::make("loose", frame.get());
        c.start(*loose, frames);
        step();
        ASSERT_EQ(fault(), "") << c.what << " on a sprite outside the scene waits";
        loose->markRunning(true);
        const std::string found = fault();
        EXPECT_NE(found.find("\"loose\""), std::string::npos) << c.what << ": " << found;
        loose->markRunning(false);
        loose->stopAllActions();
        // Entered the proper way, it is in step.
        scene->addChild(loose.get());
        c.start(*loose, frames);
        step();
        EXPECT_EQ(fault(), "") << c.what;
        loose->removeFromParent();
    }
}

TEST_F(FrameValidation, AValidatingBuildStopsAtTheFirstBrokenInvariantAfterTheFrame) {
    if (!framesValidated()) GTEST_SKIP() << "built without ROTORFALL_VALIDATE";
    setBrokenContractHandler(record);
    Scene* scene = busyScene();
    step(2);
    EXPECT_TRUE(reported().empty());
    auto first = Tampered::make("first");
    auto second = Tampered::make("second");
    scene->addChild(first);
    scene->addChild(second);
    first->markRunning(false);
    second->markRunning(false);
    step();
    ASSERT_EQ(reported().size(), 1u) << "one report per frame: the first broken invariant";
    EXPECT_NE(reported()[0].find("\"first\""), std::string::npos) << reported()[0];
    first->markRunning(true);
    second->markRunning(true);
}

TEST_F(FrameValidation, ContractChecksReportInCheckedBuilds) {
    if (!kContractsChecked) GTEST_SKIP() << "a release build compiles contract checks away";
    setBrokenContractHandler(record);
    struct Counted : RefCounted {};
    Counted counted;
    counted.dropRef(); // never taken
    ASSERT_EQ(reported().size(), 1u);
    EXPECT_EQ(reported()[0], "a reference dropped that was never taken");
}

TEST(BrokenContract, TheDefaultHandlerSaysWhatAndWhereThenAborts) {
    setBrokenContractHandler(nullptr);
    EXPECT_DEATH(contractBroken("a planted fault", "Here.cpp", 12), "engine: broken: a planted fault \\(Here.cpp:12\\)");
}

} // namespace
