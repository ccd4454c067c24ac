/*
 * Builds the title menu and carries out what its buttons ask. init lays out pictures and buttons
 * once; after that a tap goes through a small lambda to its callback, which switches the scene or
 * reports to the host and then plays the click. Progress passes between scenes through saved
 * values: resumeMissions writes the start mission that the new GameScene reads while it is being
 * created. resumeMissions and reportRank are static and work from saved values alone.
 */
#include "EntryScene.h"

#include <algorithm>
#include <cstdint>

#include "GameScene.h"
#include "HostBridge.h"
#include "LevelSelectLayer.h"
#include "MenuScreen.h"
#include "MyUtil.h"
#include "SavedKeys.h"
#include "SceneFactory.h"
#include "StoreScene.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace {

const char* const kClick = "btn_click3.mp3";

} // namespace

engine::RefPtr<engine::Scene> EntryScene::createScene() { return SceneFactory::createScene<EntryScene>(); }

engine::RefPtr<EntryScene> EntryScene::create() { return SceneFactory::create(new EntryScene()); }

bool EntryScene::init() {
    if (!Layer::init()) return false;
    const engine::Size visible = engine::sceneManager().visibleSize();
    const float W = visible.width, H = visible.height;

    const float s = MenuScreen::addBackground(this);

    // Ties a menu item to a member function. The lambda keeps a plain pointer to this layer, which
    // fits because the menu holding the items is the layer's own child.
    const auto button = [this, s](const char* base, void (EntryScene::*handler)(engine::MenuItem*)) {
        return MenuScreen::localizedButton(base, s, [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); });
    };
    auto rank = button("btn_rank", &EntryScene::menuRankCallback);
    auto store = button("btn_store", &EntryScene::menuStoreCallback);
    auto resume = button("btn_resume", &EntryScene::menuResumeCallback);
    auto start = button("btn_start", &EntryScene::menuStartCallback);

    // A column at the right edge spaced by the rank button's size, rank at the
    // bottom and start at the top.
    const double bw = rank->getContentSize().width * s, bh = rank->getContentSize().height * s;
    const float x = static_cast<float>(W - 0.7 * bw);
    // Centres start 0.6 button heights up and step by 1.1, leaving a gap of a tenth between
    // buttons. With bh = 100 they lie at 60, 170, 280 and 390.
    float y = static_cast<float>(0.6 * bh);
    auto menu = engine::Menu::create();
    for (engine::MenuItem* item : {rank.get(), store.get(), resume.get(), start.get()}) {
        item->setPosition(x, y);
        menu->addItem(item);
        y = static_cast<float>(y + 1.1 * bh);
    }
    // The three title pictures hang from the top-left corner, each under the
    // previous one; the third starts where the second ends.
    // Deliberate: on a narrow screen (4:3, 5:4) they would reach under the
    // button column; there the group shrinks until it ends one margin left of it.
    auto icon1 = engine::Sprite::create("entry_icon1.png");
    auto icon2 = engine::Sprite::create("entry_icon2.png");
    auto icon3 = engine::Sprite::create("entry_icon3.png");
    const engine::Size s1 = icon1->getContentSize(), s2 = icon2->getContentSize(),
                       s3 = icon3->getContentSize();
    // The second and third pictures extend side by side, so their widths add up; the first stands
    // alone above them.
    const float titleWidth = std::max(s1.width, s2.width + s3.width);
    const float room = static_cast<float>(x - 0.5 * bw) - H / 40;
    // titleWidth is unscaled, so room / titleWidth is itself a scale. A title 800 wide at s = 0.5
    // needs 400; with room for 300, t becomes 0.375.
    const float t = titleWidth * s > room ? room / titleWidth : s;
    icon1->setScale(t);
    icon1->setPosition(s1.width * t / 2, H - H / 20 - s1.height * t / 2);
    icon2->setScale(t);
    icon2->setPosition(s2.width * t / 2, icon1->getPositionY() - s1.height * t / 2 - s2.height * t / 2);
    icon3->setScale(t);
    // Positions are centres, hence the half sizes: the left edge meets the right edge of icon2,
    // and the top meets its bottom.
    icon3->setPosition(icon2->getPositionX() + s2.width * t / 2 + s3.width * t / 2,
                       icon2->getPositionY() - s2.height * t / 2 - s3.height * t / 2);
    addChild(icon1.get(), 0);
    addChild(icon2.get(), 0);
    addChild(icon3.get(), 0);

    menu->setPosition(0, 0);
    addChild(menu.get(), 1);
    return true;
}

void EntryScene::resumeMissions() {
    const int32_t n = MyUtil::getInt(SavedKeys::COMPLETED_MISSION_COUNT, 0);
    // Must be saved before GameScene::createScene, because GameScene's init reads
    // START_MISSION_INDEX. The index counts from zero, so three completed missions start the
    // battle at index 3.
    MyUtil::setInt(SavedKeys::START_MISSION_INDEX, n);
    engine::store().flush();
    engine::log("---smi %d", n);
    engine::sceneManager().replaceScene(GameScene::createScene().get());
}

void EntryScene::reportRank() {
    const int32_t best = MyUtil::getInt(SavedKeys::KEY_BEST, 0);
    const int32_t total = MyUtil::getInt(SavedKeys::KEY_TOTAL, 0);
    const int32_t gold = MyUtil::getInt(SavedKeys::GOLD_NUM, 0);
    const int32_t heli = MyUtil::getInt(SavedKeys::SELECT_HELI, 0);
    // The level is stored per helicopter kind and counts from zero; the displayed one is higher by
    // one, so a stored 0 shows as 1.
    const int32_t level = MyUtil::getInt(SavedKeys::levelOf(heli), SavedKeys::defaultLevelOf(heli));
    // Deliberate: a forged level at the top of the range must not overflow the display.
    const int32_t shown = level < INT32_MAX ? level + 1 : level;
    engine::log("mManLevel %d", shown);
    showRank(best, total, gold, shown);
}

void EntryScene::menuStartCallback(engine::MenuItem*) {
    // Nothing after the switch touches a member of this layer, and the other callbacks keep to
    // that too.
    engine::sceneManager().replaceScene(LevelSelectLayer::createScene().get());
    engine::audio().playEffect(kClick);
}

void EntryScene::menuResumeCallback(engine::MenuItem*) {
    resumeMissions();
    engine::audio().playEffect(kClick);
}

void EntryScene::menuRankCallback(engine::MenuItem*) {
    reportRank();
    engine::audio().playEffect(kClick);
}

void EntryScene::menuStoreCallback(engine::MenuItem*) {
    engine::sceneManager().replaceScene(StoreScene::createScene().get());
    engine::audio().playEffect(kClick);
}
