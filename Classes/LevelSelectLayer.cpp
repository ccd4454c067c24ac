#include "LevelSelectLayer.h"

#include "EntryScene.h"
#include "GameUtils.h"
#include "LevelSelectItem.h"
#include "MyUtil.h"
#include "SavedKeys.h"
#include "engine/DrawingNode.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace {

const char* const kClick = "btn_click3.mp3";

} // namespace

LevelSelectLayer::LevelSelectLayer() {
    // 160 / 12 pages, rounded up: the last page holds the remainder.
    mPageCount = LevelSelectContent::kLevelCount / LevelSelectContent::kLevelsPerPage;
    if (static_cast<float>(mPageCount) <
        static_cast<float>(LevelSelectContent::kLevelCount) / LevelSelectContent::kLevelsPerPage)
        mPageCount += 1;
}

engine::RefPtr<engine::Scene> LevelSelectLayer::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = LevelSelectLayer::create()) scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<LevelSelectLayer> LevelSelectLayer::create() {
    engine::RefPtr<LevelSelectLayer> layer(new LevelSelectLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool LevelSelectLayer::init() {
    if (!Layer::init()) return false;
    engine::frameCache().loadSheet("res/startUI.plist", "res/startUI.png");
    const float W = GameUtils::getVisibleWidth(), H = GameUtils::getVisibleHeight();

    addChild(engine::ColorLayer::create({36, 44, 60, 255}).get(), 0);

    auto bg = engine::Sprite::create("bg1.png");
    if (!bg) return false;
    const engine::Size bgSize = bg->getContentSize();
    const float s = H / bgSize.height;
    bg->setScale(s);
    bg->setPosition(bgSize.width * s / 2, H / 2);
    addChild(bg.get(), 0);

    auto dim = engine::DrawingNode::create();
    dim->drawSolidRect({0, 0}, {W, H}, {0, 0, 0, 0.8235294f});
    addChild(dim.get(), 0);

    auto back = engine::MenuItem::createWithImages(
        MyUtil::getLocalizedImage("btn_back"), MyUtil::getLocalizedImage("btn_back_sel"),
        [this](engine::MenuItem* sender) { menuBackCallback(sender); });
    if (!back) return false;
    back->setScale(s);
    const engine::Size backSize = back->getContentSize();
    back->setPosition(backSize.width * s / 2, H - backSize.height * s / 2);
    auto backMenu = engine::Menu::create();
    backMenu->addItem(back.get());
    backMenu->setPosition(0, 0);
    addChild(backMenu.get(), 1);

    initAllLevels();
    initNavigation();
    return true;
}

void LevelSelectLayer::initAllLevels() {
    // A plain read: the level select trusts the raw count.
    const int32_t n = engine::store().getInt(SavedKeys::COMPLETED_MISSION_COUNT);
    g_passLevelCount = n;
    engine::log("g_passLevelCount:%d", n);
    if (n > LevelSelectContent::kLevelCount) g_passLevelCount = LevelSelectContent::kLevelCount;
    // A negative count (an edited file) would open a page before the first.
    if (g_passLevelCount < 0) g_passLevelCount = 0;

    auto content = LevelSelectContent::create();
    mContent = content.get();
    addChild(content.get());

    mCurPage = g_passLevelCount / LevelSelectContent::kLevelsPerPage;
    if (mCurPage >= mPageCount) mCurPage = mPageCount - 1;
    mContent->initAllLevels(mCurPage);
}

void LevelSelectLayer::initNavigation() {
    const float W = GameUtils::getVisibleWidth(), H = GameUtils::getVisibleHeight();
    const auto pageMenu = [this](const char* normal, const char* selected,
                                 void (LevelSelectLayer::*handler)(engine::MenuItem*), float x,
                                 float y) {
        auto menu = engine::Menu::create();
        if (auto item = engine::MenuItem::createWithFrames(
                normal, selected, [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); }))
            menu->addItem(item.get());
        addChild(menu.get());
        menu->setPosition(x, y);
        return menu.get();
    };
    // The 100-point offsets are not scaled.
    mPrePageMenu = pageMenu("prePage.png", "prePagePre.png", &LevelSelectLayer::prePageBack, 100, H * 0.5f);
    mNextPageMenu =
        pageMenu("nextPage.png", "nextPagePre.png", &LevelSelectLayer::nextPageBack, W - 100, H * 0.5f);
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
        mNextPageMenu->setVisible(true);
    }
    engine::audio().playEffect(kClick);
}

void LevelSelectLayer::nextPageBack(engine::MenuItem*) {
    if (mCurPage < mPageCount - 1) {
        mCurPage += 1;
        mContent->initAllLevels(mCurPage);
        if (mCurPage == mPageCount - 1) mNextPageMenu->setVisible(false);
        mPrePageMenu->setVisible(true);
    }
    engine::audio().playEffect(kClick);
}
