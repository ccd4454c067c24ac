// The scene graph and the frame loop around it.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "EngineCoreTestSupport.h"

using namespace engine;

namespace {

// These tests build small node trees and judge them by what can be seen from outside: world
// positions, child order, the batches a recording canvas receives, the count of live nodes and the
// dumped text. Where frames matter, a scene is set running first; step() then advances whole
// frames, while drawFrame() hands the current state to a canvas. Sprites get their images from
// picture(), which makes a file of the given size and returns its name. Local handles keep nodes
// alive, so tests about release drop them before counting.
class SceneGraphTest : public coretest::SceneTest {};

// Turned and scaled positions carry float rounding, so they are compared within 0.001.
void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

TEST_F(SceneGraphTest, PositionsNameAnchorsInTheParentsContentBox) {
    Scene* scene = runScene();
    EXPECT_EQ(scene->getContentSize(), Size(1136, 640));
    auto layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1136, 640));
    layer->setPosition(10, 20); // a layer's position is its bottom-left corner
    scene->addChild(layer.get());
    auto box = Sprite::create(picture("box.png", 100, 50));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getContentSize(), Size(100, 50)); // from the file header
    box->setPosition(200, 100);                      // a sprite's is its centre
    layer->addChild(box.get());
    expectNear(box->worldPosition(), {210, 120});
    // The box's origin is its centre less half its size: (210 - 50, 120 - 25).
    expectNear(box->toWorld({0, 0}), {160, 95});
    expectNear(box->toWorld({100, 50}), {260, 145});

    // Children of a sprite live in its content box, origin bottom-left.
    auto dot = Sprite::create(picture("dot.png", 2, 2));
    dot->setPosition(100, 50);
    box->addChild(dot.get());
    // The dot's centre is placed at (100, 50) in the box, its top right corner, so it shares that
    // corner's world point.
    expectNear(dot->worldPosition(), {260, 145});

    // 90 degrees turns clockwise on screen: the right edge points down.
    box->setRotation(90);
    // This point is (50, 0) from the centre; a clockwise quarter turn makes that (0, -50), so
    // (210, 120) becomes (210, 70).
    expectNear(box->toWorld({100, 25}), {210, 70});
    // The corner's offset (50, 25) turns into (25, -50).
    expectNear(dot->worldPosition(), {235, 70});
    box->setRotation(0);
    box->setScaleX(2);
    box->setScaleY(0.5f);
    // Scaling works about the centre: the offset (50, 25) becomes (100, 12.5). toLocal must undo
    // exactly that.
    expectNear(box->toWorld({100, 50}), {310, 132.5f});
    expectNear(box->toLocal({310, 132.5f}), {100, 50});
}

TEST_F(SceneGraphTest, ChildrenKeepDrawingOrderAndInsertionOrderForTies) {
    auto parent = Node::create();
    std::vector<RefPtr<Node>> kids;
    const int orders[] = {5, 0, 5, -1, 0};
    for (int i = 0; i < 5; ++i) {
        kids.push_back(Node::create());
        kids.back()->setTag(i);
        parent->addChild(kids.back().get(), orders[i]);
    }
    // Reads the list afresh on each call, so it shows the order at that moment.
    auto tags = [&] {
        std::vector<int> t;
        for (auto& c : parent->getChildren()) t.push_back(c->getTag());
        return t;
    };
    // Order -1 holds tag 3, order 0 holds 1 and 4, order 5 holds 0 and 2; within an order the
    // earlier added comes first.
    EXPECT_EQ(tags(), (std::vector<int>{3, 1, 4, 0, 2}));
    kids[1]->setLocalOrder(5); // re-sorted: last among order 5
    EXPECT_EQ(tags(), (std::vector<int>{3, 4, 0, 2, 1}));
    // A lookup goes by tag, not by index, so the re-sort does not change which node is found; an
    // unknown tag gives null.
    EXPECT_EQ(parent->getChildByTag(2), kids[2].get());
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
    // Accepting it would list the same node twice.
    parent->addChild(kids[0].get()); // already has a parent: ignored
    EXPECT_EQ(parent->getChildren().size(), 5u);
}

