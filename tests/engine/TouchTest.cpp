// Touch dispatch by drawing order, swallowing, and menus.
#include <limits>
#include <string>
#include <vector>

#include "EngineCoreTestSupport.h"

using namespace engine;

namespace {

// Lets a test send touches through the scene manager and read back who heard them. Listeners and
// buttons append short strings to one shared log in the order they are called, so comparing the
// log checks both the receivers and their order. Tests clear the log between sections, since it
// otherwise keeps growing. lastEnded holds the touch from the latest onEnded and is untouched by a
// touch that no listener ends.
class TouchTest : public coretest::SceneTest {
protected:
    void SetUp() override { scene = runScene(); }

    // A full-screen layer whose listener writes "name:phase" to the log.
    RefPtr<Layer> listener(const std::string& name, bool claim, bool swallow, int order = 0) {
        auto layer = Layer::create();
        TouchListener l;
        l.swallow = swallow;
        // The name and the claim are captured by value because the callbacks run long after this
        // function's arguments are gone.
        l.onBegan = [this, name, claim](const Touch&) { log.push_back(name + ":began"); return claim; };
        l.onMoved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
        l.onEnded = [this, name](const Touch& t) {
            log.push_back(name + ":ended");
            lastEnded = t;
        };
        layer->setTouchListener(l);
        scene->addChild(layer.get(), order);
        return layer;
    }
    void tap(Vec2 p) {
        scenes().dispatchTouch(TouchPhase::Began, p);
        scenes().dispatchTouch(TouchPhase::Ended, p);
    }
    // The 40x40 picture is centred on the given point, so a button at (100, 100) covers 80 to 120
    // each way. The last picture is the disabled look.
    RefPtr<MenuItem> button(const std::string& name, Vec2 at, Menu* menu) {
        auto item = MenuItem::createWithImages(picture(name + ".png", 40, 40), picture(name + "_sel.png", 40, 40),
                                               [this, name](MenuItem*) { log.push_back(name + ":pressed"); },
                                               picture(name + "_off.png", 40, 40));
        item->setPosition(at);
        menu->addItem(item.get());
        return item;
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
    Touch lastEnded;
};

TEST_F(TouchTest, TopmostIsAskedFirstAndSwallowingStopsTheSearch) {
    auto bottom = listener("bottom", true, false, 0);
    auto middle = listener("middle", false, false, 1); // asked, does not claim
    auto top = listener("top", true, false, 2);
    scenes().dispatchTouch(TouchPhase::Began, {10, 10});
    scenes().dispatchTouch(TouchPhase::Moved, {20, 15});
    scenes().dispatchTouch(TouchPhase::Ended, {30, 20});
    // Top claims without swallowing, so the search goes on down to bottom. Middle refused the
    // touch when it began, so it hears neither the move nor the end.
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "middle:began", "bottom:began", "top:moved",
                                             "bottom:moved", "top:ended", "bottom:ended"}));
    EXPECT_EQ(lastEnded.start, Vec2(10, 10));
    // The previous location is that of the event just before, here the move, while start stays at
    // the point where the touch began.
    EXPECT_EQ(lastEnded.previous, Vec2(20, 15));
    EXPECT_EQ(lastEnded.location, Vec2(30, 20));

    log.clear();
    // It shares order 1 with middle but was added later, so it is drawn above middle and asked
    // first. Its claim swallows the touch, which leaves middle and bottom unasked.
    auto swallower = listener("swallower", true, true, 1);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "swallower:began", "top:ended", "swallower:ended"}));

    // Hidden nodes, or nodes under a hidden parent, are not asked.
    log.clear();
    swallower->setVisible(false);
    top->setVisible(false);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"middle:began", "bottom:began", "bottom:ended"}));
}

