// The menu screens' handlers: what they do in which order (scene switch, host
// call, click), the level select's ends and locks, the store's ownership test
// and the upgrade screen's press counter.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EntryScene.h"
#include "GameOverScene.h"
#include "GameScene.h"
#include "GameTestSupport.h"
#include "HostBridge.h"
#include "LevelSelectItem.h"
#include "LevelSelectLayer.h"
#include "MyUtil.h"
#include "SavedKeys.h"
#include "StoreScene.h"
#include "UpgradeScene.h"

namespace {

// The menu item whose normal look shows `image`, anywhere under `root`.
engine::MenuItem* findItem(engine::Node* root, const std::string& image) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(root)) {
        const char* shown = item->normalLook() ? item->normalLook()->shownImage() : nullptr;
        if (shown && image == shown) return item;
    }
    for (const auto& c : root->getChildren())
        if (engine::MenuItem* found = findItem(c.get(), image)) return found;
    return nullptr;
}

// Whether the scene asked for next holds a `T` (every screen is one layer in
// a plain scene).
template <class T>
bool pendingIs() {
    engine::Scene* next = engine::sceneManager().pendingScene();
    if (next == nullptr || next->getChildren().empty()) return false;
    return dynamic_cast<T*>(next->getChildren().front().get()) != nullptr;
}

// What happened, in order: host calls, effects, and whether a scene switch
// was already asked for when each happened.
class MenuOrder : public gametest::GameTest {
protected:
    void SetUp() override {
        auto& bridge = dynamic_cast<engine::RegistryJavaBridge&>(env.platform().javaBridge());
        for (const auto& [name, signature] : hostActivityMethods()) {
            const std::string n = name;
            bridge.registerMethod(kHostActivityClass, name, signature, [this, n](const std::vector<int32_t>&) {
                events.push_back(n + (engine::sceneManager().pendingScene() ? " after switch" : ""));
                effectsAtCall.push_back(effects().size());
            });
        }
    }
    std::vector<std::string> effects() {
        std::vector<std::string> out;
        for (const auto& r : env.audio().requests())
            if (r.kind == engine::RecordingAudio::Kind::Effect) out.push_back(r.file);
        return out;
    }
    // Runs `scene` as the current one (the switch to it has happened).
    void show(engine::RefPtr<engine::Scene> scene) {
        engine::sceneManager().runWithScene(scene.get());
        engine::sceneManager().stepFrame();
        events.clear();
        effectsAtCall.clear();
        env.audio().clear();
    }
    engine::Node* running() { return engine::sceneManager().runningScene(); }

    std::vector<std::string> events;
    std::vector<size_t> effectsAtCall; // effects already played at each host call
};

TEST_F(MenuOrder, GameOverLeavesFirstThenHidesTheBannerThenClicks) {
    struct Case { const char* button; bool (*leadsTo)(); };
    const Case cases[] = {{"btn_start_en.png", pendingIs<LevelSelectLayer>},
                          {"btn_resume_en.png", pendingIs<GameScene>},
                          {"btn_store_en.png", pendingIs<StoreScene>}};
    for (const auto& [button, leadsTo] : cases) {
        SCOPED_TRACE(button);
        show(GameOverScene::createScene());
        engine::MenuItem* item = findItem(running(), button);
        ASSERT_NE(item, nullptr);
        item->activate();
        EXPECT_TRUE(leadsTo());
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), "hideAds2 after switch");
        EXPECT_EQ(effectsAtCall.back(), 0u);
        EXPECT_EQ(effects(), std::vector<std::string>{"btn_click3.mp3"});
    }
}

TEST_F(MenuOrder, GameOverRankShareAndRateStayAndKeepTheBanner) {
    const std::pair<const char*, const char*> cases[] = {
        {"btn_rank_en.png", "showRank"}, {"ic_share_en.png", "shareGame"}, {"ic_rate_en.png", "rateGame"}};
    for (const auto& [button, call] : cases) {
        SCOPED_TRACE(button);
        show(GameOverScene::createScene());
        findItem(running(), button)->activate();
        EXPECT_EQ(events, std::vector<std::string>{call});
        EXPECT_EQ(effectsAtCall, std::vector<size_t>{0});
        EXPECT_EQ(effects(), std::vector<std::string>{"btn_click3.mp3"});
        EXPECT_EQ(engine::sceneManager().pendingScene(), nullptr);
    }
}