TEST_F(SceneGraphTest, VisitDrawsInOrderSkipsHiddenAndMultipliesOpacity) {
    Scene* scene = runScene();
    auto back = Sprite::create(picture("back.png", 40, 40));
    auto front = Sprite::create(picture("front.png", 20, 20));
    auto hidden = Sprite::create(picture("hidden.png", 10, 10));
    auto child = Sprite::create(picture("child.png", 4, 4));
    // Added front before back, so the batches come out right only if the orders 2 and 1 decide.
    scene->addChild(front.get(), 2);
    scene->addChild(back.get(), 1);
    scene->addChild(hidden.get(), 3);
    front->addChild(child.get(), -5); // children draw over their parent whatever the order
    // All on screen (a picture wholly off it is not drawn at all).
    for (Sprite* s : {back.get(), front.get(), hidden.get()}) s->setPosition(100, 100);
    hidden->setVisible(false);
    front->setOpacity(128);
    child->setOpacity(128);
    coretest::RecordingCanvas canvas;
    scenes().drawFrame(canvas);
    ASSERT_EQ(canvas.batches.size(), 3u);
    EXPECT_EQ(canvas.batches[0].texture->path(), "back.png");
    EXPECT_EQ(canvas.batches[1].texture->path(), "front.png");
    EXPECT_EQ(canvas.batches[2].texture->path(), "child.png");
    EXPECT_EQ(canvas.batches[1].vertices[0].color.a, 128);
    // Opacity multiplies down the tree: 128 x 128 / 255 is about 64.
    EXPECT_EQ(canvas.batches[2].vertices[0].color.a, 64);
    // The whole picture is drawn, v = 0 at its top (the top corners).
    const auto& v = canvas.batches[0].vertices;
    // Vertex 0 is the bottom left corner of the picture and vertex 2 the top right.
    EXPECT_EQ(v[0].uv, Vec2(0, 1));
    EXPECT_EQ(v[2].uv, Vec2(1, 0));
}

// The visible area is 1136 x 640; a picture that would leave no pixel in it
// is not handed to the canvas, one that would leave any is, turned or not.
TEST_F(SceneGraphTest, PicturesWhollyOutsideTheVisibleAreaAreNotDrawn) {
    Scene* scene = runScene();
    struct Case {
        float x, y, rotation;
        bool drawn;
    };
    // The sprites are 20 x 20, so half a side is 10 and half a diagonal about 14.1. Centred at x =
    // -12, an upright one ends at -2 and is skipped, but turned by 45 degrees its corner reaches
    // 2.1 and it is drawn.
    const Case cases[] = {
        {568, 320, 0, true},     // the middle
        {-9, 320, 0, true},      // 20 wide: its right edge at 1
        {-11, 320, 0, false},    // its right edge at -1
        {1145, 320, 0, true},    // its left edge at 1135
        {1147, 320, 0, false},   // its left edge at 1137
        {568, -11, 0, false},    // below
        {568, 651, 0, false},    // above
        {568, 649, 0, true},     // its bottom at 639
        {-12, 320, 45, true},    // turned: its corner reaches past x = 0
        {-15, -15, 0, false},    // beyond the corner
    };
    const std::string pic = picture("box.png", 20, 20);
    std::vector<RefPtr<Sprite>> sprites;
    for (const Case& c : cases) {
        sprites.push_back(Sprite::create(pic));
        sprites.back()->setPosition(c.x, c.y);
        sprites.back()->setRotation(c.rotation);
        scene->addChild(sprites.back().get());
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Only one sprite is visible per pass, so the batch count speaks for that case alone.
        for (size_t j = 0; j < sprites.size(); ++j) sprites[j]->setVisible(i == j);
        coretest::RecordingCanvas canvas;
        scenes().drawFrame(canvas);
        EXPECT_EQ(canvas.batches.size(), cases[i].drawn ? 1u : 0u)
            << "at " << cases[i].x << ", " << cases[i].y << " turned " << cases[i].rotation;
    }
    // A child is drawn where it is, whatever its parent: the parent off
    // screen, its child on it.
    for (auto& s : sprites) s->setVisible(false);
    // The parent's content box starts at (-110, 310), which puts the child at (190, 320), well
    // inside. Skipping the parent's picture must not skip its children.
    auto parent = Sprite::create(pic);
    auto child = Sprite::create(pic);
    parent->setPosition(-100, 320);
    child->setPosition(300, 10);
    parent->addChild(child.get());
    scene->addChild(parent.get());
    coretest::RecordingCanvas canvas;
    scenes().drawFrame(canvas);
    EXPECT_EQ(canvas.batches.size(), 1u);
}

