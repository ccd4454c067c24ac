/*
 * Runs the level select screen: it reads the saved mission count, opens the page holding the next
 * level to play and turns pages on request. The count goes into g_passLevelCount, from which the
 * buttons take their state, and mCurPage says which page the content layer builds. The arrows are
 * hidden at the first and last page, so each page change must update the page number, the content
 * and the arrows together.
 */
#include "LevelSelectLayer.h"

#include <algorithm>
#include <utility>

#include "EntryScene.h"
#include "GameUtils.h"
#include "LevelSelectItem.h"
#include "MenuScreen.h"
#include "SavedKeys.h"
#include "SceneFactory.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace {

const char* const kClick = "btn_click3.mp3";

} // namespace

LevelSelectLayer::LevelSelectLayer() {
    // 160 / 12 pages, rounded up: the last page holds the remainder.
    mPageCount = LevelSelectContent::kLevelCount / LevelSelectContent::kLevelsPerPage;
    // The integer division gives 13, while the exact quotient is about 13.33, so one page is
    // added. The 14th page holds the last 4 levels, 157 to 160.
    if (static_cast<float>(mPageCount) <
        static_cast<float>(LevelSelectContent::kLevelCount) / LevelSelectContent::kLevelsPerPage)
        mPageCount += 1;
}

engine::RefPtr<engine::Scene> LevelSelectLayer::createScene() { return SceneFactory::createScene<LevelSelectLayer>(); }

engine::RefPtr<LevelSelectLayer> LevelSelectLayer::create() { return SceneFactory::create(new LevelSelectLayer()); }

bool LevelSelectLayer::init() {
    if (!Layer::init()) return false;
    engine::frameCache().loadSheet("res/startUI.plist", "res/startUI.png");

    addChild(engine::ColorLayer::create({36, 44, 60, 255}).get(), 0);

    const float s = MenuScreen::addBackground(this);
    MenuScreen::addDimming(this);

    auto back = MenuScreen::backButton(s, [this](engine::MenuItem* sender) { menuBackCallback(sender); });
    auto backMenu = engine::Menu::create();
    backMenu->addItem(back.get());
    backMenu->setPosition(0, 0);
    addChild(backMenu.get(), 1);

    initAllLevels();
    // Has to follow initAllLevels, because it reads the grid's left edge and the current page set
    // there.
    initNavigation();
    return true;
}

void LevelSelectLayer::initAllLevels() {
    // A plain read: the level select trusts the raw count.
    const int32_t n = engine::store().getInt(SavedKeys::COMPLETED_MISSION_COUNT);
    g_passLevelCount = n;
    engine::log("g_passLevelCount:%d", n);
    // The cap and the floor below must come before the content is built, since its buttons read
    // the global when they are created.
    if (n > LevelSelectContent::kLevelCount) g_passLevelCount = LevelSelectContent::kLevelCount;
    // Deliberate: a negative count (an edited file) would open a page before the first.
    if (g_passLevelCount < 0) g_passLevelCount = 0;

    auto content = LevelSelectContent::create();
    mContent = content.get();
    addChild(content.get());

    // With 12 levels passed this gives page 1, which starts with level 13, the next to play.
    mCurPage = g_passLevelCount / LevelSelectContent::kLevelsPerPage;
    if (mCurPage >= mPageCount) mCurPage = mPageCount - 1;
    mContent->initAllLevels(mCurPage);
}

void LevelSelectLayer::initNavigation() {
    const float W = GameUtils::getVisibleWidth(), H = GameUtils::getVisibleHeight();
    const auto pageMenu = [this](const char* normal, const char* selected,
                                 void (LevelSelectLayer::*handler)(engine::MenuItem*)) {
        // Each arrow gets a menu of its own, so one can be hidden and placed without touching the
        // other.
        auto menu = engine::Menu::create();
        auto item = engine::MenuItem::createWithFrames(
            normal, selected, [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); });
        engine::MenuItem* button = item.get();
        menu->addItem(button);
        addChild(menu.get());
        return std::make_pair(menu.get(), button);
    };
    const auto [pre, preButton] = pageMenu("prePage.png", "prePagePre.png", &LevelSelectLayer::prePageBack);
    const auto [next, nextButton] = pageMenu("nextPage.png", "nextPagePre.png", &LevelSelectLayer::nextPageBack);
    mPrePageMenu = pre;
    mNextPageMenu = next;
    // The 100-point offsets are not scaled.
    // Deliberate: on a small, narrow screen the buttons would reach over the
    // grid's outer columns; there they and their offsets shrink together
    // until they end at the grid's edge.
    float fit = 1;
    if (preButton) {
        // The distance from the screen's edge to the button's inner side. For a button 60 wide it
        // is 130; with the grid starting at 104, fit becomes 0.8, the offset 80 and the half width
        // 24, which ends exactly at 104. A grid edge below zero gives a fit of 0.
        const float reach = 100 + preButton->getContentSize().width / 2;
        if (reach > mContent->gridLeft()) fit = std::max(0.0f, mContent->gridLeft()) / reach;
    }
    for (engine::MenuItem* button : {preButton, nextButton})
        if (button && fit < 1) button->setScale(fit);
    mPrePageMenu->setPosition(100 * fit, H * 0.5f);
    mNextPageMenu->setPosition(W - 100 * fit, H * 0.5f);
    if (mCurPage == 0) mPrePageMenu->setVisible(false);
    if (mCurPage == mPageCount - 1) mNextPageMenu->setVisible(false);
}

void LevelSelectLayer::menuBackCallback(engine::MenuItem*) {
    engine::log("BACK");
    engine::sceneManager().replaceScene(EntryScene::createScene().get());
    engine::audio().playEffect(kClick);
}

void LevelSelectLayer::prePageBack(engine::MenuItem*) {
    if (mCurPage > 0) {
        mCurPage -= 1;
        mContent->initAllLevels(mCurPage);
        if (mCurPage == 0) mPrePageMenu->setVisible(false);
        // Having moved back, there is at least one page ahead, so the next arrow is shown whether
        // or not it was hidden.
        mNextPageMenu->setVisible(true);
    }
    engine::audio().playEffect(kClick);
}

void LevelSelectLayer::nextPageBack(engine::MenuItem*) {
    // The bound is tested again here, so a call on the last page only plays the click.
    if (mCurPage < mPageCount - 1) {
        mCurPage += 1;
        mContent->initAllLevels(mCurPage);
        if (mCurPage == mPageCount - 1) mNextPageMenu->setVisible(false);
        mPrePageMenu->setVisible(true);
    }
    engine::audio().playEffect(kClick);
}