TEST_F(MenuOrder, GameOverAsksForTheBannerAndStopsTheMusic) {
    env.audio().playMusic("bg.mp3", true);
    auto scene = GameOverScene::createScene();
    EXPECT_EQ(events, std::vector<std::string>{"showAds2"});
    EXPECT_EQ(env.audio().currentMusic(), "");
}

TEST_F(MenuOrder, StoreHidesItsPanelBeforeLeaving) {
    struct Case { const char* button; bool (*leadsTo)(); };
    for (const auto& [button, leadsTo] : {Case{"btn_back_en.png", pendingIs<EntryScene>},
                                          Case{"btn_upgrade_en.png", pendingIs<UpgradeScene>}}) {
        SCOPED_TRACE(button);
        show(StoreScene::createScene());
        findItem(running(), button)->activate();
        // The upgrade screen itself calls nothing on the host.
        EXPECT_EQ(events, std::vector<std::string>{"hideProduct"});
        EXPECT_TRUE(leadsTo());
        EXPECT_EQ(effects(), std::vector<std::string>{"btn_click3.mp3"});
    }
    EXPECT_TRUE(MyUtil::getInt(SavedKeys::UPGRADE_HELI_INDEX, -1) == 0);
}

TEST_F(MenuOrder, TitleButtonsSwitchThenClickAndCallNoHost) {
    struct Case { const char* button; bool (*leadsTo)(); };
    const Case cases[] = {{"btn_start_en.png", pendingIs<LevelSelectLayer>},
                          {"btn_resume_en.png", pendingIs<GameScene>},
                          {"btn_store_en.png", pendingIs<StoreScene>}};
    for (const auto& [button, leadsTo] : cases) {
        SCOPED_TRACE(button);
        show(EntryScene::createScene());
        findItem(running(), button)->activate();
        EXPECT_TRUE(leadsTo());
        const std::vector<std::string> expectedHost =
            // The store shows its panel while it is built, before the switch is asked for.
            std::string(button) == "btn_store_en.png" ? std::vector<std::string>{"showProduct"}
                                                      : std::vector<std::string>{};
        EXPECT_EQ(events, expectedHost);
        EXPECT_EQ(effects().back(), "btn_click3.mp3");
    }
}

// --- Level select ----------------------------------------------------------------

class LevelSelect : public gametest::GameTest {
protected:
    void SetUp() override { ASSERT_TRUE(engine::frameCache().loadSheet("res/startUI.plist", "res/startUI.png")); }
    engine::RefPtr<LevelSelectLayer> open(int32_t completed) {
        env.store().setInt(SavedKeys::COMPLETED_MISSION_COUNT, completed);
        auto layer = LevelSelectLayer::create();
        EXPECT_TRUE(layer);
        return layer;
    }
    std::vector<LevelSelectItem*> items(LevelSelectLayer& layer) {
        std::vector<LevelSelectItem*> out;
        for (const auto& c : layer.content()->levelMenu()->getChildren())
            if (auto* item = dynamic_cast<LevelSelectItem*>(c.get())) out.push_back(item);
        return out;
    }
};

TEST_F(LevelSelect, EndArrowsOnlyClick) {
    auto first = open(0);
    first->prePageBack(nullptr);
    EXPECT_EQ(first->curPage(), 0);
    EXPECT_EQ(items(*first).front()->getLevel(), 1);
    auto last = open(1000);
    EXPECT_TRUE(env.logged("g_passLevelCount:1000"));
    EXPECT_EQ(g_passLevelCount, 160) << "the count every later level button reads";
    EXPECT_EQ(last->curPage(), last->pageCount() - 1);
    last->nextPageBack(nullptr);
    EXPECT_EQ(last->curPage(), 13);
    EXPECT_EQ(items(*last).front()->getLevel(), 157);
    EXPECT_EQ(env.audio().effectFrames("btn_click3.mp3").size(), 2u);
}