TEST_F(SceneGraphTest, ReplacingTheSceneReleasesAllOfTheOldOneOnTheNextFrame) {
    // Counts are compared with this one, so nodes that already exist do not matter.
    const int baseline = Node::liveNodeCount();
    {
        // The handles in this block go at its end; after that only the scene manager and the
        // tree's own references keep the old scene alive.
        auto old = Scene::create();
        scenes().runWithScene(old.get());
        auto layer = Layer::create();
        old->addChild(layer.get());
        const std::string pic = picture("p.png", 8, 8);
        for (int i = 0; i < 50; ++i) {
            auto s = Sprite::create(pic);
            layer->addChild(s.get());
            // References that point back into the tree: an action holding
            // its own target, a listener holding the layer, an update.
            RefPtr<Node> self(s.get());
            // A loop that reference counts alone would never free: the running action keeps the
            // callback and the callback keeps the node. The final count shows that replacing the
            // scene breaks it.
            s->runAction(RepeatForever::create(
                Sequence::create({Delay::create(0.1f).get(), CallBack::create([self] { self->setTag(1); }).get()})
                    .get()).get());
            s->scheduleUpdate();
        }
        RefPtr<Layer> held = layer;
        TouchListener l;
        // The same kind of loop by way of the layer's listener. Returning true also claims the
        // touch sent below.
        l.onBegan = [held](const Touch&) { return true; };
        layer->setTouchListener(l);
    }
    step(3);
    scenes().dispatchTouch(TouchPhase::Began, {5, 5}); // claimed by the old layer
    auto next = Scene::create();
    scenes().replaceScene(next.get());
    // The old scene has one child, the new one none, so a count of 1 means the old scene is still
    // running.
    EXPECT_EQ(scenes().runningScene()->getChildren().size(), 1u) << "not before the next frame";
    step();
    EXPECT_EQ(scenes().runningScene(), next.get());
    EXPECT_EQ(Node::liveNodeCount(), baseline + 1); // only the new scene
    // Ends a touch whose claimant no longer exists; it must not reach for the old layer.
    scenes().dispatchTouch(TouchPhase::Ended, {5, 5});
}

TEST_F(SceneGraphTest, TemporaryHandlesGivenToKeepingCallsAreKept) {
    const int baseline = Node::liveNodeCount();
    Scene* scene = runScene();
    int fired = 0;
    // The handle returned by create() dies at the end of the statement, so addChild has to take a
    // reference of its own. The calls below ask the same of layers, sprites and actions.
    scene->addChild(Node::create());
    scene->addChild(Layer::create(), 4);
    scene->addChild(Sprite::create(picture("k.png", 4, 4)), 2, 9);
    scene->runAction(Sequence::create({Delay::create(0.05f), CallBack::create([&] { ++fired; })}));
    scene->runAction(RepeatForever::create(Delay::create(1.0f)));
    ASSERT_EQ(scene->getChildren().size(), 3u);
    EXPECT_EQ(Node::liveNodeCount(), baseline + 4); // the scene and its three children
    EXPECT_EQ(scene->getChildByTag(9)->getLocalOrder(), 2);
    EXPECT_EQ(scene->getChildren().back()->getLocalOrder(), 4);
    // The sequence counts as one action, whatever it holds, and the endless delay as the other.
    EXPECT_EQ(scene->runningActionCount(), 2);
    step(3); // the delay of 0.05 s ends on the third frame
    EXPECT_EQ(fired, 1);
    // The scene is held by nothing but the manager until the switch in the next frame.
    scenes().replaceScene(Scene::create());
    step();
    EXPECT_EQ(Node::liveNodeCount(), baseline + 1); // the old scene went with all it kept
}

