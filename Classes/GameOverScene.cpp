/*
 * Builds the result screen from saved values and routes its six buttons. init stops the music,
 * places the balance, board, figures and badge, then the menu, and finally shows the banner. Later
 * positions build on earlier ones: the figures hang on the board's right edge, and the badge on
 * the best figure. Callbacks that leave the screen also hide the banner, while rank, share and
 * rate stay here and leave it up.
 */
#include "GameOverScene.h"

#include <string>

#include "EntryScene.h"
#include "HostBridge.h"
#include "LevelSelectLayer.h"
#include "MenuScreen.h"
#include "MyUtil.h"
#include "SavedKeys.h"
#include "SceneFactory.h"
#include "StoreScene.h"
#include "engine/Platform.h"

namespace {

const char* const kClick = "btn_click3.mp3";
const char* const kFont = "fonts/Marker Felt.ttf";

} // namespace

engine::RefPtr<engine::Scene> GameOverScene::createScene() { return SceneFactory::createScene<GameOverScene>(); }

engine::RefPtr<GameOverScene> GameOverScene::create() { return SceneFactory::create(new GameOverScene()); }

bool GameOverScene::init() {
    if (!Layer::init()) return false;
    // The battle starts its music in GameScene::resetGame and it would otherwise play on over this
    // screen.
    engine::audio().stopMusic();
    const engine::Size visible = engine::sceneManager().visibleSize();
    const float W = visible.width, H = visible.height;

    // The returned background scale sizes everything placed below, so this call comes first.
    mScale = MenuScreen::addBackground(this);
    const float s = mScale;

    const MenuScreen::Balance balance = MenuScreen::addBalance(this, s, MyUtil::getInt(SavedKeys::GOLD_NUM, 0));
    mGoldIcon = balance.icon;
    mGoldLabel = balance.label;

    // A value that was never saved reads as 0, so the screen can open without a finished battle
    // behind it.
    mBest = MyUtil::getInt(SavedKeys::KEY_BEST, 0);
    mScore = MyUtil::getInt(SavedKeys::KEY_SCORE, 0);
    mTotal = MyUtil::getInt(SavedKeys::KEY_TOTAL, 0);
    mNewBest = MyUtil::getInt(SavedKeys::KEY_NEW_BEST, 0);

    auto board = engine::Sprite::create(MyUtil::getLocalizedImage("data_board"));
    const engine::Size boardSize = board->getContentSize();
    board->setScale(s);
    // Puts the left edge 24 * s from the screen's left and the bottom edge on the screen's bottom.
    // A board 400 wide at s = 0.5 is centred at x = 112, its left edge at 12.
    board->setPosition(boardSize.width * s / 2 + 24 * s, boardSize.height * s / 2);
    addChild(board.get(), 0);
    const float boardRight = board->getPositionX() + boardSize.width * s / 2;

    // Values right-aligned on the board; the captions are part of its picture.
    const auto value = [&](int32_t v, float y) {
        auto label = engine::TextLabel::create(std::to_string(v), kFont, 34);
        label->enableOutline({255, 255, 255, 220}, 1);
        label->setScale(s);
        // The content size is unscaled, hence the factor s. Subtracting half the label's width
        // keeps its right edge 30 * s inside the board, however many digits the number has.
        label->setPosition(boardRight - label->getContentSize().width * s / 2 - 30 * s, y);
        addChild(label.get(), 1);
        // The plain pointer outlives the local reference because the layer now holds the label as
        // its child.
        return label.get();
    };
    // The three offsets from the board's centre match the captions drawn in the picture, so a new
    // picture needs new offsets.
    value(mScore, board->getPositionY() + 46 * s);
    engine::TextLabel* best = value(mBest, board->getPositionY() - 13 * s);
    value(mTotal, board->getPositionY() - 73 * s);

    auto badge = engine::Sprite::create("new_best_en.png");
    badge->setScale(s);
    // The badge is added in both cases; without a new best it is only hidden and needs no
    // position.
    if (mNewBest == 0) {
        badge->setVisible(false);
    } else {
        const engine::Size b = badge->getContentSize();
        // Right-aligned like the figures, with its top edge a gap of s below the best figure.
        badge->setPosition(boardRight - b.width * s / 2 - 30 * s,
                           best->getPositionY() - best->getContentSize().height * s / 2 - b.height * s / 2 - s);
    }
    addChild(badge.get(), 2);

    const auto button = [this, s](const char* base, void (GameOverScene::*handler)(engine::MenuItem*)) {
        return MenuScreen::localizedButton(base, s, [this, handler](engine::MenuItem* sender) { (this->*handler)(sender); });
    };
    auto rank = button("btn_rank", &GameOverScene::menuRankCallback);
    auto store = button("btn_store", &GameOverScene::menuStoreCallback);
    auto resume = button("btn_resume", &GameOverScene::menuResumeCallback);
    auto start = button("btn_start", &GameOverScene::menuStartCallback);
    auto share = button("ic_share", &GameOverScene::menuShareCallback);
    auto rate = button("ic_rate", &GameOverScene::menuRateCallback);

    // The same right-edge column as the title menu, rank at the bottom.
    const double bw = rank->getContentSize().width * s, bh = rank->getContentSize().height * s;
    // The first centre lies 0.7 button widths from the right edge, which leaves a margin of 0.2
    // widths.
    const float x = static_cast<float>(W - 0.7 * bw);
    float y = static_cast<float>(0.6 * bh);
    for (engine::MenuItem* item : {rank.get(), store.get(), resume.get(), start.get()}) {
        item->setPosition(x, y);
        y = static_cast<float>(y + 1.1 * bh);
    }
    const engine::Size shareSize = share->getContentSize();
    share->setPosition(shareSize.width * s / 2 + 5 * s, H - shareSize.height * s / 2 - 5 * s);
    // Steps by the width of the share button plus 10 * s, so the gap is exactly 10 * s only while
    // both pictures are equally wide.
    rate->setPosition(share->getPositionX() + shareSize.width * s + 10 * s, share->getPositionY());

    auto menu = engine::Menu::create();
    for (engine::MenuItem* item :
         {rank.get(), store.get(), resume.get(), start.get(), share.get(), rate.get()})
        menu->addItem(item);
    menu->setPosition(0, 0);
    addChild(menu.get(), 1);

    // Each callback that replaces this scene has to pair this with hideAds2, or the banner would
    // stay over the next screen.
    showAds2();
    return true;
}

void GameOverScene::menuStartCallback(engine::MenuItem*) {
    engine::sceneManager().replaceScene(LevelSelectLayer::createScene().get());
    hideAds2();
    engine::audio().playEffect(kClick);
}

void GameOverScene::menuResumeCallback(engine::MenuItem*) {
    // This saves the start mission and already replaces the scene, so no further switch is needed
    // here.
    EntryScene::resumeMissions();
    hideAds2();
    engine::audio().playEffect(kClick);
}

void GameOverScene::menuRankCallback(engine::MenuItem*) {
    EntryScene::reportRank();
    engine::audio().playEffect(kClick);
}

void GameOverScene::menuStoreCallback(engine::MenuItem*) {
    engine::sceneManager().replaceScene(StoreScene::createScene().get());
    hideAds2();
    engine::audio().playEffect(kClick);
}

void GameOverScene::menuShareCallback(engine::MenuItem*) {
    shareGame();
    engine::audio().playEffect(kClick);
}

void GameOverScene::menuRateCallback(engine::MenuItem*) {
    rateGame();
    engine::audio().playEffect(kClick);
}