TEST_F(LevelSelect, PagingRebuildsThePageAndMovesTheArrows) {
    auto layer = open(0);
    EXPECT_EQ(layer->pageCount(), 14);
    const auto arrows = [&layer] {
        return std::make_pair(layer->prePageMenu()->isVisible(), layer->nextPageMenu()->isVisible());
    };
    EXPECT_EQ(arrows(), std::make_pair(false, true)) << "first page";
    for (int page = 1; page <= 13; ++page) {
        layer->nextPageBack(nullptr);
        ASSERT_EQ(layer->curPage(), page);
        EXPECT_EQ(arrows(), std::make_pair(true, page < 13)) << "page " << page;
        const auto page_items = items(*layer);
        ASSERT_EQ(page_items.size(), page == 13 ? 4u : 12u);
        EXPECT_EQ(page_items.front()->getLevel(), page * 12 + 1);
        // The new page fades in over half a second.
        EXPECT_EQ(layer->content()->levelMenu()->getOpacity(), 0);
    }
    layer->prePageBack(nullptr);
    EXPECT_EQ(layer->curPage(), 12);
    EXPECT_EQ(arrows(), std::make_pair(true, true));
    for (int page = 11; page >= 0; --page) layer->prePageBack(nullptr);
    EXPECT_EQ(layer->curPage(), 0);
    EXPECT_EQ(arrows(), std::make_pair(false, true));
    // Opened on the last page, only the previous-page arrow shows.
    EXPECT_EQ(open(200)->nextPageMenu()->isVisible(), false);
    EXPECT_EQ(open(200)->prePageMenu()->isVisible(), true);
}

TEST_F(LevelSelect, ItemStatesFollowTheCompletedCount) {
    // Passed levels: blue numbers, pressed they look like the next level; the
    // next level: white, pressed it looks passed; locked: no number.
    struct Case {
        int32_t completed; int level; LevelItemType type; bool enabled; const char* font;
        const char* normal; const char* selected;
    };
    const char* const blue = "fonts/blueLevel.fnt";
    const char* const white = "fonts/whiteLevel.fnt";
    const Case cases[] = {
        {0, 1, NOT_PASS_YET, true, white, "notPassYet.png", "alreadyPass.png"},
        {0, 2, LOCK_LEVEL, false, nullptr, "lockLevel.png", "alreadyPass.png"},
        {12, 12, ALREADY_PASS, true, blue, "alreadyPass.png", "notPassYet.png"},
        {12, 13, NOT_PASS_YET, true, white, "notPassYet.png", "alreadyPass.png"},
        {12, 14, LOCK_LEVEL, false, nullptr, "lockLevel.png", "alreadyPass.png"},
        {160, 160, ALREADY_PASS, true, blue, "alreadyPass.png", "notPassYet.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.completed) + " / " + std::to_string(c.level));
        g_passLevelCount = c.completed;
        auto item = LevelSelectItem::create(c.level);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getType(), c.type);
        EXPECT_EQ(item->isEnabled(), c.enabled);
        size_t labels = 0;
        for (const auto& child : item->getChildren())
            if (auto* label = dynamic_cast<engine::BitmapFontLabel*>(child.get())) {
                ++labels;
                EXPECT_EQ(label->getText(), std::to_string(c.level));
                ASSERT_NE(c.font, nullptr);
                EXPECT_EQ(label->font(), engine::BitmapFontLabel::create("1", c.font)->font()) << c.font;
                EXPECT_NE(label->font(), engine::BitmapFontLabel::create("1", c.font == blue ? white : blue)->font());
            }
        EXPECT_EQ(labels, c.font ? 1u : 0u);
        EXPECT_STREQ(item->normalLook()->shownImage(), c.normal);
        EXPECT_STREQ(item->disabledLook()->shownImage(), c.normal);
        EXPECT_STREQ(item->selectedLook()->shownImage(), c.selected);
    }
}

TEST_F(LevelSelect, ALockedLevelDoesNothingEvenIfCalled) {
    g_passLevelCount = 0;
    auto item = LevelSelectItem::create(5);
    item->selectCallBack(item.get());
    EXPECT_FALSE(env.logged("level item"));
    EXPECT_EQ(engine::sceneManager().pendingScene(), nullptr);
    EXPECT_FALSE(env.store().hasKey(SavedKeys::START_MISSION_INDEX));
}

TEST_F(LevelSelect, ChoosingLevelSevenStartsMissionSix) {
    auto layer = open(6);
    LevelSelectItem* seven = items(*layer)[6];
    ASSERT_EQ(seven->getType(), NOT_PASS_YET);
    seven->activate();
    EXPECT_TRUE(env.logged("start level:7"));
    EXPECT_EQ(MyUtil::getInt(SavedKeys::START_MISSION_INDEX, -1), 6);
    EXPECT_TRUE(pendingIs<GameScene>());
    EXPECT_EQ(env.audio().effectFrames("btn_click3.mp3").size(), 1u);
}