// A host may hand over NaN or an infinity: such a touch begins nothing, and
// a drag in progress ends where it last was.
TEST_F(TouchTest, NonFiniteLocationsBeginNothingAndEndADragWhereItWas) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    auto layer = listener("layer", true, false);
    // NaN and infinity each appear in either coordinate, with both signs of infinity, so a check
    // of only x or only y would fail here.
    const Vec2 bad[] = {{nan, 10}, {10, nan}, {inf, 10}, {10, -inf}, {-inf, inf}};
    for (const Vec2 p : bad) {
        log.clear();
        // No touch has begun, so the finite move and end that follow have no one to go to and the
        // log stays empty.
        scenes().dispatchTouch(TouchPhase::Began, p);
        scenes().dispatchTouch(TouchPhase::Moved, {20, 20});
        scenes().dispatchTouch(TouchPhase::Ended, {20, 20});
        EXPECT_EQ(log, std::vector<std::string>{}) << p.x << ", " << p.y;

        // A bad point must end the drag whether it arrives as a move or as an end. Both give
        // exactly one "ended", and the move to (40, 40) after it goes unheard.
        for (const TouchPhase phase : {TouchPhase::Moved, TouchPhase::Ended}) {
            log.clear();
            scenes().dispatchTouch(TouchPhase::Began, {10, 10});
            scenes().dispatchTouch(TouchPhase::Moved, {15, 12});
            scenes().dispatchTouch(phase, p);
            scenes().dispatchTouch(TouchPhase::Moved, {40, 40}); // the touch is over
            EXPECT_EQ(log, (std::vector<std::string>{"layer:began", "layer:moved", "layer:ended"}))
                << p.x << ", " << p.y;
            // The bad point is never passed on: the last good one, (15, 12), serves as both
            // location and previous.
            EXPECT_EQ(lastEnded.location, Vec2(15, 12));
            EXPECT_EQ(lastEnded.previous, Vec2(15, 12));
        }
    }
    // Huge but finite locations are the game's to clamp.
    log.clear();
    scenes().dispatchTouch(TouchPhase::Began, {10, 10});
    // 1e30 is far below the largest float, about 3.4e38, so it counts as finite and reaches the
    // listener as an ordinary move.
    scenes().dispatchTouch(TouchPhase::Moved, {1e30f, -1e30f});
    EXPECT_EQ(log, (std::vector<std::string>{"layer:began", "layer:moved"}));
}

TEST_F(TouchTest, MenuClaimsTouchesOnItsItemsAndPassesTheRest) {
    auto game = listener("game", true, false, 0); // the battle layer: never swallows
    auto menu = Menu::create();
    // Order 5 puts the menu above the game layer, so it is asked first and can keep a touch from
    // the layer.
    scene->addChild(menu.get(), 5);
    auto fire = button("fire", {100, 100}, menu.get());
    auto shield = button("shield", {200, 100}, menu.get());

    tap({110, 90}); // on the fire button: only the menu hears it
    EXPECT_EQ(log, (std::vector<std::string>{"fire:pressed"}));

    log.clear();
    tap({500, 500}); // on nothing: the game layer gets it
    EXPECT_EQ(log, (std::vector<std::string>{"game:began", "game:ended"}));

    log.clear();
    shield->setEnabled(false); // a disabled item is not there for touches
    EXPECT_STREQ(shield->shownImage(), "shield_off.png");
    tap({200, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"game:began", "game:ended"}));

    log.clear();
    menu->setVisible(false);
    // This point is on the enabled fire button, so only the hidden menu explains why the game
    // layer gets it.
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"game:began", "game:ended"}));
}