TEST_F(SceneGraphTest, RemovingAChildStopsItsSubtreesActionsAndUpdates) {
    Scene* scene = runScene();
    // Counts its updates, so a missing or extra one shows.
    struct Ticker : Node {
        int ticks = 0;
        void update(float) override { ++ticks; }
    };
    auto branch = Node::create();
    RefPtr<Ticker> leaf(new Ticker());
    branch->addChild(leaf.get());
    scene->addChild(branch.get());
    leaf->scheduleUpdate();
    // 60 units in one second is one unit per step, so x equals the number of steps the move has
    // taken.
    leaf->runAction(MoveTo::create(1, {60, 0}).get());
    step(5);
    // The local handles keep both nodes alive outside the tree; only what was running on them
    // ends.
    branch->removeFromParent();
    EXPECT_FALSE(leaf->isRunning());
    EXPECT_EQ(leaf->runningActionCount(), 0);
    scene->addChild(branch.get());
    step(5);
    // Still 5 after five more steps: coming back to the scene revives neither the update nor the
    // move.
    EXPECT_EQ(leaf->ticks, 5);
    EXPECT_FLOAT_EQ(leaf->getPositionX(), 5);
}

TEST_F(SceneGraphTest, OneFrameRunsSwitchTasksUpdatesThenActionsInOrder) {
    std::vector<std::string> log;
    // Notes each update by name in the shared log and checks that the step is a fixed 1/60 s.
    struct Logger : Node {
        std::vector<std::string>* log = nullptr;
        std::string name;
        void update(float dt) override {
            EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
            log->push_back("update " + name);
        }
    };
    auto scene = Scene::create();
    auto make = [&](const char* name) {
        RefPtr<Logger> n(new Logger());
        n->log = &log;
        n->name = name;
        scene->addChild(n.get());
        return n;
    };
    auto b = make("b"), a = make("a");
    // Updates are scheduled b first and actions started a first, so the expected log shows that
    // each kind follows its own order of registration.
    b->scheduleUpdate();
    a->scheduleUpdate();
    a->runAction(CallBack::create([&] { log.push_back("action 1"); }).get());
    b->runAction(CallBack::create([&] {
        log.push_back("action 2");
        // Started while actions are being stepped, it must wait, or one frame could run an
        // unending chain of new actions.
        a->runAction(CallBack::create([&] { log.push_back("action 3"); }).get()); // next frame
    }).get());
    // Queued before the switch is asked for, yet run after it: the task already sees the new scene
    // as the running one.
    scenes().runOnMainThread([&] {
        log.push_back("task");
        EXPECT_EQ(scenes().runningScene(), scene.get());
    });
    // Another scene runs first, so that the frame below really performs a switch.
    runScene();
    scenes().replaceScene(scene.get());
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"task", "update b", "update a", "action 1", "action 2"}));
    // The second frame shows that b's update is gone and that the action started during the pass
    // has had its turn.
    log.clear();
    b->unscheduleUpdate();
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"update a", "action 3"}));
}

TEST_F(SceneGraphTest, TexturesAreSharedPerFile) {
    const std::string name = picture("shared.png", 30, 20);
    auto a = Sprite::create(name), b = Sprite::create(name);
    EXPECT_EQ(a->getFrame()->texture(), b->getFrame()->texture());
    // Two sprites, one cache entry: the file's texture is made once and shared.
    EXPECT_EQ(textureCache().size(), 1u);
    EXPECT_STREQ(a->shownImage(), "shared.png");
    EXPECT_FALSE(a->getFrame()->texture()->isPlaceholder());
}