TEST_F(LevelSelect, AnEditedNegativeCountOpensTheFirstPageWithLevelOne) {
    auto layer = open(-30);
    EXPECT_TRUE(env.logged("g_passLevelCount:-30"));
    EXPECT_EQ(layer->curPage(), 0);
    EXPECT_EQ(items(*layer).front()->getType(), NOT_PASS_YET);
}

// --- Store and upgrade -------------------------------------------------------------

class StoreRules : public gametest::GameTest {};

TEST_F(StoreRules, OwnershipNeedsTheWholeItem) {
    auto store = StoreScene::create();
    ASSERT_TRUE(store);
    env.store().setText(SavedKeys::OWN_HELI, "#11,#3,");
    EXPECT_TRUE(store->inOwnList(0));
    EXPECT_TRUE(store->inOwnList(11));
    EXPECT_TRUE(store->inOwnList(3));
    EXPECT_FALSE(store->inOwnList(1));
    EXPECT_TRUE(env.logged("ownList-- #11,#3,"));
    EXPECT_TRUE(env.logged("str    -- #1,"));

    // The sign and the comma keep one kind's item from matching inside
    // another's; kind 0 is owned without being listed, even with no list.
    struct Case { const char* list; std::vector<int> owned, notOwned; };
    const Case cases[] = {
        {"#11,", {0, 11}, {1, 12}},
        {"#1,", {0, 1}, {11, 10}},
        {"", {0}, {1, 3}},
        {"#3,#1,#12,", {0, 1, 3, 12}, {2, 4, 11, 13, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        env.store().setText(SavedKeys::OWN_HELI, c.list);
        for (int kind : c.owned) EXPECT_TRUE(store->inOwnList(kind)) << kind;
        for (int kind : c.notOwned) EXPECT_FALSE(store->inOwnList(kind)) << kind;
    }
    env.store().remove(SavedKeys::OWN_HELI);
    EXPECT_TRUE(store->inOwnList(0)) << "a fresh install owns kind 0";
    EXPECT_FALSE(store->inOwnList(5));
}

TEST_F(StoreRules, PurchasesAppendInOrder) {
    MyUtil::setInt(SavedKeys::GOLD_NUM, 3000);
    auto store = StoreScene::create();
    for (int i = 0; i < 3; ++i) store->menuNextHeliCallback(nullptr);
    store->menuBuyCallback(nullptr);
    store->menuLastHeliCallback(nullptr);
    store->menuLastHeliCallback(nullptr);
    store->menuBuyCallback(nullptr);
    EXPECT_EQ(env.store().getText(SavedKeys::OWN_HELI), "#3,#1,");
    EXPECT_EQ(MyUtil::getInt(SavedKeys::SELECT_HELI, -1), 1);
    EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, -1), 500);
    EXPECT_EQ(env.audio().effectFrames("buy.mp3").size(), 2u);
}

TEST_F(StoreRules, EditedKindsAndLevelsOutsideTheTablesShowTheFirstKind) {
    MyUtil::setInt(SavedKeys::SELECT_HELI, 99);
    MyUtil::setInt(SavedKeys::levelOf(0), -4);
    auto store = StoreScene::create();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->currentIndex(), 0);
    EXPECT_EQ(store->selectIndex(), 0);

    MyUtil::setInt(SavedKeys::UPGRADE_HELI_INDEX, -3);
    auto upgrade = UpgradeScene::create();
    ASSERT_TRUE(upgrade);
    EXPECT_EQ(upgrade->heliIndex(), 0);
    EXPECT_EQ(upgrade->upgradePrice(), 1000); // a negative level reads as level 0

    // Paying for it moves the kind to level 1, not back to the forged value + 1.
    MyUtil::setInt(SavedKeys::GOLD_NUM, 1000);
    upgrade->menuUpgradeCallback(nullptr);
    EXPECT_EQ(MyUtil::getInt(SavedKeys::levelOf(0), -1), 1);
    EXPECT_EQ(MyUtil::getInt(SavedKeys::GOLD_NUM, -1), 0);
    EXPECT_EQ(upgrade->upgradePrice(), 3000);
}

