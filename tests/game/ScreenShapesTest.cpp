// Every screen at every phone and tablet shape: from 4:3 tablets to 21:9
// phones, at a small, a middle and a large height. Each screen is built in the
// state a player meets it in, and its tree is looked over for words under
// words or under buttons, buttons on buttons, anything cut off at an edge and
// a background that stops short.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EntryScene.h"
#include "GameOverScene.h"
#include "GameScene.h"
#include "GameTestSupport.h"
#include "LayoutCheck.h"
#include "LevelSelectLayer.h"
#include "MyUtil.h"
#include "SavedKeys.h"
#include "StoreScene.h"
#include "UpgradeScene.h"

namespace {

struct Shape {
    const char* name;
    double ratio; // width / height
};
// "rows meet" is the shape from which the level select's rows of 96-point
// buttons would reach into each other at the width's scale (134 * 791 /
// (565 * 96)): at 640 high it rounds to just past it, at 320 to just short.
const Shape kShapes[] = {{"5:4", 5.0 / 4},    {"4:3", 4.0 / 3},   {"16:10", 16.0 / 10},
                         {"16:9", 16.0 / 9},  {"15:8", 15.0 / 8}, {"rows meet", 134.0 * 791 / (565 * 96)},
                         {"18:9", 18.0 / 9},  {"19.5:9", 19.5 / 9}, {"20:9", 20.0 / 9},
                         {"21:9", 21.0 / 9}};
const int kHeights[] = {320, 640, 1440};

// The layer a screen builds, kept alive with its scene.
struct Built {
    engine::RefPtr<engine::Node> keep;
    engine::Node* root = nullptr;
};

template <class Layer> Built layer(engine::RefPtr<Layer> l) {
    Built b;
    b.root = l.get();
    b.keep = l;
    return b;
}

// A label of `layer` showing `text`, or null.
engine::Node* labelShowing(engine::Node* layer, const std::string& text) {
    for (const auto& c : layer->getChildren())
        if (const char* shown = c->shownText(); shown && text == shown) return c.get();
    return nullptr;
}

struct Screen {
    const char* name;
    std::function<Built()> build; // runs inside a fresh TestPlatform
};

const Screen kScreens[] = {
    {"title", [] { return layer(EntryScene::create()); }},
    {"level select, first page", [] { return layer(LevelSelectLayer::create()); }},
    {"level select, last page",
     [] {
         engine::store().setInt(SavedKeys::COMPLETED_MISSION_COUNT, 200);
         return layer(LevelSelectLayer::create());
     }},
    {"store", [] { return layer(StoreScene::create()); }},
    {"store, not enough crystal",
     [] {
         MyUtil::setInt(SavedKeys::GOLD_NUM, 499);
         auto store = StoreScene::create();
         store->menuNextHeliCallback(nullptr); // kind 1, 500 crystals
         store->menuBuyCallback(nullptr);
         return layer(store);
     }},
    {"upgrade, not enough crystal",
     [] {
         MyUtil::setInt(SavedKeys::GOLD_NUM, 999999);
         auto upgrade = UpgradeScene::create();
         // The message a failed press shows (pressing would count towards
         // the frame statistics of the whole run).
         if (engine::Node* message = labelShowing(upgrade.get(), "Not enough crystal.")) message->setVisible(true);
         return layer(upgrade);
     }},
    {"upgrade, top level",
     [] {
         MyUtil::setInt(SavedKeys::UPGRADE_HELI_INDEX, 0);
         MyUtil::setInt(SavedKeys::levelOf(0), 39);
         return layer(UpgradeScene::create());
     }},
    {"game over after a loss",
     [] {
         MyUtil::setInt(SavedKeys::GOLD_NUM, 987654);
         MyUtil::setInt(SavedKeys::KEY_SCORE, 48210);
         MyUtil::setInt(SavedKeys::KEY_BEST, 963100);
         MyUtil::setInt(SavedKeys::KEY_TOTAL, 8812345);
         MyUtil::setInt(SavedKeys::KEY_NEW_BEST, 0);
         return layer(GameOverScene::create());
     }},
    {"game over after a new best",
     [] {
         MyUtil::setInt(SavedKeys::GOLD_NUM, 987654);
         MyUtil::setInt(SavedKeys::KEY_SCORE, 963100);
         MyUtil::setInt(SavedKeys::KEY_BEST, 963100);
         MyUtil::setInt(SavedKeys::KEY_TOTAL, 8812345);
         MyUtil::setInt(SavedKeys::KEY_NEW_BEST, 1);
         return layer(GameOverScene::create());
     }},
    {"battle at its start, a locked button pressed",
     [] {
         MyUtil::setInt(SavedKeys::GOLD_NUM, 987654);
         auto scene = GameScene::createScene();
         auto* battle = dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
         if (battle) battle->menuBigFire2LockedCallback(nullptr);
         Built b;
         b.keep = scene;
         b.root = scene.get();
         return b;
     }},
};

TEST(ScreenShapes, EveryScreenIsWholeAndReadableAtEveryShape) {
    for (const Screen& screen : kScreens) {
        for (const Shape& shape : kShapes) {
            for (int height : kHeights) {
                const engine::Size visible{static_cast<float>(static_cast<int>(height * shape.ratio + 0.5)),
                                           static_cast<float>(height)};
                const std::string where = std::string(screen.name) + " at " + shape.name + " " +
                                          std::to_string(static_cast<int>(visible.width)) + "x" +
                                          std::to_string(height);
                engine::PlatformOptions options = gametest::TestPlatform::defaultOptions();
                options.visibleSize = visible;
                gametest::TestPlatform env(options);
                Built built = screen.build();
                ASSERT_NE(built.root, nullptr) << where;
                for (const std::string& fault : layoutcheck::check(built.root, visible))
                    ADD_FAILURE() << where << ": " << fault;
            }
        }
    }
}

// The check itself: each kind of fault is found and named.
TEST(ScreenShapes, TheCheckFindsEachKindOfFault) {
    gametest::TestPlatform env;
    const engine::Size visible{400, 300};
    auto root = engine::Layer::create();
    auto bg = engine::Sprite::create("bg1.png");
    ASSERT_TRUE(bg);
    bg->setScale(300 / bg->getContentSize().height);
    bg->setPosition(bg->getContentSize().width * bg->getScale() / 2, 150);
    root->addChild(bg.get());
    EXPECT_TRUE(layoutcheck::check(root.get(), visible).empty());

    auto a = engine::TextLabel::create("first", "fonts/Marker Felt.ttf", 20);
    auto b = engine::TextLabel::create("second", "fonts/Marker Felt.ttf", 20);
    a->setPosition(100, 100);
    b->setPosition(110, 105);
    root->addChild(a.get());
    root->addChild(b.get());
    std::vector<std::string> faults = layoutcheck::check(root.get(), visible);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("\"first\""), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("\"second\""), std::string::npos) << faults[0];

    b->setPosition(395, 200); // half off the right edge
    faults = layoutcheck::check(root.get(), visible);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("runs off"), std::string::npos) << faults[0];

    b->setVisible(false);
    auto menu = engine::Menu::create();
    auto button = engine::MenuItem::createWithImages("btn_fire.png", "btn_fire_press.png", nullptr);
    ASSERT_TRUE(button);
    button->setScale(0.3f);
    button->setPosition(100, 100);
    menu->addItem(button.get());
    menu->setPosition(0, 0);
    root->addChild(menu.get(), 1);
    faults = layoutcheck::check(root.get(), visible);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("is covered by menu-item btn_fire.png"), std::string::npos) << faults[0];

    // The same label drawn above the button is readable.
    a->setLocalOrder(2);
    EXPECT_TRUE(layoutcheck::check(root.get(), visible).empty());

    bg->setPositionX(bg->getPositionX() + 100); // a bare band at the left
    faults = layoutcheck::check(root.get(), visible);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("background"), std::string::npos) << faults[0];
}

} // namespace