// Returns the file's bytes unchanged; one that cannot be opened gives an empty string.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A picture that cannot be had still gives a sprite: a checkerboard of the
// size the file's header gives, or 64 x 64 without one, reported once.
TEST_F(SceneGraphTest, UnusablePicturesStandInAsPlaceholdersReportedOnce) {
    std::vector<std::string> missing;
    setMissingAssetHook([&](const std::string& n) { missing.push_back(n); });
    const std::string whole = fileBytes(asset(picture("whole.png", 40, 30)));
    std::string flipped = whole;
    // Flipping one bit surely changes the byte but leaves the header whole, so the size of 40 x 30
    // can still be read from it.
    flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x10); // inside the data
    std::vector<uint8_t> px(40 * 30 * 3, 90);
    ASSERT_NE(stbi_write_jpg(asset("whole.jpg").c_str(), 40, 30, 3, px.data(), 90), 0);
    const std::string jpeg = fileBytes(asset("whole.jpg"));
    struct Case { const char* name; std::string bytes; bool write; Size size; };
    // The first three have no readable header and get 64 x 64. The halves keep their start, where
    // the size stands, and get 40 x 30.
    const Case cases[] = {
        {"absent.png", "", false, {64, 64}},
        {"empty.png", "", true, {64, 64}},
        {"text.png", "not a picture", true, {64, 64}},
        {"half.png", whole.substr(0, whole.size() / 2), true, {40, 30}},
        {"flipped.png", flipped, true, {40, 30}},
        {"half.jpg", jpeg.substr(0, jpeg.size() / 2), true, {40, 30}},
    };
    for (const Case& c : cases) {
        if (c.write) coretest::writeText(asset(c.name), c.bytes);
        ::testing::internal::CaptureStderr();
        auto s = Sprite::create(c.name);
        // The second sprite of the same name must add nothing to the error output, which is why
        // one line is expected for both.
        auto again = Sprite::create(c.name);
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(s && again) << c.name;
        EXPECT_EQ(s->getContentSize(), c.size) << c.name;
        EXPECT_STREQ(s->shownImage(), c.name);
        EXPECT_TRUE(s->getFrame()->texture()->isPlaceholder()) << c.name;
        // rfind from position 0 finds the text only at the very start, so this is a prefix test;
        // whatever follows the name is left open.
        EXPECT_EQ(err.rfind(std::string("missing asset: ") + c.name, 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // The uncut file decodes, so it is the cut that makes half.jpg unusable.
    EXPECT_FALSE(Sprite::create("whole.jpg")->getFrame()->texture()->isPlaceholder());
    // The checkerboard has pixels of its own, so every backend draws it.
    Texture* board = Sprite::create("absent.png")->getFrame()->texture();
    ASSERT_EQ(board->pixels().size(), 64u * 64u * 4u);
    // Compares pixels 0 and 8 of the first row, at four bytes each, which lie in squares of
    // different colours.
    EXPECT_NE(std::vector<uint8_t>(board->pixels().begin(), board->pixels().begin() + 4),
              std::vector<uint8_t>(board->pixels().begin() + 8 * 4, board->pixels().begin() + 8 * 4 + 4));
    ::testing::internal::CaptureStderr();
    auto unnamed = Sprite::createWithFrameName("never-added.png");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(unnamed->getContentSize(), Size(64, 64));
    // Each name appears once, although each file was asked for at least twice and absent.png a
    // third time.
    EXPECT_EQ(missing, (std::vector<std::string>{"absent.png", "empty.png", "text.png", "half.png",
                                                 "flipped.png", "half.jpg", "never-added.png"}));
    setMissingAssetHook(nullptr);
}

TEST_F(SceneGraphTest, DrawingNodeAndColorLayerDrawFilledQuads) {
    Scene* scene = runScene();
    auto layer = ColorLayer::create({36, 44, 60, 255});
    scene->addChild(layer.get());
    auto d = DrawingNode::create();
    d->setPosition(100, 100);
    scene->addChild(d.get());
    // The corners are given top right first. The rectangle is still 20 wide and 30 high, an area
    // of 600, and its first vertex stays at the first corner, (110, 110) in the world.
    d->drawSolidRect({10, 10}, {-10, -20}, {1, 0, 0, 0.5f});
    d->drawSolidRect({0, 0}, {1, 1}, {0, 0, 1, 1});
    coretest::RecordingCanvas canvas;
    scenes().drawFrame(canvas);
    // One batch for the layer and one for each rectangle.
    ASSERT_EQ(canvas.batches.size(), 3u);
    EXPECT_FLOAT_EQ(coretest::RecordingCanvas::area(canvas.batches[0]), 1136 * 640);
    EXPECT_EQ(canvas.batches[0].vertices[0].color, (Color4B{36, 44, 60, 255}));
    EXPECT_FLOAT_EQ(coretest::RecordingCanvas::area(canvas.batches[1]), 600);
    // Float channels are scaled to bytes and rounded: 0.5 x 255 = 127.5 gives 128.
    EXPECT_EQ(canvas.batches[1].vertices[0].color, (Color4B{255, 0, 0, 128}));
    EXPECT_EQ(canvas.batches[1].texture, nullptr);
    expectNear(canvas.batches[1].vertices[0].position, {110, 110});
    // Clearing keeps the storage, so a node that is redrawn each frame need not allocate again.
    const auto capacity = d->rects().capacity();
    d->clear();
    EXPECT_TRUE(d->rects().empty());
    EXPECT_EQ(d->rects().capacity(), capacity);
}

TEST_F(SceneGraphTest, RadialOverlaySweepsTheShareOfItsPicture) {
    Scene* scene = runScene();
    auto overlay = ProgressOverlay::create(picture("cd.png", 64, 64));
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->getContentSize(), Size(64, 64));
    EXPECT_STREQ(overlay->shownImage(), "cd.png");
    overlay->setPosition(100, 100);
    scene->addChild(overlay.get());
    // On a square box every eighth of a turn covers an eighth of the area.
    for (float pc : {12.5f, 25.0f, 37.5f, 50.0f, 87.5f, 100.0f}) {
        for (bool reverse : {false, true}) {
            overlay->setPercentage(pc);
            overlay->setReverse(reverse);
            coretest::RecordingCanvas canvas;
            scenes().drawFrame(canvas);
            ASSERT_EQ(canvas.batches.size(), 1u);
            // An eighth of 64 x 64 is 512. Between eighths area and angle part ways: a sixteenth
            // of a turn covers about 212, not 256, so such shares would fail here.
            EXPECT_NEAR(coretest::RecordingCanvas::area(canvas.batches[0]), 64 * 64 * pc / 100, 0.5) << pc;
            if (pc <= 50) { // clockwise covers the right half first, reversed the left
                for (const auto& v : canvas.batches[0].vertices) {
                    // 100 is the overlay's centre line; the small slack allows for rounding.
                    if (reverse) EXPECT_LE(v.position.x, 100.001f);
                    else EXPECT_GE(v.position.x, 99.999f);
                }
            }
        }
    }
    // Nothing swept means no batch at all, not an empty one.
    overlay->setPercentage(0);
    coretest::RecordingCanvas none;
    scenes().drawFrame(none);
    EXPECT_TRUE(none.batches.empty());
    // Values above 100 are clamped.
    overlay->setPercentage(250);
    EXPECT_FLOAT_EQ(overlay->getPercentage(), 100);
}

TEST_F(SceneGraphTest, TreeDumpWritesOneEscapedJsonLinePerNode) {
    Scene* scene = runScene();
    auto layer = Layer::create();
    layer->setPosition(10, 0);
    scene->addChild(layer.get(), 3, 7);
    auto s = Sprite::create(picture("hero.png", 20, 10));
    s->setPosition(50, 60);
    s->setScale(2);
    s->setVisible(false);
    // A negative order among the layer's children does not lift the sprite above the layer: the
    // dump goes from parent to child.
    layer->addChild(s.get(), -2);
    auto menu = Menu::create();
    auto item = MenuItem::createWithImages(picture("b.png", 30, 30), picture("b_sel.png", 30, 30), nullptr);
    menu->addItem(item.get());
    scene->addChild(menu.get(), 5);
    std::string out;
    dumpTree(scene, 12, out);
    std::vector<std::string> lines;
    // Takes only what ends in a newline, so a last line without one would be missing from the
    // count.
    for (size_t p = 0, nl; (nl = out.find('\n', p)) != std::string::npos; p = nl + 1)
        lines.push_back(out.substr(p, nl - p));
    ASSERT_EQ(lines.size(), 7u); // scene, layer, sprite, menu, item and its two looks
    // Compared in full, which pins the names and order of the fields as well as the values.
    EXPECT_EQ(lines[0],
              R"({"frame":12,"depth":0,"kind":"scene","image":null,"text":null,"x":0,"y":0,"wx":0,"wy":0,)"
              R"("w":1136,"h":640,"sx":1,"sy":1,"rotation":0,"visible":true,"z":0,"opacity":255,"tag":-1})");
    EXPECT_NE(lines[1].find(R"("depth":1,"kind":"layer")"), std::string::npos);
    EXPECT_NE(lines[1].find(R"("z":3,"opacity":255,"tag":7})"), std::string::npos);
    // The world position is 10 + 50 = 60, while w and h stay unscaled beside sx and sy. A hidden
    // node is still written.
    EXPECT_NE(lines[2].find(R"("kind":"sprite","image":"hero.png","text":null,"x":50,"y":60,"wx":60,"wy":60,)"
                            R"("w":20,"h":10,"sx":2,"sy":2,"rotation":0,"visible":false,"z":-2)"),
              std::string::npos) << lines[2];
    // An item reports the picture of its normal look.
    EXPECT_NE(lines[4].find(R"("kind":"menu-item","image":"b.png")"), std::string::npos);

    std::string text;
    // Quotes, backslashes and control characters are escaped, a whole UTF-8 sequence passes
    // through unchanged, and the stray byte FF becomes the replacement character, so the output
    // stays valid JSON.
    appendJsonString(text, "say \"hi\"\\\n\t\x01 \xE4\xB8\xAD \xFF");
    EXPECT_EQ(text, R"("say \"hi\"\\\n\t\u0001 )" "\xE4\xB8\xAD" R"( \ufffd")");
}

} // namespace