TEST(UpgradePresses, EveryThirtiethPressSwitchesTheStatisticsOn) {
    gametest::TestPlatform env; // no gold: every press fails, and still counts
    auto upgrade = UpgradeScene::create();
    ASSERT_TRUE(upgrade);
    ASSERT_EQ(upgrade->upgradePrice(), 1000);
    const int before = UpgradeScene::pressCount(); // counted over the whole run
    for (int i = before; i < 29; ++i) upgrade->menuUpgradeCallback(nullptr);
    EXPECT_FALSE(engine::sceneManager().showStats());
    upgrade->menuUpgradeCallback(nullptr);
    EXPECT_TRUE(engine::sceneManager().showStats());
    EXPECT_EQ(UpgradeScene::pressCount(), 0);
    EXPECT_TRUE(env.audio().effectFrames("upgrade.mp3").empty());
}

// A fresh store visit, built step by step: the back button's names, the
// selected kind's read (a first read fails its checksum and writes the
// default), the sixteen preview names, the balance's read, the stats panel,
// the buy, select and upgrade buttons, the refresh's level read, then the
// host's product panel. Its
// first frame finds the refresh flag unset and re-reads the balance, which
// now holds a checksum: nothing more is logged.
TEST_F(StoreRules, AFreshVisitLogsAndDrawsInBuildOrder) {
    const auto name = [](const std::string& file) { return "ssssssss========:" + file; };
    const std::vector<std::string> firstRead = {"checksum      ", "checksum verify failed."};
    std::vector<std::string> expected = {name("btn_back_sel_en.png"), name("btn_back_en.png")};
    expected.insert(expected.end(), firstRead.begin(), firstRead.end()); // "SELECT_HELI"
    for (const char* sample :
         {"man_white_sample.png", "man_green_sample.png", "man_red_sample.png", "man_yellow_sample.png",
          "man_silver_big_sample.png", "man_red_big_sample.png", "man_big_yellow_sample.png",
          "man_heli_black_sample.png", "man_heli_smart_green_icon.png", "man_heli_smart_orange_icon.png",
          "man_heli_smart_blue_icon.png", "man_orange_sample.png", "man_snake_sample.png",
          "man_hema_sample.png", "car1_5_sample.png", "car2_1_sample.png"})
        expected.push_back(sample);
    expected.insert(expected.end(), firstRead.begin(), firstRead.end()); // "GOLD_NUM"
    expected.push_back(name("level_data_en.png"));
    for (const char* button : {"btn_buy", "btn_select", "btn_upgrade"}) {
        expected.push_back(name(std::string(button) + "_sel_en.png"));
        expected.push_back(name(std::string(button) + "_en.png"));
    }
    expected.insert(expected.end(), firstRead.begin(), firstRead.end()); // "level_of_0"
    expected.insert(expected.end(), {"showProduct function", "function showProduct() was called"});

    engine::RecordingJavaHost host;
    host.attach(dynamic_cast<engine::RegistryJavaBridge&>(env.platform().javaBridge()), kHostActivityClass,
                hostActivityMethods());
    auto scene = StoreScene::createScene();
    engine::sceneManager().runWithScene(scene.get());
    engine::sceneManager().stepFrame();
    EXPECT_EQ(env.logLines(), expected);

    // Drawn by order, then as built: the background, its veil, the preview,
    // the price and its icon, the stats panel; the frame, the eight values,
    // the menu; the failed-purchase message over the buttons; the balance.
    std::vector<std::string> drawn;
    for (const auto& c : scene->getChildren().front()->getChildren()) {
        const char* image = c->shownImage();
        const char* text = c->shownText();
        drawn.push_back(image ? image : text ? std::string("\"") + text + "\"" : c->kindName());
    }
    const std::vector<std::string> expectedDrawn = {
        "bg1.png", "draw", "man_white_sample.png", "\"0\"", "ic_gold.png", "level_data_en.png", "frame.png",
        // Level 1: playerHeliInfo row 0.
        "\"1\"", "\"1\"", "\"150\"", "\"2\"", "\"6\"", "\"3.75 sec\"", "\"75 sec\"", "\"1\"",
        "menu", "\"Not enough crystal.\"", "ic_gold.png", "\"0\""};
    EXPECT_EQ(drawn, expectedDrawn);
}

} // namespace