TEST_F(TouchTest, ItemShowsSelectedWhileTheFingerIsOnItAndFiresOnlyWhenLiftedThere) {
    auto menu = Menu::create();
    menu->setPosition(50, 0); // item hit boxes follow the menu's own transform
    scene->addChild(menu.get());
    auto item = button("go", {100, 100}, menu.get());
    item->setScale(2); // 80x80 on screen, centred at (150, 100)
    EXPECT_STREQ(item->shownImage(), "go.png");

    // This is 35 from the centre on both axes: inside the scaled half size of 40, but outside the
    // unscaled 20. It would also miss if the menu's shift of 50 were left out.
    scenes().dispatchTouch(TouchPhase::Began, {185, 135});
    EXPECT_TRUE(item->isSelected());
    EXPECT_STREQ(item->shownImage(), "go_sel.png");
    // The menu keeps the touch it claimed even when the finger leaves the item, which is how the
    // item can be deselected now and selected again below.
    scenes().dispatchTouch(TouchPhase::Moved, {300, 300});
    EXPECT_FALSE(item->isSelected());
    scenes().dispatchTouch(TouchPhase::Ended, {300, 300});
    EXPECT_TRUE(log.empty()) << "lifted outside";

    scenes().dispatchTouch(TouchPhase::Began, {150, 100});
    scenes().dispatchTouch(TouchPhase::Moved, {300, 300});
    scenes().dispatchTouch(TouchPhase::Moved, {151, 101}); // back on it
    EXPECT_TRUE(item->isSelected());
    scenes().dispatchTouch(TouchPhase::Ended, {151, 101});
    EXPECT_EQ(log, (std::vector<std::string>{"go:pressed"}));
    EXPECT_FALSE(item->isSelected());
    EXPECT_STREQ(item->shownImage(), "go.png");
}

TEST_F(TouchTest, CallBacksMayTearDownWhatIsBeingTouched) {
    // Counted while the old scene is running and before the next one exists. At the end one scene
    // has taken the other's place, so any menu, item or layer still alive would raise the count.
    const int baseline = Node::liveNodeCount();
    auto next = Scene::create();
    {
        auto menu = Menu::create();
        scene->addChild(menu.get());
        auto item = button("quit", {100, 100}, menu.get());
        // This replaces the callback set by button(), so the log gets "quit" and not
        // "quit:pressed".
        item->setCallback([this, &next](MenuItem* self) {
            // The captures are still used after this line, so the item and its callback have to
            // outlive the removal of their menu until the call returns.
            self->getParent()->removeFromParent(); // its own menu goes
            scenes().replaceScene(next.get());
            log.push_back("quit");
        });
        // A listener that removes itself while it is being asked.
        auto layer = Layer::create();
        // A raw pointer, because a RefPtr captured in the layer's own listener would make the
        // layer keep itself alive.
        Layer* raw = layer.get();
        TouchListener l;
        l.onBegan = [raw, this](const Touch&) {
            log.push_back("gone");
            raw->removeFromParent();
            return false;
        };
        layer->setTouchListener(l);
        scene->addChild(layer.get(), -1);
        scenes().dispatchTouch(TouchPhase::Began, {500, 500});
    }
    // The block above has closed and dropped the local references, so the test no longer holds the
    // menu or the item when the callback removes them.
    tap({100, 100});
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"gone", "quit"}));
    EXPECT_EQ(scenes().runningScene(), next.get());
    EXPECT_EQ(Node::liveNodeCount(), baseline); // the old scene out, the new one in
}

TEST_F(TouchTest, ItemLooksFallBackToTheNormalPicture) {
    auto menu = Menu::create();
    scene->addChild(menu.get());
    // With an empty name for the selected look and no disabled picture given, both states must
    // show the normal one.
    auto plain = MenuItem::createWithImages(picture("lock.png", 30, 30), "", nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getContentSize(), Size(30, 30));
    plain->selected();
    EXPECT_STREQ(plain->shownImage(), "lock.png");
    plain->setEnabled(false);
    EXPECT_STREQ(plain->shownImage(), "lock.png");
    // Missing looks stand in as placeholders: the button is there and works.
    ::testing::internal::CaptureStderr();
    int pressed = 0;
    for (auto item : {MenuItem::createWithImages("absent.png", "absent_sel.png", [&](MenuItem*) { ++pressed; }),
                      MenuItem::createWithFrames("gone.png", "gone_sel.png", [&](MenuItem*) { ++pressed; })}) {
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getContentSize(), Size(64, 64));
        item->setPosition(200, 200);
        menu->addItem(item.get());
        tap({200, 200});
        step();
        // Both items sit at the same spot and raise the same counter, so one left behind could
        // take the second tap and hide a failure of the other.
        menu->removeChild(item.get());
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(pressed, 2);
}

} // namespace