namespace {

// Many children added, reordered and removed at random between looks at the
// list: each look shows them by drawing order, equal orders in the order they
// last arrived (added or given an order), as after every single change.
TEST_F(SceneGraphTest, ManyReordersBetweenLooksGiveTheOrderOfOneAtATime) {
    auto parent = Node::create();
    std::vector<RefPtr<Node>> kids;
    // A plain list that repeats each change. Arrival numbers are unique, so sorting by (order,
    // arrival) leaves no ties.
    std::vector<std::pair<Node*, std::pair<int, int>>> model; // node, (order, arrival)
    int arrivals = 0;
    uint32_t r = 12345;
    // A small generator with a fixed start, so a failing round can be repeated. The low bits of
    // such a generator repeat after short periods, hence the shift by 8.
    const auto next = [&r](uint32_t n) {
        r = r * 1664525u + 1013904223u;
        return (r >> 8) % n;
    };
    for (int round = 0; round < 200; ++round) {
        // The limit is drawn anew before each pass. It is at least 1, so a round makes at least
        // one change.
        for (int change = 0; change < 1 + static_cast<int>(next(12)); ++change) {
            const uint32_t what = next(10);
            // Of ten draws three add, six reorder and one removes; an empty list can only be added
            // to.
            if (what < 3 || model.empty()) {
                kids.push_back(Node::create());
                kids.back()->setTag(static_cast<int>(kids.size()));
                // Only five orders, -1 to 3, so ties are frequent.
                const int order = static_cast<int>(next(5)) - 1;
                parent->addChild(kids.back().get(), order);
                model.push_back({kids.back().get(), {order, ++arrivals}});
            } else if (what < 9) {
                auto& [node, key] = model[next(static_cast<uint32_t>(model.size()))];
                const int order = static_cast<int>(next(5)) - 1;
                node->setLocalOrder(order);
                // Being given an order counts as a new arrival even if the order is the same as
                // before, which moves the node behind its equals.
                key = {order, ++arrivals};
            } else {
                const size_t at = next(static_cast<uint32_t>(model.size()));
                // kids still holds the removed node, so its address cannot be taken by a later one
                // and confuse the comparison.
                parent->removeChild(model[at].first);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        std::sort(model.begin(), model.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        std::vector<Node*> expected, seen;
        for (auto& m : model) expected.push_back(m.first);
        for (auto& c : parent->getChildren()) seen.push_back(c.get());
        ASSERT_EQ(seen, expected) << "round " << round;
        // The first child with a tag is the first of that tag in drawing order.
        if (!expected.empty()) {
            EXPECT_EQ(parent->getChildByTag(expected[0]->getTag()), expected[0]);
        }
    }
}

} // namespace
